# Warnings shared by every target of our own, and the test registration helper.
# ruko_target_defaults(<target>) is called by each folder's CMakeLists for each target it defines.
function(ruko_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
  # GCC 12 reports impossible overlaps inside libstdc++'s own std::string code at -O2
  # (a known false positive of that release); it says nothing about our code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# ruko_add_test(<name> SOURCES ... LIBS ...): a GoogleTest executable registered with ctest.
# Tests run under Qt's offscreen platform and never touch the user's settings.
function(ruko_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  ruko_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;RUKO_SOURCE_DIR=${PROJECT_SOURCE_DIR};RUKO_BINARY_DIR=${PROJECT_BINARY_DIR}"
    TIMEOUT 600)
endfunction()
