# Checks the engine layer's include order: a folder of platform/ includes only folders below it, and
# platform/ never includes the game. Usage: cmake -DROOT=<source dir> -P check_layers.cmake
# The ranks are the map in docs/engine.md; folders of one rank do not include each other.
set(ORVANE_LAYER_RANKS
  core=0
  ads=1 net=1 physics=1 tween=1 share=1
  storage=2
  loop=3
  render=4
  audio=5 ui=5
  anim=6
  backend=7)

if(NOT ROOT)
  message(FATAL_ERROR "check_layers: pass -DROOT=<source dir>")
endif()

foreach(pair ${ORVANE_LAYER_RANKS})
  string(REPLACE "=" ";" kv ${pair})
  list(GET kv 0 name)
  list(GET kv 1 rank)
  set(rank_${name} ${rank})
endforeach()

file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/platform/*.h ${ROOT}/platform/*.cpp)
set(faults 0)
foreach(f ${files})
  if(NOT f MATCHES "^platform/([^/]+)/[^/]+$")
    message(SEND_ERROR "${f}: every engine file lives in one service folder of platform/")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  set(own ${CMAKE_MATCH_1})
  if(NOT DEFINED rank_${own})
    message(SEND_ERROR "${f}: folder '${own}' has no rank in the layer map")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  file(STRINGS ${ROOT}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" inc "${line}")
    if(inc MATCHES "^platform/([^/]+)/")
      set(dep ${CMAKE_MATCH_1})
      if(dep STREQUAL own)
        continue()
      endif()
      if(NOT DEFINED rank_${dep})
        message(SEND_ERROR "${f}: includes ${inc} from a folder with no rank in the layer map")
        math(EXPR faults "${faults} + 1")
      elseif(NOT rank_${dep} LESS rank_${own})
        message(SEND_ERROR "${f}: ${own}/ (rank ${rank_${own}}) includes ${inc} (rank ${rank_${dep}}); "
                           "a folder includes only folders below it")
        math(EXPR faults "${faults} + 1")
      endif()
    else()
      message(SEND_ERROR "${f}: includes \"${inc}\"; the engine layer includes only platform/ headers")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()

list(LENGTH files count)
if(faults GREATER 0)
  message(FATAL_ERROR "check_layers: ${faults} wrong include(s) in ${count} engine files")
endif()
message(STATUS "check_layers: ${count} engine files keep the layer order")
