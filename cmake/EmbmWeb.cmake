# The page: embm.js and embm.wasm (the program over platform/web), embm.data
# (data/ packed for the browser's memory file system) and the page's own
# index.html, embm_page.js, embm_start.js and embm.css, all in the build folder.
embm_object_library(embm_platform_web platform/web)

add_executable(embm $<TARGET_OBJECTS:embm_platform_web>)
target_link_libraries(embm PRIVATE embm_core)
set_target_properties(embm PROPERTIES SUFFIX ".js")
# Debian's emscripten runs node at the link, which must find Debian's node
# modules.
set_target_properties(embm PROPERTIES CXX_LINKER_LAUNCHER
  "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")

# The shell's frame loop stays as it is: SwapBuffers, MessageBox and
# ChangeDisplaySettings wait for the browser (the next animation frame, a
# dialog's answer, the full-screen answer) by suspending the program with
# ASYNCIFY. Every call through a pointer is taken as one that may suspend:
# the window procedure (DispatchMessage), the GL table's entries and the
# layers behind them may then show a message box without breaking the page.
# EMBM_WEB_ASYNCIFY_IGNORE_INDIRECT leaves them out: measured (before the
# layer's later growth), embm.wasm
# 355 KiB instead of 506 KiB (139 instead of 177 KiB compressed, the whole
# page 535 instead of 573 KiB compressed), and it runs today, since no call
# through a pointer reaches a wait; one that did would stop the page.
option(EMBM_WEB_ASYNCIFY_IGNORE_INDIRECT "Leave indirect calls out of ASYNCIFY" OFF)
set(web_link
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=FS,ccall
  -sEXPORTED_FUNCTIONS=_main,_embmPressKey,_embmReplacePicture
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data@data")
if(EMBM_WEB_ASYNCIFY_IGNORE_INDIRECT)
  list(APPEND web_link -sASYNCIFY_IGNORE_INDIRECT)
endif()
target_link_options(embm PRIVATE ${web_link})

set(EMBM_WEB_PAGE_FILES
  ${PROJECT_SOURCE_DIR}/platform/web/page/index.html
  ${PROJECT_SOURCE_DIR}/platform/web/page/embm_page.js
  ${PROJECT_SOURCE_DIR}/platform/web/page/embm_start.js
  ${PROJECT_SOURCE_DIR}/platform/web/page/embm.css)
set(EMBM_WEB_FILES
  ${CMAKE_BINARY_DIR}/index.html ${CMAKE_BINARY_DIR}/embm_page.js ${CMAKE_BINARY_DIR}/embm_start.js
  ${CMAKE_BINARY_DIR}/embm.css
  ${CMAKE_BINARY_DIR}/embm.js ${CMAKE_BINARY_DIR}/embm.wasm ${CMAKE_BINARY_DIR}/embm.data)
# The packed data changes with data/: the link depends on every file in it.
file(GLOB_RECURSE web_data CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*)
set_property(TARGET embm APPEND PROPERTY LINK_DEPENDS ${web_data})

set(page_copies)
foreach(file IN LISTS EMBM_WEB_PAGE_FILES)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${CMAKE_BINARY_DIR}/${name}
    DEPENDS ${file} VERBATIM)
  list(APPEND page_copies ${CMAKE_BINARY_DIR}/${name})
endforeach()
add_custom_target(embm_page ALL DEPENDS ${page_copies})
add_dependencies(embm embm_page)

add_custom_command(TARGET embm POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DDIR=${CMAKE_BINARY_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/web-sizes.cmake
  VERBATIM)
