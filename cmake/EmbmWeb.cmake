# The page: embm.js and embm.wasm (the program over platform/web), embm.data
# (data/ packed for the browser's memory file system) and the page's own
# index.html, embm_page.js, embm_start.js and embm.css, all in the build folder; for a phone
# to install it and run it offline, its web app manifest with the .deb's
# icons, and a service worker that keeps all of these (embm_worker.js, its
# version a hash of the files, written after every build that changes one).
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
  -sEXPORTED_FUNCTIONS=_main,_embmPressKey,_embmDropFile,_embmInfoReport
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data@data")
if(EMBM_WEB_ASYNCIFY_IGNORE_INDIRECT)
  list(APPEND web_link -sASYNCIFY_IGNORE_INDIRECT)
endif()
target_link_options(embm PRIVATE ${web_link})

set(EMBM_WEB_PAGE_FILES
  ${PROJECT_SOURCE_DIR}/platform/web/page/index.html
  ${PROJECT_SOURCE_DIR}/platform/web/page/embm_page.js
  ${PROJECT_SOURCE_DIR}/platform/web/page/embm_start.js
  ${PROJECT_SOURCE_DIR}/platform/web/page/embm.css
  ${PROJECT_SOURCE_DIR}/platform/web/page/embm.webmanifest
  ${PROJECT_SOURCE_DIR}/packaging/icons/embm-48.png
  ${PROJECT_SOURCE_DIR}/packaging/icons/embm-256.png)
# What the service worker keeps: every file of the page but itself.
set(web_cached index.html embm_page.js embm_start.js embm.css embm.webmanifest embm-48.png embm-256.png
  embm.js embm.wasm embm.data)
set(EMBM_WEB_FILES)
foreach(name IN LISTS web_cached ITEMS embm_worker.js)
  list(APPEND EMBM_WEB_FILES ${CMAKE_BINARY_DIR}/${name})
endforeach()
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

set(worker_template ${PROJECT_SOURCE_DIR}/platform/web/page/embm_worker.js.in)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/embm_worker.js
  COMMAND ${CMAKE_COMMAND} -DDIR=${CMAKE_BINARY_DIR} -DTEMPLATE=${worker_template}
    "-DFILES=${web_cached}" -P ${PROJECT_SOURCE_DIR}/cmake/web-worker.cmake
  DEPENDS embm ${page_copies} ${worker_template} ${PROJECT_SOURCE_DIR}/cmake/web-worker.cmake
  VERBATIM)
add_custom_target(embm_worker ALL DEPENDS ${CMAKE_BINARY_DIR}/embm_worker.js)

add_custom_command(TARGET embm POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DDIR=${CMAKE_BINARY_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/web-sizes.cmake
  VERBATIM)
