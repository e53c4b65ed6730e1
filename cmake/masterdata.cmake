# Master data: the shipped CSV tables are copied into the assets folder and the SQLite master database
# is built from the same rows, so the CSV and database loaders always read the same game.
set(ORVANE_MASTER_CSV ${CMAKE_SOURCE_DIR}/assets/text/Chara_Master.csv ${CMAKE_SOURCE_DIR}/assets/text/Stage_Master.csv)

# Needs only the shared text rules and SQLite, so it builds even while the game library is mid-change.
add_executable(orvane_masterdb ${CMAKE_SOURCE_DIR}/tools/masterdata/MasterDb.cpp ${CMAKE_SOURCE_DIR}/data/MasterText.cpp)
target_include_directories(orvane_masterdb PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(orvane_masterdb PRIVATE PkgConfig::SQLITE3)

set(ORVANE_MASTER_OUT ${ORVANE_ASSETS_DIR}/text/Chara_Master.csv ${ORVANE_ASSETS_DIR}/text/Stage_Master.csv)
add_custom_command(
  OUTPUT ${ORVANE_MASTER_OUT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ORVANE_ASSETS_DIR}/text
  COMMAND ${CMAKE_COMMAND} -E copy ${ORVANE_MASTER_CSV} ${ORVANE_ASSETS_DIR}/text/
  DEPENDS ${ORVANE_MASTER_CSV}
  COMMENT "Copying the master tables into ${ORVANE_ASSETS_DIR}/text"
  VERBATIM)
add_custom_command(
  OUTPUT ${ORVANE_ASSETS_DIR}/Orvane_Tide.db
  COMMAND $<TARGET_FILE:orvane_masterdb> ${ORVANE_MASTER_CSV} ${ORVANE_ASSETS_DIR}/Orvane_Tide.db
  DEPENDS ${ORVANE_MASTER_CSV} orvane_masterdb
  COMMENT "Building the master database Orvane_Tide.db"
  VERBATIM)
add_custom_target(orvane_masterdata DEPENDS ${ORVANE_MASTER_OUT} ${ORVANE_ASSETS_DIR}/Orvane_Tide.db)
add_dependencies(orvane_assets orvane_masterdata)

# The generator of the CSV tables themselves; run by hand when retuning (see its header).
if(TARGET orvane_content)
  add_executable(orvane_mastergen EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tools/masterdata/MasterGen.cpp)
  target_link_libraries(orvane_mastergen PRIVATE orvane_content)
endif()
