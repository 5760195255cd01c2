# Records a headless run with --record, replays the recording with the command its first line
# names (recording the replay too), and checks that the replay ends in the same state and gives
# the game the same input.
#   PROGRAM   the program
#   ARGS      the recorded run's arguments, separated by "|" (without --record)
#   WORK_DIR  a fresh directory for both runs

string(REPLACE "|" ";" arguments "${ARGS}")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

function(run)
  execute_process(COMMAND "${PROGRAM}" ${ARGN} WORKING_DIRECTORY "${WORK_DIR}"
                  RESULT_VARIABLE status ERROR_VARIABLE err TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "quadrake ${ARGN}: exit status ${status}\n${err}")
  endif()
endfunction()

run(${arguments} --record recorded.txt)
file(STRINGS "${WORK_DIR}/recorded.txt" recorded)
list(GET recorded 0 header)
set(form "^# quadrake [0-9.]+ recording( in extras mode)?, seed [^:]+: replay with quadrake (.*) --script recorded.txt$")
if(NOT header MATCHES "${form}")
  message(FATAL_ERROR "the recording's first line does not say how to replay it: ${header}")
endif()
# A run of extras mode says so, and only such a run.
list(FIND arguments --extras extras)
if((extras EQUAL -1) EQUAL (CMAKE_MATCH_1 STREQUAL " in extras mode"))
  message(FATAL_ERROR "the recording's first line gets the mode wrong: ${header}")
endif()
separate_arguments(replay UNIX_COMMAND "${CMAKE_MATCH_2}")
run(${replay} --script recorded.txt --record replayed.txt)

execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files recorded.txt.state.json replayed.txt.state.json
                WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "the replay ends in another state than the recorded run")
endif()
file(STRINGS "${WORK_DIR}/replayed.txt" replayed)
list(REMOVE_AT recorded 0)
list(REMOVE_AT replayed 0)
if(NOT recorded STREQUAL replayed)
  message(FATAL_ERROR "the replay gave the game other input than the recorded run")
endif()
