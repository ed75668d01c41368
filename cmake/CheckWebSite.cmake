# Runs WebSite.cmake on a made-up page in SCRATCH and checks what it writes:
#   cmake -DSOURCE=<repository> -DSCRATCH=<folder> -P CheckWebSite.cmake
# the sizes in index.html (again on a second run), the worker's files with their digests and a
# version that changes with any file's contents, including a file that is hashed but not kept.
set(site "${SCRATCH}/site")
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${site}")
file(WRITE "${site}/index.html" "<script>var kestronyExpectedBytes = {};</script>")
file(WRITE "${site}/index.js" "// js")
file(WRITE "${site}/index.wasm" "0123456789")
file(WRITE "${site}/index.data" "abc")
file(WRITE "${site}/big.png" "png")

function(run_site)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DTEMPLATE=${SOURCE}/web/sw.js
                          -DFILES=index.html,index.js,index.wasm,index.data -DALSO=big.png
                          -P ${SOURCE}/cmake/WebSite.cmake
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "WebSite.cmake failed: ${err}")
  endif()
  file(READ "${site}/sw.js" worker)
  string(REGEX MATCH "const VERSION = '([0-9a-f]+)'" found "${worker}")
  if(NOT found)
    message(FATAL_ERROR "sw.js has no version:\n${worker}")
  endif()
  set(version "${CMAKE_MATCH_1}" PARENT_SCOPE)
  set(worker "${worker}" PARENT_SCOPE)
endfunction()

run_site()
set(first "${version}")
file(READ "${site}/index.html" html)
if(NOT html MATCHES "var kestronyExpectedBytes = { 'index.wasm': 10, 'index.data': 3 };")
  message(FATAL_ERROR "index.html lacks the sizes: ${html}")
endif()
file(SHA256 "${site}/index.html" page_digest)  # the page as written, with its sizes
file(SHA256 "${site}/index.wasm" wasm_digest)
set(hex "[0-9a-f]+")
if(NOT worker MATCHES "const DIGESTS = { 'index.html': '${page_digest}', 'index.js': '${hex}', 'index.wasm': '${wasm_digest}', 'index.data': '${hex}' };")
  message(FATAL_ERROR "sw.js lists the wrong files or digests:\n${worker}")
endif()
if(worker MATCHES "@KESTRONY_")
  message(FATAL_ERROR "sw.js keeps a placeholder:\n${worker}")
endif()

run_site()  # the same files: the same version, the sizes written once
if(NOT version STREQUAL first)
  message(FATAL_ERROR "a second run changed the version (${first} -> ${version})")
endif()

file(WRITE "${site}/index.wasm" "0123456789ab")
run_site()
file(READ "${site}/index.html" html)
if(version STREQUAL first OR NOT html MATCHES "'index.wasm': 12,")
  message(FATAL_ERROR "a new index.wasm kept the version ${version} or the old size")
endif()
file(SHA256 "${site}/index.wasm" wasm_digest)
if(NOT worker MATCHES "'index.wasm': '${wasm_digest}'")
  message(FATAL_ERROR "a new index.wasm kept its old digest:\n${worker}")
endif()
set(second "${version}")
file(WRITE "${site}/big.png" "png2")
run_site()
if(version STREQUAL second)
  message(FATAL_ERROR "a new icon kept the version ${version}")
endif()

file(WRITE "${site}/index.html" "<p>no sizes here</p>")
execute_process(COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DTEMPLATE=${SOURCE}/web/sw.js -DFILES=index.html
                        -P ${SOURCE}/cmake/WebSite.cmake RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(rc EQUAL 0)
  message(FATAL_ERROR "a shell without the sizes' line passed")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
