# Runs the program once and checks how it ended.
#   PROGRAM          the program
#   ARGS             its arguments, separated by "|"
#   WORK_DIR         a fresh directory to run it in (relative output files land there)
#   STATUS           the expected exit status
#   STDERR_CONTAINS  optional: a text standard error must contain
#   STDOUT_CONTAINS  optional: a text standard output must contain
#   STDERR_LINES     optional: the number of lines standard error must have
#   ABSENT           optional: files ("|"-separated, relative to WORK_DIR) that must not exist after
#   MEMORY_LIMIT_MB  optional: the memory the run may take, for inputs that once took all there is:
#                    the system's limit on the address space, or, when SANITIZED (the sanitizers
#                    reserve terabytes of address space), their own limit on the resident size

string(REPLACE "|" ";" arguments "${ARGS}")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(command "${PROGRAM}" ${arguments})
if(DEFINED MEMORY_LIMIT_MB)
  if(SANITIZED)
    set(ENV{ASAN_OPTIONS} "hard_rss_limit_mb=${MEMORY_LIMIT_MB}")
  else()
    math(EXPR limit_kb "${MEMORY_LIMIT_MB} * 1024")
    set(command sh -c "ulimit -v ${limit_kb} && exec \"$0\" \"$@\"" ${command})
  endif()
endif()
execute_process(COMMAND ${command}
                WORKING_DIRECTORY "${WORK_DIR}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
                TIMEOUT 60)

set(report "quadrake ${arguments}\n--- exit status: ${status}\n--- stdout:\n${out}--- stderr:\n${err}---")
if(NOT status STREQUAL "${STATUS}")
  message(FATAL_ERROR "expected exit status ${STATUS}\n${report}")
endif()
if(DEFINED STDERR_CONTAINS)
  string(FIND "${err}" "${STDERR_CONTAINS}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "standard error lacks \"${STDERR_CONTAINS}\"\n${report}")
  endif()
endif()
if(DEFINED STDOUT_CONTAINS)
  string(FIND "${out}" "${STDOUT_CONTAINS}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "standard output lacks \"${STDOUT_CONTAINS}\"\n${report}")
  endif()
endif()
if(DEFINED STDERR_LINES)
  string(REGEX MATCHALL "\n" line_ends "${err}")
  list(LENGTH line_ends lines)
  if(NOT lines EQUAL STDERR_LINES OR NOT err MATCHES "\n$")
    message(FATAL_ERROR "expected ${STDERR_LINES} whole lines on standard error\n${report}")
  endif()
endif()
if(DEFINED ABSENT)
  string(REPLACE "|" ";" absent "${ABSENT}")
  foreach(name IN LISTS absent)
    if(EXISTS "${WORK_DIR}/${name}")
      message(FATAL_ERROR "${name} should not have been written\n${report}")
    endif()
  endforeach()
endif()
