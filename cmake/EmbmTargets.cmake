# embm_object_library(<target> <folder>): every .cpp of the folder (not of its
# sub-folders) becomes one object library that sees the project root as its
# include directory.
function(embm_object_library target folder)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    # A folder without code yet still makes a (empty) library.
    set(sources ${CMAKE_BINARY_DIR}/empty/${target}.cpp)
    file(WRITE ${sources} "")
  endif()
  add_library(${target} OBJECT ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC OpenGL::GLU)
endfunction()

# embm_test(<name> SOURCES ... LIBS ... [GL] [LABELS ...])
# A GoogleTest executable run by ctest from the repository root, so that the
# relative data paths work. GL marks tests that create a Mesa context: they
# are labelled gl, the others unit, unless LABELS says otherwise; leak
# detection is off for them, since Mesa keeps allocations until exit.
function(embm_test name)
  cmake_parse_arguments(T "GL" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set(env "EMBM_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  if(T_GL)
    list(APPEND env "ASAN_OPTIONS=detect_leaks=0")
  endif()
  if(NOT T_LABELS)
    if(T_GL)
      set(T_LABELS gl)
    else()
      set(T_LABELS unit)
    endif()
  endif()
  # A test program whose GL tests were skipped for want of a context ends
  # with 77 (tests/support/offscreen_gl.cpp): ctest's summary lists it among
  # the tests that did not run, not as a pass.
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" LABELS "${T_LABELS}" SKIP_RETURN_CODE 77)
endfunction()
