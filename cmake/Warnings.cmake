# Every target of ours builds with warnings as errors.
function(tavrin_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Wformat=2 -Werror
    # g++ 12 and 13 at -O3 inline std::string and std::vector deeply enough
    # to see impossible lengths (above PTRDIFF_MAX) in branches that cannot
    # run, and report them from inside the standard library's headers.
    # These three warnings are off in that build only; the sanitizer build
    # and the fuzzers check the same code for real overflows.
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<CONFIG:Release>>:-Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread>)
endfunction()

# A GoogleTest executable registered with CTest.  Messaging between programs
# is off in every test (TAVRIN_RUNTIME_DIR set but empty), so tests running
# side by side never see each other's windows; a test of messaging points
# it at a folder of its own.
function(tavrin_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  tavrin_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TAVRIN_TEST_TMP=${CMAKE_CURRENT_BINARY_DIR}/tmp"
      ENVIRONMENT_MODIFICATION "TAVRIN_RUNTIME_DIR=set:")
endfunction()
