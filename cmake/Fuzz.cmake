# A libFuzzer target and its CTest entry NAME_regression, which replays the
# SEEDS folders and the saved CRASHES inputs and then fuzzes briefly (see
# fuzz/run_regression.cmake).  Only called when TAVRIN_FUZZ is on.
function(tavrin_add_fuzzer name)
  cmake_parse_arguments(F "" "CRASHES" "SOURCES;LIBS;SEEDS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  tavrin_warnings(${name})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz/support)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_test(NAME ${name}_regression
    COMMAND ${CMAKE_COMMAND}
      -DFUZZER=$<TARGET_FILE:${name}>
      -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/ctest-corpus/${name}
      "-DSEEDS=${F_SEEDS}"
      -DCRASHES=${F_CRASHES}
      -P ${CMAKE_SOURCE_DIR}/fuzz/run_regression.cmake)
  set_tests_properties(${name}_regression PROPERTIES TIMEOUT 240)
endfunction()

# A helper program that writes seed files; its objects carry coverage hooks,
# so it links their default bodies.
function(tavrin_add_seed_writer name)
  cmake_parse_arguments(S "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${S_SOURCES})
  tavrin_warnings(${name})
  target_link_libraries(${name} PRIVATE ${S_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
endfunction()

# A build target that runs a seed writer into one folder of its own, anew
# whenever the writer changes.
function(tavrin_write_seeds target writer dir comment)
  add_custom_command(OUTPUT ${dir}.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${dir}
    COMMAND ${writer} ${dir}
    COMMAND ${CMAKE_COMMAND} -E touch ${dir}.stamp
    DEPENDS ${writer}
    COMMENT "${comment}")
  add_custom_target(${target} ALL DEPENDS ${dir}.stamp)
endfunction()
