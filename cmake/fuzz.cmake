# libFuzzer targets, on demand only: configure a separate build with clang and -DORVANE_FUZZ=ON
# (see tests/fuzz/README.md). The default build and CI never build them.
option(ORVANE_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(ORVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(WARNING "ORVANE_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++); no fuzz targets made")
  else()
    # The reader is built straight into the target so all of it is instrumented.
    add_executable(orvane_fuzz_kvf
      ${CMAKE_SOURCE_DIR}/tests/fuzz/KeyValueFileFuzz.cpp ${CMAKE_SOURCE_DIR}/platform/storage/KeyValueFile.cpp)
    target_include_directories(orvane_fuzz_kvf PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(orvane_fuzz_kvf PRIVATE nlohmann_json::nlohmann_json)
    target_compile_options(orvane_fuzz_kvf PRIVATE -g -O1 -fsanitize=fuzzer,address,undefined)
    target_link_options(orvane_fuzz_kvf PRIVATE -fsanitize=fuzzer,address,undefined)
  endif()
endif()
