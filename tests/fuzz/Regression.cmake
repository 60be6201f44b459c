# Replays a fuzz target over its seeds (shipped files named in SEEDS, separated by '|') and its
# committed corpus (every crash found so far), then a fixed number of mutations from a fixed seed.
# New inputs go to a scratch folder so the committed corpus never changes under a test run.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/new ${WORK}/seeds)
string(REPLACE "|" ";" seeds "${SEEDS}")
foreach(seed IN LISTS seeds)
  if(IS_DIRECTORY ${seed})
    file(GLOB_RECURSE files ${seed}/*)
  else()
    set(files ${seed})
  endif()
  foreach(file IN LISTS files)
    string(MAKE_C_IDENTIFIER "${file}" flat)
    configure_file(${file} ${WORK}/seeds/${flat} COPYONLY)
  endforeach()
endforeach()
set(committed "")
if(IS_DIRECTORY ${CORPUS})
  set(committed ${CORPUS})
endif()
execute_process(COMMAND ${FUZZER} -runs=${RUNS} -seed=1 -timeout=20 -rss_limit_mb=2048 -print_final_stats=1
                        -artifact_prefix=${WORK}/ ${WORK}/new ${WORK}/seeds ${committed}
                RESULT_VARIABLE result ERROR_VARIABLE log)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "fuzz_${NAME} failed (exit ${result}); the input is in ${WORK}:\n${log}")
endif()
string(REGEX MATCH "stat::number_of_executed_units: *[0-9]+" executed "${log}")
message(STATUS "fuzz_${NAME}: ${executed}")
