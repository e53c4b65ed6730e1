# Smoke tests of the real game: in a window under Xvfb (tests/smoke/*_smoke.sh), with a small checker that
# tells a real screenshot from a blank one.
add_executable(orvane_pngcheck ${CMAKE_SOURCE_DIR}/tests/smoke/PngCheck.cc)
target_link_libraries(orvane_pngcheck PRIVATE PkgConfig::SDL2 PkgConfig::SDL2_IMAGE)

enable_testing()
function(orvane_smoke_test name timeout labels)
  add_test(NAME ${name}
    COMMAND ${CMAKE_SOURCE_DIR}/tests/smoke/${name}.sh $<TARGET_FILE:orvane> $<TARGET_FILE:orvane_pngcheck>)
  set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout} LABELS "${labels}")
  if(ORVANE_SANITIZE)
    # The X and GL driver libraries keep allocations for the life of the process; the leak check would
    # report them, not the game. Memory errors are still caught.
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
endfunction()

orvane_smoke_test(window_smoke 120 "smoke;window")
orvane_smoke_test(share_smoke 120 "smoke;window")
# The screens as pictures (`orvane --screens DIR`): the battle and each window on the six screen shapes,
# drawn on SDL's offscreen driver, each picture checked for showing something.
orvane_smoke_test(screens_smoke 300 "smoke")
