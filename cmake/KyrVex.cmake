# Helpers shared by the subsystem, test and benchmark folders.

# kyrvex_add_library(NAME SOURCES... LIBS...)
# One static library per subsystem folder; its headers are included as "<folder>/header.h".
function(kyrvex_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    return() # a subsystem folder that has no code yet
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# The model stays a plain QtCore library: it links QtCore and the core library, nothing else.
function(kyrvex_check_model_links)
  get_target_property(links kyrvex_model LINK_LIBRARIES)
  list(REMOVE_ITEM links Qt6::Core kyrvex_core)
  if(links)
    message(FATAL_ERROR "kyrvex_model links ${links}; it may link only Qt6::Core and kyrvex_core")
  endif()
endfunction()

# kyrvex_add_test(NAME SOURCES... LIBS...)
# A GoogleTest executable; widget tests run headless on the offscreen platform.
function(kyrvex_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(NOT TARGET kyrvex_test_main)
    add_library(kyrvex_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/test_main.cpp)
    target_link_libraries(kyrvex_test_main PUBLIC Qt6::Widgets GTest::gtest)
  endif()
  target_link_libraries(${name} PRIVATE kyrvex_test_main)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${ARG_ENVIRONMENT}")
endfunction()

# kyrvex_add_benchmark(NAME SOURCES... LIBS...)
function(kyrvex_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()

# kyrvex_add_fuzzer(NAME SOURCE LIBS...)
# A libFuzzer target, built only with KYRVEX_FUZZ (clang); scripts/fuzz runs it.
function(kyrvex_add_fuzzer name source)
  if(NOT KYRVEX_FUZZ)
    return()
  endif()
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
