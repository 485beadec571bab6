# Every test of a build tree carries a label, and only known ones:
#   cmake -DBUILD=<build tree> -P cmake/check_test_labels.cmake
# The labels say what a test needs, so that a run can pick the tests its
# machine can run (scripts/check runs unit, gl and install); a test without
# one would silently drop out of every such run.
#   unit     needs no display and no GL context
#   gl       needs an offscreen Mesa context (EGL, no display)
#   e2e      needs a display (Xvfb): the real program, or a back-end on one
#   windows  the Windows build under Wine
#   web      the page in a browser
#   install  the program as installed and packed, no display and no root
#   fuzz     a libFuzzer target's short run
cmake_minimum_required(VERSION 3.25)
set(known unit gl e2e windows web install fuzz)
if(NOT BUILD)
  message(FATAL_ERROR "usage: cmake -DBUILD=<build tree> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
if(NOT EXISTS ${BUILD}/CTestTestfile.cmake)
  message(FATAL_ERROR "${BUILD} holds no tests (no CTestTestfile.cmake): configure it first")
endif()
if(NOT CTEST)
  get_filename_component(cmake_bin ${CMAKE_COMMAND} DIRECTORY)
  set(CTEST ${cmake_bin}/ctest)
endif()
execute_process(COMMAND ${CTEST} --test-dir ${BUILD} --show-only=json-v1
                OUTPUT_VARIABLE json ERROR_VARIABLE error RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest could not list the tests of ${BUILD}: ${error}")
endif()

string(JSON count LENGTH "${json}" tests)
set(faults "")
if(count GREATER 0)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON name GET "${json}" tests ${i} name)
    set(labels "")
    string(JSON properties ERROR_VARIABLE none GET "${json}" tests ${i} properties)
    if(NOT none)
      string(JSON nprops LENGTH "${properties}")
      if(nprops GREATER 0)
        math(EXPR plast "${nprops} - 1")
        foreach(p RANGE ${plast})
          string(JSON pname GET "${properties}" ${p} name)
          if(pname STREQUAL "LABELS")
            string(JSON nlabels LENGTH "${properties}" ${p} value)
            if(nlabels GREATER 0)
              math(EXPR llast "${nlabels} - 1")
              foreach(l RANGE ${llast})
                string(JSON label GET "${properties}" ${p} value ${l})
                list(APPEND labels "${label}")
              endforeach()
            endif()
          endif()
        endforeach()
      endif()
    endif()
    if(NOT labels)
      string(APPEND faults "  ${name}: no label\n")
    endif()
    foreach(label IN LISTS labels)
      if(NOT label IN_LIST known)
        string(APPEND faults "  ${name}: unknown label ${label}\n")
      endif()
    endforeach()
  endforeach()
endif()

if(faults)
  list(JOIN known ", " known_text)
  message(FATAL_ERROR "Tests of ${BUILD} without one of the labels ${known_text}:\n${faults}")
endif()
message(STATUS "Every test of ${BUILD} is labelled (${count} tests)")
