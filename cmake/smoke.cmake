# The window smoke test: the real game under Xvfb (tests/smoke/window_smoke.sh), with a small checker
# that tells a real screenshot from a blank one.
add_executable(orvane_pngcheck ${CMAKE_SOURCE_DIR}/tests/smoke/PngCheck.cc)
target_link_libraries(orvane_pngcheck PRIVATE PkgConfig::SDL2 PkgConfig::SDL2_IMAGE)

enable_testing()
add_test(NAME window_smoke
  COMMAND ${CMAKE_SOURCE_DIR}/tests/smoke/window_smoke.sh $<TARGET_FILE:orvane> $<TARGET_FILE:orvane_pngcheck>)
set_tests_properties(window_smoke PROPERTIES TIMEOUT 120 LABELS "smoke;window")
if(ORVANE_SANITIZE)
  # The X and GL driver libraries keep allocations for the life of the process; the leak check would
  # report them, not the game. Memory errors are still caught.
  set_tests_properties(window_smoke PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()

add_test(NAME share_smoke
  COMMAND ${CMAKE_SOURCE_DIR}/tests/smoke/share_smoke.sh $<TARGET_FILE:orvane> $<TARGET_FILE:orvane_pngcheck>)
set_tests_properties(share_smoke PROPERTIES TIMEOUT 120 LABELS "smoke;window")
if(ORVANE_SANITIZE)
  set_tests_properties(share_smoke PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()

# The screens as pictures (`orvane --screens DIR`): the battle and each window on the six screen shapes,
# drawn on SDL's offscreen driver, each picture checked for showing something.
add_test(NAME screens_smoke
  COMMAND ${CMAKE_SOURCE_DIR}/tests/smoke/screens_smoke.sh $<TARGET_FILE:orvane> $<TARGET_FILE:orvane_pngcheck>)
set_tests_properties(screens_smoke PROPERTIES TIMEOUT 300 LABELS "smoke")
if(ORVANE_SANITIZE)
  set_tests_properties(screens_smoke PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
