# Runs the same script twice, each time in a fresh directory, and checks that both runs end with
# status 0 and write byte-identical files.
#   PROGRAM       the program
#   ARGS          its arguments, separated by "|"
#   WORK_DIR      the directory for the two runs (run1/ and run2/ inside)
#   FILES         the files the script writes ("|"-separated), compared between the runs
#   ABSENT        optional: files the script would write only if the program ran on too long
#   RANDOM_STATE  optional: the "randomState" the first JSON file of FILES must hold
#   MOUSE         optional: "X|Y", the "input" mouse position that JSON file must hold
#   JSON_EQUALS   optional: "KEY.KEY...=VALUE" ("|"-separated), values that JSON file must hold
#                 (a number as a key is an element of an array, counted from 0)

string(REPLACE "|" ";" arguments "${ARGS}")
string(REPLACE "|" ";" files "${FILES}")
string(REPLACE "|" ";" absent "${ABSENT}")
string(REPLACE "|" ";" json_equals "${JSON_EQUALS}")
file(REMOVE_RECURSE "${WORK_DIR}")

foreach(run run1 run2)
  file(MAKE_DIRECTORY "${WORK_DIR}/${run}")
  execute_process(COMMAND "${PROGRAM}" ${arguments}
                  WORKING_DIRECTORY "${WORK_DIR}/${run}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 120)
  if(NOT status STREQUAL "0")
    message(FATAL_ERROR "${run}: exit status ${status}\n--- stdout:\n${out}--- stderr:\n${err}---")
  endif()
  foreach(name IN LISTS files)
    if(NOT EXISTS "${WORK_DIR}/${run}/${name}")
      message(FATAL_ERROR "${run} did not write ${name}\n--- stderr:\n${err}---")
    endif()
  endforeach()
  foreach(name IN LISTS absent)
    if(EXISTS "${WORK_DIR}/${run}/${name}")
      message(FATAL_ERROR "${run} wrote ${name}: the program did not end where the script ends it")
    endif()
  endforeach()
endforeach()

foreach(name IN LISTS files)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
                          "${WORK_DIR}/run1/${name}" "${WORK_DIR}/run2/${name}"
                  RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "${name} differs between two runs of the same script")
  endif()
endforeach()

set(json "")
foreach(name IN LISTS files)
  if(name MATCHES "\\.json$" AND json STREQUAL "")
    file(READ "${WORK_DIR}/run1/${name}" json)
  endif()
endforeach()
if(DEFINED RANDOM_STATE)
  string(JSON state GET "${json}" randomState)
  if(NOT state EQUAL RANDOM_STATE)
    message(FATAL_ERROR "randomState is ${state}, expected ${RANDOM_STATE}")
  endif()
endif()
if(DEFINED MOUSE)
  string(REPLACE "|" ";" mouse "${MOUSE}")
  list(GET mouse 0 x)
  list(GET mouse 1 y)
  string(JSON mouseX GET "${json}" input mouseX)
  string(JSON mouseY GET "${json}" input mouseY)
  if(NOT mouseX EQUAL x OR NOT mouseY EQUAL y)
    message(FATAL_ERROR "the dump's mouse is (${mouseX}, ${mouseY}), expected (${x}, ${y})")
  endif()
endif()
foreach(pair IN LISTS json_equals)
  string(FIND "${pair}" "=" split)
  string(SUBSTRING "${pair}" 0 ${split} path)
  math(EXPR after "${split} + 1")
  string(SUBSTRING "${pair}" ${after} -1 expected)
  string(REPLACE "." ";" keys "${path}")
  string(JSON value GET "${json}" ${keys})
  if(NOT value STREQUAL expected)
    message(FATAL_ERROR "${path} is ${value}, expected ${expected}")
  endif()
endforeach()
