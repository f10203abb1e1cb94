cmake_minimum_required(VERSION 3.25)
# Run after a test program is linked: lists its cases and writes the CTest entries for them.
# Every test suite becomes one entry that runs its cases in one process (-- a case that only
# calls functions costs milliseconds, not a process start); the suites named in LIST (one a line,
# `#` comments) start tasks the service layer cannot start twice in one process and get one
# entry, and so one process, per case.
# Inputs: EXE, OUT (the CTest file written), LIST, PROPS (test properties and their values, `|` between words),
# COSTS (lines "ENTRY SECONDS": the entries' COST, so that CTest starts the longest first).
execute_process(COMMAND ${EXE} --gtest_list_tests OUTPUT_VARIABLE listing RESULT_VARIABLE rc
                ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0)
  file(REMOVE ${OUT})
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${rc}): ${err}")
endif()

set(perCase "")
if(EXISTS ${LIST})
  file(STRINGS ${LIST} lines)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line)
      list(APPEND perCase ${line})
    endif()
  endforeach()
endif()

set(costNames "")
set(costValues "")
if(DEFINED COSTS AND EXISTS ${COSTS})
  file(STRINGS ${COSTS} lines REGEX "^[^# ]+ [0-9]+$")
  foreach(line IN LISTS lines)
    string(REPLACE " " ";" pair "${line}")
    list(GET pair 0 entry)
    list(GET pair 1 seconds)
    list(APPEND costNames "${entry}")
    list(APPEND costValues "${seconds}")
  endforeach()
endif()

string(REPLACE "|" " " props "${PROPS}")
# An entry whose cases passed but for a GTEST_SKIP shows as skipped, not as passed: Google Test's
# summary then ends with its list of skipped cases (and perhaps the count of disabled ones). A
# failed case lists itself after them, and anything printed after the summary (a sanitizer's
# report) follows it, so neither matches: CTest takes this expression over the exit status.
set(skipped [==[\[  SKIPPED \] [0-9]+ tests?, listed below:
(\[  SKIPPED \] [^
]*
)*(
 *YOU HAVE [0-9]+ DISABLED TESTS?
+)?$]==])
set(script "")
set(suite "")
set(names "")
macro(add_entry name filter)
  if("${name}" IN_LIST names)
    message(FATAL_ERROR "${EXE}: the CTest name ${name} comes twice")
  endif()
  list(APPEND names "${name}")
  string(APPEND script "add_test([==[${name}]==] [==[${EXE}]==] [==[--gtest_filter=${filter}]==])\n")
  set(cost "")
  list(FIND costNames "${name}" at)
  if(at GREATER -1)
    list(GET costValues ${at} seconds)
    set(cost " COST ${seconds}")
  endif()
  string(APPEND script "set_tests_properties([==[${name}]==] PROPERTIES ${props}${cost} SKIP_REGULAR_EXPRESSION [=[${skipped}]=])\n")
endmacro()

string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  string(REGEX REPLACE " *#.*" "" line "${line}")
  if(line MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "^[^/]*/" "" base "${suite}")  # Instance/Suite: the list names Suite
    if(NOT base IN_LIST perCase AND NOT suite IN_LIST perCase)
      add_entry("${suite}" "${suite}.*")
    endif()
  elseif(line MATCHES "^  ([^ ]+)$" AND suite)
    set(case "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "^[^/]*/" "" base "${suite}")
    if(base IN_LIST perCase OR suite IN_LIST perCase)
      add_entry("${suite}.${case}" "${suite}.${case}")
    endif()
  endif()
endforeach()
file(WRITE ${OUT} "${script}")
