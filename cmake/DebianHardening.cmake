# Release builds on Linux take Debian's hardening flags, as a Debian package
# build would: dpkg-buildflags with every hardening feature (stack
# protector, FORTIFY_SOURCE, format checks, RELRO with BIND_NOW, PIE, and
# control-flow protection where the machine has it). Without dpkg-buildflags
# (another distribution) the same flags are named here. Other build types
# stay as they are: the sanitizers and the debugger want none of this.
if(NOT CMAKE_BUILD_TYPE STREQUAL Release OR WIN32 OR EMSCRIPTEN OR MSVC)
  return()
endif()

find_program(EMBM_DPKG_BUILDFLAGS dpkg-buildflags)
if(EMBM_DPKG_BUILDFLAGS)
  foreach(kind CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${EMBM_DPKG_BUILDFLAGS} --get ${kind}
                    OUTPUT_VARIABLE EMBM_DEB_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
    endif()
  endforeach()
else()
  set(EMBM_DEB_CPPFLAGS "-Wdate-time -D_FORTIFY_SOURCE=2")
  set(EMBM_DEB_CFLAGS "-fstack-protector-strong -Wformat -Werror=format-security -fPIE")
  set(EMBM_DEB_CXXFLAGS "${EMBM_DEB_CFLAGS}")
  set(EMBM_DEB_LDFLAGS "-Wl,-z,relro -Wl,-z,now -pie")
endif()
# Debian's -O2 and -g give way to Release's own -O3 and the package's strip;
# what matters is kept.
foreach(kind CFLAGS CXXFLAGS)
  separate_arguments(flags UNIX_COMMAND "${EMBM_DEB_${kind}}")
  list(FILTER flags EXCLUDE REGEX "^-(O[0-9s]?|g)$")
  list(JOIN flags " " EMBM_DEB_${kind})
endforeach()
string(APPEND CMAKE_C_FLAGS " ${EMBM_DEB_CPPFLAGS} ${EMBM_DEB_CFLAGS}")
string(APPEND CMAKE_CXX_FLAGS " ${EMBM_DEB_CPPFLAGS} ${EMBM_DEB_CXXFLAGS}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${EMBM_DEB_LDFLAGS}")
string(APPEND CMAKE_SHARED_LINKER_FLAGS " ${EMBM_DEB_LDFLAGS}")
message(STATUS "Release with Debian's hardening: ${EMBM_DEB_CPPFLAGS} ${EMBM_DEB_CXXFLAGS} | ${EMBM_DEB_LDFLAGS}")
