# The engine layer's include order (docs/engine.md): the real tree must keep it, and the checker must
# refuse a tree with a core header that includes render/.
enable_testing()
add_test(NAME engine_layers
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/tools/layers/check_layers.cmake)
add_test(NAME engine_layers_refuse_planted_include
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR}/tests/layers/planted
          -P ${CMAKE_SOURCE_DIR}/tools/layers/check_layers.cmake)
set_tests_properties(engine_layers engine_layers_refuse_planted_include PROPERTIES LABELS "layers")
set_tests_properties(engine_layers_refuse_planted_include PROPERTIES
  PASS_REGULAR_EXPRESSION "core/ \\(rank 0\\) includes platform/render/Planted.h")
