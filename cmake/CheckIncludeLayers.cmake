# Fails when a library's sources (or its tests and benchmarks) include a header of a
# library in its own layer or a layer above it.
#   cmake -DKYRVEX_SOURCE_DIR=<tree> -DKYRVEX_LAYERS="core|model graphics|..." -P CheckIncludeLayers.cmake
# Layers are separated by "|", from the bottom up; the libraries of one layer are peers.

string(REPLACE "|" ";" layers "${KYRVEX_LAYERS}")
set(level 0)
foreach(layer IN LISTS layers)
  string(REPLACE " " ";" libraries "${layer}")
  foreach(library IN LISTS libraries)
    set(level_${library} ${level})
    set(below_${library} ${below})
  endforeach()
  list(APPEND below ${libraries})
  math(EXPR level "${level} + 1")
endforeach()

file(GLOB_RECURSE files RELATIVE ${KYRVEX_SOURCE_DIR}
  ${KYRVEX_SOURCE_DIR}/src/*.h ${KYRVEX_SOURCE_DIR}/src/*.cpp
  ${KYRVEX_SOURCE_DIR}/tests/*.h ${KYRVEX_SOURCE_DIR}/tests/*.cpp
  ${KYRVEX_SOURCE_DIR}/bench/*.h ${KYRVEX_SOURCE_DIR}/bench/*.cpp)

set(violations "")
foreach(file IN LISTS files)
  if(NOT file MATCHES "^[a-z]+/([a-z]+)/")
    continue() # shared test and benchmark helpers above the library folders
  endif()
  set(library ${CMAKE_MATCH_1})
  if(NOT DEFINED level_${library})
    continue()
  endif()
  file(STRINGS ${KYRVEX_SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][a-z]+/")
  foreach(include IN LISTS includes)
    string(REGEX MATCH "[\"<](([a-z]+)/[^\">]*)" _ "${include}")
    set(header ${CMAKE_MATCH_1})
    set(used ${CMAKE_MATCH_2})
    if(used STREQUAL library OR NOT DEFINED level_${used})
      continue()
    endif()
    if(NOT level_${used} LESS level_${library})
      string(REPLACE ";" ", " allowed "${below_${library}}")
      if(allowed STREQUAL "")
        set(allowed "nothing but itself")
      endif()
      string(APPEND violations "\n  ${file} includes ${header}: ${library} may include ${allowed}")
    endif()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Includes against the library order:${violations}")
endif()
message(STATUS "Every include points down the library order")
