include(${CMAKE_CURRENT_LIST_DIR}/rooms.cmake)

# The rooms a room's headers may reach: itself, the rooms it includes and
# theirs, since a header of a lower room includes the rooms below that one.
function(embm_room_reach room out)
  set(reach ${room})
  set(queue ${EMBM_ROOM_${room}_INCLUDES})
  while(queue)
    list(POP_FRONT queue next)
    if(NOT next IN_LIST reach)
      list(APPEND reach ${next})
      list(APPEND queue ${EMBM_ROOM_${next}_INCLUDES})
    endif()
  endwhile()
  set(${out} ${reach} PARENT_SCOPE)
endfunction()

# A symbolic link to a folder; on a Windows host that does not allow one
# (no developer mode), a directory junction, which needs no privilege.
function(embm_link_folder target link)
  file(CREATE_LINK ${target} ${link} SYMBOLIC RESULT status)
  if(NOT status EQUAL 0 AND CMAKE_HOST_WIN32)
    file(TO_NATIVE_PATH ${link} native_link)
    file(TO_NATIVE_PATH ${target} native_target)
    execute_process(COMMAND cmd /c mklink /J ${native_link} ${native_target}
                    RESULT_VARIABLE status OUTPUT_QUIET)
  endif()
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot link ${link} to ${target}: ${status}")
  endif()
endfunction()

# embm_room_include_dir(<room> <out>): a folder of the build tree that holds a
# link to each room the room reaches and to no other, its include directory in
# place of the repository root, so that an include of a room above does not
# compile.
function(embm_room_include_dir room out)
  set(dir ${CMAKE_BINARY_DIR}/rooms/${room})
  file(MAKE_DIRECTORY ${dir})
  embm_room_reach(${room} reach)
  foreach(other IN LISTS EMBM_ROOMS)
    set(link ${dir}/${other})
    if(other IN_LIST reach)
      if(NOT EXISTS ${link})
        embm_link_folder(${PROJECT_SOURCE_DIR}/${other} ${link})
      endif()
    elseif(IS_SYMLINK ${link})
      file(REMOVE ${link})
    endif()
  endforeach()
  set(${out} ${dir} PARENT_SCOPE)
endfunction()

# The sources of a folder: every .cpp in it (not in its sub-folders); a folder
# without code yet gives an empty file.
function(embm_folder_sources target folder out)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    set(sources ${CMAKE_BINARY_DIR}/empty/${target}.cpp)
    file(WRITE ${sources} "")
  endif()
  # A file on the exception list still sees the whole tree.
  foreach(file IN LISTS EMBM_ROOM_EXCEPTIONS)
    if(${PROJECT_SOURCE_DIR}/${file} IN_LIST sources)
      set_source_files_properties(${PROJECT_SOURCE_DIR}/${file} PROPERTIES INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR})
    endif()
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# The library that stands for a room when a room above links it: the GL
# binding for platform/, whose other folders are back-ends an executable
# chooses.
function(embm_room_target room out)
  if(room STREQUAL platform)
    set(${out} embm_platform_gl PARENT_SCOPE)
  else()
    set(${out} embm_${room} PARENT_SCOPE)
  endif()
endfunction()

# embm_room_library(<target> <folder>): the folder's code as a static library
# that sees only the rooms its room may include and links the libraries of
# exactly those rooms.
function(embm_room_library target folder)
  string(REGEX REPLACE "/.*" "" room ${folder})
  embm_folder_sources(${target} ${folder} sources)
  add_library(${target} STATIC ${sources})
  embm_room_include_dir(${room} dir)
  target_include_directories(${target} PRIVATE ${dir})
  foreach(below IN LISTS EMBM_ROOM_${room}_INCLUDES)
    embm_room_target(${below} below_target)
    target_link_libraries(${target} PUBLIC ${below_target})
  endforeach()
endfunction()

# embm_object_library(<target> <folder>): a back-end of platform/ (or another
# folder linked into one executable only) as an object library, with the
# include directory of its room.
function(embm_object_library target folder)
  string(REGEX REPLACE "/.*" "" room ${folder})
  embm_folder_sources(${target} ${folder} sources)
  add_library(${target} OBJECT ${sources})
  embm_room_include_dir(${room} dir)
  target_include_directories(${target} PRIVATE ${dir})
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
