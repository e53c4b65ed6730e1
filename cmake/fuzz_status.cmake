# libFuzzer target for the status records of the save files, on demand only, like the save-file reader's
# (cmake/fuzz.cmake; see tests/fuzz/README.md): clang and -DORVANE_FUZZ=ON.
if(ORVANE_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # The record code is built straight into the target so it is instrumented; the rest of the game links
  # from the library.
  add_executable(orvane_fuzz_status
    ${CMAKE_SOURCE_DIR}/tests/fuzz/CharaStatusFuzz.cpp ${CMAKE_SOURCE_DIR}/data/Chara_Status.cpp
    ${CMAKE_SOURCE_DIR}/save/SaveManager.cpp)
  target_compile_definitions(orvane_fuzz_status PRIVATE ORVANE_FUZZ_TARGET)
  target_link_libraries(orvane_fuzz_status PRIVATE orvane_game)
  target_compile_options(orvane_fuzz_status PRIVATE -g -O1 -fsanitize=fuzzer,address,undefined)
  target_link_options(orvane_fuzz_status PRIVATE -fsanitize=fuzzer,address,undefined)
endif()
