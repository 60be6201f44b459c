# Installs the build into a fresh prefix and runs the installed game headless from another folder
# without --assets: it must find the installed assets beside it, in share/quiet-contract.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/elsewhere")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${WORK}/prefix"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed with ${status}:\n${err}")
endif()
execute_process(COMMAND "${WORK}/prefix/bin/quiet-contract" --headless --frames 240 --skip-menus
                        --data-dir "${WORK}/data" --report "${WORK}/report.json"
                WORKING_DIRECTORY "${WORK}/elsewhere" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed game exited with ${status}:\n${out}\n${err}")
endif()
file(READ "${WORK}/report.json" report)
string(JSON assets GET "${report}" assets)
string(JSON state GET "${report}" gameState)
if(NOT assets STREQUAL "${WORK}/prefix/share/quiet-contract/assets" OR NOT state STREQUAL "GamePlayState")
  message(FATAL_ERROR "the installed game played \"${state}\" from \"${assets}\":\n${report}")
endif()
