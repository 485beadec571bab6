# The files a Debian package carries beside the program, made at configure
# time from the repository's own: the machine-readable copyright file (from
# LICENSE and the font notice of data/NOTICE.txt), changelog.Debian and the
# upstream changelog (from CHANGELOG.md), the manual page, all compressed as
# Debian wants them, and the AppStream metainfo with the version and date of
# CHANGELOG.md.
#   embm_debian_files(<output folder>)
# sets EMBM_DEBIAN_* to the files made.

# A licence text as a DEP-5 paragraph's continuation lines: each line
# indented by one space, an empty line as " .".
function(embm_dep5_text text out)
  string(REGEX REPLACE "\n+$" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(result "")
  foreach(line IN LISTS lines)
    if(line STREQUAL "")
      string(APPEND result " .\n")
    else()
      string(APPEND result " ${line}\n")
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# gzip -9n: no name or time stamp in the file, so the package is the same
# whenever it is made.
function(embm_gzip source target)
  execute_process(COMMAND gzip -9nc ${source} OUTPUT_FILE ${target} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${source} failed")
  endif()
endfunction()

function(embm_debian_files folder)
  file(MAKE_DIRECTORY ${folder})
  set(source ${PROJECT_SOURCE_DIR})
  set_property(DIRECTORY ${source} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${source}/LICENSE ${source}/data/NOTICE.txt ${source}/CHANGELOG.md ${source}/packaging/embm.6
               ${source}/packaging/embm.metainfo.xml.in)

  # copyright
  file(READ ${source}/LICENSE license)
  string(REGEX REPLACE "^MIT License\n+Copyright[^\n]*\n+" "" mit "${license}")
  file(READ ${source}/data/NOTICE.txt notice)
  string(FIND "${notice}" "Copyright (c) 2003 by Bitstream" start)
  if(start LESS 0)
    message(FATAL_ERROR "data/NOTICE.txt no longer holds the font licence")
  endif()
  string(SUBSTRING "${notice}" ${start} -1 vera)
  embm_dep5_text("${mit}" mit)
  embm_dep5_text("${vera}" vera)
  file(WRITE ${folder}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: embm
Upstream-Contact: ${EMBM_PACKAGE_MAINTAINER}

Files: *
Copyright: the EMBM demo contributors
License: MIT

Files: data/font.bmp
Copyright: 2003 Bitstream, Inc.
 DejaVu changes are in the public domain; glyphs rendered by the EMBM demo contributors
License: Bitstream-Vera

License: MIT
${mit}
License: Bitstream-Vera
${vera}")

  # changelog.Debian: one entry for the version, its lines those of CHANGELOG.md.
  file(READ ${source}/CHANGELOG.md changelog)
  string(REGEX MATCH "\n## [0-9][^\n]*\n(.*)" newest "${changelog}")
  set(body "${CMAKE_MATCH_1}")
  string(FIND "${body}" "\n## " next)
  if(next GREATER_EQUAL 0)
    string(SUBSTRING "${body}" 0 ${next} body)
  endif()
  string(STRIP "${body}" body)
  # Markdown's "- " items become "  * ", their continuation lines stay indented.
  string(REGEX REPLACE "(^|\n)- " "\\1  * " body "${body}")
  string(REGEX REPLACE "\n  ([^ *])" "\n    \\1" body "${body}")
  string(REPLACE "`" "" body "${body}")
  execute_process(COMMAND date -u -R -d "${EMBM_RELEASE_DATE} 12:00:00"
                  OUTPUT_VARIABLE when OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "date cannot read the release date ${EMBM_RELEASE_DATE} of CHANGELOG.md")
  endif()
  file(WRITE ${folder}/changelog.Debian
"embm (${PROJECT_VERSION}-${EMBM_DEBIAN_RELEASE}) unstable; urgency=medium

${body}

 -- ${EMBM_PACKAGE_MAINTAINER}  ${when}
")
  embm_gzip(${folder}/changelog.Debian ${folder}/changelog.Debian.gz)
  embm_gzip(${source}/CHANGELOG.md ${folder}/changelog.gz)
  embm_gzip(${source}/packaging/embm.6 ${folder}/embm.6.gz)

  set(EMBM_VERSION ${PROJECT_VERSION})
  configure_file(${source}/packaging/embm.metainfo.xml.in ${folder}/org.embmdemo.embm.metainfo.xml @ONLY)
endfunction()
