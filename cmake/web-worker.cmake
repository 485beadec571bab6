# Writes the page's service worker from its template: the list of the page's
# files and a version that is a hash of all of them (and of the template),
# so that any change to the page gives a worker of its own.
#   cmake -DDIR=build-web -DTEMPLATE=embm_worker.js.in -DFILES="a;b" -P web-worker.cmake
set(hashes "")
file(SHA256 ${TEMPLATE} hash)
string(APPEND hashes ${hash})
set(cached "")
foreach(name IN LISTS FILES)
  file(SHA256 ${DIR}/${name} hash)
  string(APPEND hashes "${name}:${hash}\n")
  if(cached)
    string(APPEND cached ", ")
  endif()
  string(APPEND cached "\"${name}\"")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 EMBM_WEB_VERSION)
set(EMBM_WEB_CACHED ${cached})
configure_file(${TEMPLATE} ${DIR}/embm_worker.js @ONLY)
file(TOUCH_NOCREATE ${DIR}/embm_worker.js)
