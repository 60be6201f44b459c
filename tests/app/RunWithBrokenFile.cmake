# Runs the desktop game headless on a copy of the assets in which FILE holds TEXT, and checks that
# the run ends with exit 2 and an error naming EXPECT (a bad file found after the first frame is
# still a bad file).
file(REMOVE_RECURSE "${WORK}")
file(COPY "${ASSETS}/" DESTINATION "${WORK}/assets")
file(WRITE "${WORK}/assets/${FILE}" "${TEXT}")
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND "${APP}" --headless --assets "${WORK}/assets" --data-dir "${WORK}/data" ${args}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 2)
  message(FATAL_ERROR "the game exited with ${status}, expected 2:\n${out}\n${err}")
endif()
string(FIND "${err}" "quiet-contract: ${EXPECT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the error does not say \"quiet-contract: ${EXPECT}\":\n${err}")
endif()
