# The WebAssembly build (Emscripten 3.1.6, clang 14, libc++ 13): scripts/build-web.sh runs it.
# Included from CMakeLists.txt before the libraries are looked up; kestrony_web_targets() is
# called after every target is defined.
#
# SDL2, Box2D, pugixml and GoogleTest come from KESTRONY_WEB_PREFIX, built from Debian's source
# packages. Emscripten's own SDL2 port would be fetched from the network, so USE_SDL=0
# everywhere, and our prefix goes before the toolchain's sysroot, which holds that port's config.

set(KESTRONY_WEB_PREFIX "" CACHE PATH "Prefix with SDL2, Box2D, pugixml and GoogleTest built for the web")
if(NOT KESTRONY_WEB_PREFIX OR NOT EXISTS "${KESTRONY_WEB_PREFIX}/lib/cmake/SDL2")
  message(FATAL_ERROR "The web build needs -DKESTRONY_WEB_PREFIX=<folder with the web libraries>; "
                      "scripts/build-web.sh builds them.")
endif()
# No Google Benchmark for the web (bench/web-vs-native.sh times the node build instead).
set(KESTRONY_BENCH OFF CACHE BOOL "Build the benchmarks" FORCE)
list(PREPEND CMAKE_FIND_ROOT_PATH "${KESTRONY_WEB_PREFIX}")
foreach(pkg SDL2 box2d pugixml GTest)
  set(${pkg}_DIR "${KESTRONY_WEB_PREFIX}/lib/cmake/${pkg}" CACHE PATH "" FORCE)
endforeach()
# stb is header-only: the host's copy serves (only its own folder goes on the include path).
find_path(STB_INCLUDE_DIR stb_truetype.h PATHS /usr/include PATH_SUFFIXES stb NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# Optimised code builds and runs the tests faster than a debug build; the page is built the same
# way. -O2 as in the native builds: -O3 runs the headless game some 7 % faster but has turned
# the outcome of float-sensitive gameplay tests.
set(KESTRONY_WEB_OPTIMIZE "-O2" CACHE STRING "Optimisation flags of the web Release build")
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  set(CMAKE_C_FLAGS_RELEASE "${KESTRONY_WEB_OPTIMIZE} -DNDEBUG")
  set(CMAKE_CXX_FLAGS_RELEASE "${KESTRONY_WEB_OPTIMIZE} -DNDEBUG")
endif()

# The page's WebAssembly gets a size pass of Binaryen's optimiser after the -O2 ones: 1.6 %
# smaller (1 % gzipped) at the same speed, where -Os code runs 2.5 times slower and -O3 code
# is larger (bench/web-vs-native.sh; numbers in the README). The node build gets it too, so
# that its benchmark times the page's code.
set(KESTRONY_WEB_WASM_PASSES "-sBINARYEN_EXTRA_PASSES=-Os")

# The linker runs Emscripten's JavaScript optimiser under node, which finds Debian's node
# modules (acorn) only through NODE_PATH.
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

# libc++ 13 keeps coroutines in <experimental/coroutine> (engine/core/Routine.h picks it) and
# warns that they move to <coroutine> in the next release.
target_compile_options(kestrony_options INTERFACE -sUSE_SDL=0 -fexceptions -Wno-deprecated-experimental-coroutine)
target_link_options(kestrony_options INTERFACE -sUSE_SDL=0 -fexceptions -sALLOW_MEMORY_GROWTH=1)

# SDL2's audio code calls these JavaScript helpers from inline JavaScript, which the linker
# cannot see; they must be kept explicitly.
set(KESTRONY_WEB_LIBRARY_FUNCS "${CMAKE_BINARY_DIR}/web-library-funcs.json")
file(WRITE "${KESTRONY_WEB_LIBRARY_FUNCS}" "[\"$autoResumeAudioContext\",\"$dynCall\"]\n")

# The font the game finds at run time, packed into the page's data at the same path.
find_file(KESTRONY_WEB_FONT NAMES Comfortaa-Bold.ttf DejaVuSans-Bold.ttf
          PATHS /usr/share/fonts/truetype/comfortaa /usr/share/fonts/truetype/dejavu
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)

function(kestrony_web_targets)
  # The page: site/index.html (our shell), index.js, index.wasm, index.data, the manifest with
  # its icons and the service worker, for any static server.
  set(site "${CMAKE_BINARY_DIR}/site")
  set(shell "${CMAKE_SOURCE_DIR}/web/shell.html")
  set_target_properties(kestrony PROPERTIES OUTPUT_NAME index SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${site}"
                                            LINK_DEPENDS "${shell};${KESTRONY_WEB_LIBRARY_FUNCS}")
  target_link_options(kestrony PRIVATE
    "--shell-file=${shell}" -sMINIFY_HTML=0 -sENVIRONMENT=web ${KESTRONY_WEB_WASM_PASSES}
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${KESTRONY_WEB_LIBRARY_FUNCS}")
  if(KESTRONY_WEB_FONT)
    target_link_options(kestrony PRIVATE "--preload-file=${KESTRONY_WEB_FONT}@${KESTRONY_WEB_FONT}")
  else()
    message(WARNING "No Comfortaa or DejaVu font found: the page draws no text")
  endif()

  # The icon tool runs under node at build time, reading and writing the host's files; its
  # pictures are the manifest's icons, the favicon and the home-screen icon of iOS.
  target_link_options(kestrony_icons PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1
                      "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${KESTRONY_WEB_LIBRARY_FUNCS}")
  set(icon_sizes 32 180 192 512)
  set(maskable_sizes 192 512)
  set(icons)
  foreach(size ${icon_sizes})
    list(APPEND icons "kestrony-${size}.png")
  endforeach()
  foreach(size ${maskable_sizes})
    list(APPEND icons "kestrony-maskable-${size}.png")
  endforeach()
  list(TRANSFORM icons PREPEND "${site}/" OUTPUT_VARIABLE icon_paths)
  add_custom_command(OUTPUT ${icon_paths}
                     COMMAND ${CMAKE_COMMAND} -E make_directory "${site}"
                     COMMAND kestrony_icons --out "${site}" ${icon_sizes}
                     COMMAND kestrony_icons --out "${site}" --maskable ${maskable_sizes}
                     DEPENDS kestrony_icons
                     COMMENT "Drawing the page's icons")
  add_custom_command(OUTPUT "${site}/manifest.webmanifest"
                     COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/web/manifest.webmanifest" "${site}/"
                     DEPENDS "${CMAKE_SOURCE_DIR}/web/manifest.webmanifest")
  # Last: the loading bar's sizes into index.html, then the service worker. It keeps what the
  # page shows (the large icons are fetched only by a browser that installs the app); its
  # version covers every file.
  set(site_files index.html index.js index.wasm manifest.webmanifest kestrony-32.png kestrony-192.png)
  if(KESTRONY_WEB_FONT)
    list(APPEND site_files index.data)  # only the font makes one
  endif()
  set(other_files ${icons})
  list(REMOVE_ITEM other_files ${site_files})
  string(REPLACE ";" "," site_files "${site_files}")
  string(REPLACE ";" "," other_files "${other_files}")
  add_custom_command(OUTPUT "${site}/sw.js"
                     COMMAND ${CMAKE_COMMAND} "-DSITE=${site}" "-DTEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js"
                             "-DFILES=${site_files}" "-DALSO=${other_files}" -P "${CMAKE_SOURCE_DIR}/cmake/WebSite.cmake"
                     DEPENDS kestrony "${CMAKE_SOURCE_DIR}/web/sw.js" "${CMAKE_SOURCE_DIR}/cmake/WebSite.cmake"
                             "${site}/manifest.webmanifest" ${icon_paths}
                     COMMENT "Writing the service worker" VERBATIM)
  add_custom_target(kestrony_site ALL DEPENDS "${site}/sw.js")

  # The same program for node, reading the host's files: the headless runs and their benchmark.
  add_executable(kestrony_node src/main.cpp)
  target_link_libraries(kestrony_node PRIVATE kestrony_game)
  target_link_options(kestrony_node PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1 ${KESTRONY_WEB_WASM_PASSES}
                      "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${KESTRONY_WEB_LIBRARY_FUNCS}")

  # Unit tests run under node with the host's files; localStorage is a stand-in there.
  if(TARGET kestrony_tests)
    set(fake_storage "${CMAKE_SOURCE_DIR}/tests/web/local-storage-stand-in.js")
    set_target_properties(kestrony_tests PROPERTIES LINK_DEPENDS "${fake_storage};${KESTRONY_WEB_LIBRARY_FUNCS}")
    target_link_options(kestrony_tests PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1
                        "--pre-js=${fake_storage}"
                        "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${KESTRONY_WEB_LIBRARY_FUNCS}")
  endif()
endfunction()
