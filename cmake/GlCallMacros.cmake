# embm_gl_call_macros(<list> <output>): writes the call macros of the GL
# binding from its one list of entry points. Every GLFN line of the list
# becomes `#define name (glTable.name)`, so that an entry added to the list is
# called through the table at once and no second list can fall behind.
# GLFN_FETCHED lines get no macro. The file is rewritten only when it changes
# and CMake runs again whenever the list changes.
function(embm_gl_call_macros list output)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
  file(STRINGS ${list} lines REGEX "^GLFN\\(")
  set(text "// Written by the build from platform/gl/gl_functions.inc; edit that list.\n")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^GLFN\\([^,]+, *([A-Za-z0-9_]+) *,")
      message(FATAL_ERROR "gl_functions.inc: cannot read the name in: ${line}")
    endif()
    string(APPEND text "#define ${CMAKE_MATCH_1} (glTable.${CMAKE_MATCH_1})\n")
  endforeach()
  file(CONFIGURE OUTPUT ${output} CONTENT "${text}" @ONLY)
endfunction()
