# Runs one fuzz target over its seeds and saved crash inputs, then fuzzes for
# a bounded number of runs.  New inputs go to SCRATCH, never to the seeds.
#   cmake -DFUZZER=... -DSCRATCH=... -DSEEDS=... -DCRASHES=... -P run_regression.cmake
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
set(corpora ${SCRATCH} ${SEEDS})
if(IS_DIRECTORY ${CRASHES})
  list(APPEND corpora ${CRASHES})
endif()
execute_process(
  COMMAND ${FUZZER} -runs=20000 -max_total_time=20 -timeout=10 -rss_limit_mb=2048
          -artifact_prefix=${SCRATCH}/ ${corpora}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}); the failing input is in ${SCRATCH}")
endif()
