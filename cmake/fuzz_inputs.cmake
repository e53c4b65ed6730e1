# libFuzzer targets for the master CSV reader and the time service's reply, on demand only, like the
# others (cmake/fuzz.cmake; see tests/fuzz/README.md): clang and -DORVANE_FUZZ=ON.
if(ORVANE_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # The code under test is built straight into each target so it is instrumented; the rest of the game
  # links from the library.
  add_executable(orvane_fuzz_csv
    ${CMAKE_SOURCE_DIR}/tests/fuzz/MasterCsvFuzz.cpp ${CMAKE_SOURCE_DIR}/data/CSVReader.cpp
    ${CMAKE_SOURCE_DIR}/data/MasterText.cpp)
  add_executable(orvane_fuzz_time
    ${CMAKE_SOURCE_DIR}/tests/fuzz/TimeReplyFuzz.cpp ${CMAKE_SOURCE_DIR}/game/NTP.cpp
    ${CMAKE_SOURCE_DIR}/game/NictResponse.cpp)
  foreach(t orvane_fuzz_csv orvane_fuzz_time)
    target_compile_definitions(${t} PRIVATE ORVANE_FUZZ_TARGET)
    target_link_libraries(${t} PRIVATE orvane_game)
    target_compile_options(${t} PRIVATE -g -O1 -fsanitize=fuzzer,address,undefined)
    target_link_options(${t} PRIVATE -fsanitize=fuzzer,address,undefined)
  endforeach()
endif()
