# Crash trials (tools/crashtrials): the headless game killed at random moments and restarted. The tool
# runs as many as asked (1000 by default); the test suite runs a short series through the same code.
add_executable(orvane_crashtrials ${CMAKE_SOURCE_DIR}/tools/crashtrials/main.cpp
  ${CMAKE_SOURCE_DIR}/tools/crashtrials/CrashTrials.cpp)
target_link_libraries(orvane_crashtrials PRIVATE orvane_platform)
target_compile_definitions(orvane_crashtrials PRIVATE ORVANE_BINARY="$<TARGET_FILE:orvane>")
add_dependencies(orvane_crashtrials orvane)

# The test binary is defined after the fragments are read, so attach to it once it exists.
function(orvane_crashtrials_link_tests)
  target_sources(orvane_tests PRIVATE ${CMAKE_SOURCE_DIR}/tools/crashtrials/CrashTrials.cpp)
endfunction()
cmake_language(DEFER CALL orvane_crashtrials_link_tests)
