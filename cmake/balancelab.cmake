# The balance lab (tools/balancelab): many headless games at once, their samples, a summary, the targets
# of the master data's tuning and the plots. The player profiles ship with the assets as profiles.json.
set(ORVANE_PROFILES_SRC ${CMAKE_SOURCE_DIR}/config/profiles.json)
add_custom_command(
  OUTPUT ${ORVANE_ASSETS_DIR}/profiles.json
  COMMAND ${CMAKE_COMMAND} -E copy ${ORVANE_PROFILES_SRC} ${ORVANE_ASSETS_DIR}/profiles.json
  DEPENDS ${ORVANE_PROFILES_SRC}
  COMMENT "Copying the player profiles into ${ORVANE_ASSETS_DIR}"
  VERBATIM)
add_custom_target(orvane_profiles DEPENDS ${ORVANE_ASSETS_DIR}/profiles.json)
add_dependencies(orvane_assets orvane_profiles)

set(ORVANE_BALANCELAB_SOURCES ${CMAKE_SOURCE_DIR}/tools/balancelab/BalanceLab.cpp
  ${CMAKE_SOURCE_DIR}/tools/balancelab/LabData.cpp ${CMAKE_SOURCE_DIR}/tools/balancelab/LabTargets.cpp)
add_executable(orvane_balancelab ${CMAKE_SOURCE_DIR}/tools/balancelab/main.cpp ${ORVANE_BALANCELAB_SOURCES}
  ${CMAKE_SOURCE_DIR}/app/PlayerProfile.cpp)
target_include_directories(orvane_balancelab PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(orvane_balancelab PRIVATE nlohmann_json::nlohmann_json)
target_compile_definitions(orvane_balancelab PRIVATE ORVANE_BINARY="$<TARGET_FILE:orvane>"
  ORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ORVANE_ASSETS_DIR="${ORVANE_ASSETS_DIR}"
  ORVANE_MASTERGEN="$<TARGET_FILE_DIR:orvane>/orvane_mastergen")
add_dependencies(orvane_balancelab orvane)

# The test binary and the table generator are defined after this fragment is read: attach once they exist.
function(orvane_balancelab_link_tests)
  target_sources(orvane_tests PRIVATE ${ORVANE_BALANCELAB_SOURCES} ${CMAKE_SOURCE_DIR}/app/PlayerProfile.cpp
    ${CMAKE_SOURCE_DIR}/app/HeadlessPlayer.cpp ${CMAKE_SOURCE_DIR}/app/RunSampler.cpp)
  if(TARGET orvane_mastergen)
    add_dependencies(orvane_balancelab orvane_mastergen) # `tune` writes its tables with it
  endif()
endfunction()
cmake_language(DEFER CALL orvane_balancelab_link_tests)
