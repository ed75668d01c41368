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
# Link-time optimisation of the game's code as one: smaller and faster together with the folders
# compiled for size below (bench/web-vs-native.sh; numbers in the README).
option(KESTRONY_WEB_LTO "Link-time optimisation of the web Release build" ON)
set(web_release_flags "${KESTRONY_WEB_OPTIMIZE}")
if(KESTRONY_WEB_LTO)
  string(APPEND web_release_flags " -flto")
endif()
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  set(CMAKE_C_FLAGS_RELEASE "${web_release_flags} -DNDEBUG")
  set(CMAKE_CXX_FLAGS_RELEASE "${web_release_flags} -DNDEBUG")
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

# Exceptions are WebAssembly's own (browsers since 2021-22: Chrome 95, Firefox 100, Safari 15.2;
# node 17): JavaScript's, the alternative, wraps every call that may throw past a destructor in
# a trip through JavaScript, which costs a sixth of the simulation's time and a tenth of the
# code. scripts/build-web.sh builds the libraries with the same flag (the two cannot be mixed).
set(KESTRONY_WEB_EXCEPTIONS "-fwasm-exceptions" CACHE STRING "Exception handling of the web build (the libraries' too)")
# libc++ 13 keeps coroutines in <experimental/coroutine> (engine/core/Routine.h picks it) and
# warns that they move to <coroutine> in the next release.
target_compile_options(kestrony_options INTERFACE -sUSE_SDL=0 ${KESTRONY_WEB_EXCEPTIONS} -Wno-deprecated-experimental-coroutine)
target_link_options(kestrony_options INTERFACE -sUSE_SDL=0 ${KESTRONY_WEB_EXCEPTIONS} -sALLOW_MEMORY_GROWTH=1)

# SDL2's audio code calls these JavaScript helpers from inline JavaScript, which the linker
# cannot see; they must be kept explicitly.
set(KESTRONY_WEB_LIBRARY_FUNCS "${CMAKE_BINARY_DIR}/web-library-funcs.json")
file(WRITE "${KESTRONY_WEB_LIBRARY_FUNCS}" "[\"$autoResumeAudioContext\",\"$dynCall\"]\n")

# The font the game finds at run time, packed into the page's data at the same path.
find_file(KESTRONY_WEB_FONT NAMES Comfortaa-Bold.ttf DejaVuSans-Bold.ttf
          PATHS /usr/share/fonts/truetype/comfortaa /usr/share/fonts/truetype/dejavu
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)

# Code that runs at start or on a tap (the content's descriptions, menus, dialogs, the record,
# the services) is compiled for size: it is half of the game's own code, and well under a tenth
# of the simulation's time (a profile of a headless bot session under node).
set(KESTRONY_WEB_COLD_DIRS
    "src/content;src/dialogs;src/screens;src/services;src/data;src/shop;src/app;src/replay;src/report;src/audio;src/engine/store;src/engine/replay"
    CACHE STRING "Source folders of the web Release build compiled for size")
set(KESTRONY_WEB_COLD_OPTIMIZE "-Oz" CACHE STRING "Optimisation flags of those folders")

# The page's SDL2 (scripts/build-web.sh builds it): without the software renderer, the surface
# blitters and YUV, which a page drawing through WebGL never calls (a quarter of the page's
# WebAssembly). The node programs, which draw offscreen in software, keep the whole library.
set(KESTRONY_WEB_PAGE_SDL "" CACHE FILEPATH "libSDL2.a of the page (empty: the whole library)")

# The page's copy of the font: every character, without what the text renderer never reads
# (cmake/WebFont.py, with Debian's python3-fonttools); the whole file when that is missing.
find_program(KESTRONY_WEB_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)

function(kestrony_web_targets)
  # The page's loop hands main() to the browser by throwing through it, leaving its objects in
  # place for the loop (engine/platform/WebMainLoop); WebAssembly's exceptions would run their
  # destructors on the way. main() catches nothing, so it is compiled without exceptions.
  set_source_files_properties("${CMAKE_SOURCE_DIR}/src/main.cpp" PROPERTIES COMPILE_OPTIONS -fno-exceptions)
  if(CMAKE_BUILD_TYPE STREQUAL "Release")
    foreach(dir ${KESTRONY_WEB_COLD_DIRS})
      file(GLOB_RECURSE cold CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
      set_source_files_properties(${cold} PROPERTIES COMPILE_OPTIONS "${KESTRONY_WEB_COLD_OPTIMIZE}")
    endforeach()
  endif()
  # The page: site/index.html (our shell), index.js, index.wasm, index.data, the manifest with
  # its icons and the service worker, for any static server.
  set(site "${CMAKE_BINARY_DIR}/site")
  set(shell "${CMAKE_SOURCE_DIR}/web/shell.html")
  set_target_properties(kestrony PROPERTIES OUTPUT_NAME index SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${site}"
                                            LINK_DEPENDS "${shell};${KESTRONY_WEB_LIBRARY_FUNCS}")
  target_link_options(kestrony PRIVATE
    "--shell-file=${shell}" -sMINIFY_HTML=0 -sENVIRONMENT=web ${KESTRONY_WEB_WASM_PASSES}
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${KESTRONY_WEB_LIBRARY_FUNCS}")
  if(KESTRONY_WEB_PAGE_SDL)
    # The engine's SDL2 is the page's library when the program linked is the page.
    get_target_property(engine_links kestrony_engine INTERFACE_LINK_LIBRARIES)
    list(TRANSFORM engine_links REPLACE "^SDL2::SDL2$"
         "$<IF:$<BOOL:$<TARGET_PROPERTY:KESTRONY_PAGE>>,${KESTRONY_WEB_PAGE_SDL},SDL2::SDL2>")
    set_target_properties(kestrony_engine PROPERTIES INTERFACE_LINK_LIBRARIES "${engine_links}")
    set_target_properties(kestrony PROPERTIES KESTRONY_PAGE ON)
    set_property(TARGET kestrony APPEND PROPERTY LINK_DEPENDS "${KESTRONY_WEB_PAGE_SDL}")
    target_include_directories(kestrony PRIVATE $<TARGET_PROPERTY:SDL2::SDL2-static,INTERFACE_INCLUDE_DIRECTORIES>)
    target_link_libraries(kestrony PRIVATE m)
  endif()
  if(KESTRONY_WEB_FONT)
    set(page_font "${KESTRONY_WEB_FONT}")
    execute_process(COMMAND "${KESTRONY_WEB_PYTHON}" -c "import fontTools" RESULT_VARIABLE no_fonttools
                    OUTPUT_QUIET ERROR_QUIET)
    if(KESTRONY_WEB_PYTHON AND NOT no_fonttools)
      get_filename_component(font_name "${KESTRONY_WEB_FONT}" NAME)
      set(page_font "${CMAKE_BINARY_DIR}/web-font/${font_name}")
      add_custom_command(OUTPUT "${page_font}"
                         COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/web-font"
                         COMMAND "${KESTRONY_WEB_PYTHON}" "${CMAKE_SOURCE_DIR}/cmake/WebFont.py" "${KESTRONY_WEB_FONT}" "${page_font}"
                         DEPENDS "${KESTRONY_WEB_FONT}" "${CMAKE_SOURCE_DIR}/cmake/WebFont.py"
                         COMMENT "Making the page's copy of the font" VERBATIM)
      add_custom_target(kestrony_page_font DEPENDS "${page_font}")
      add_dependencies(kestrony kestrony_page_font)
      set_property(TARGET kestrony APPEND PROPERTY LINK_DEPENDS "${page_font}")
    else()
      message(WARNING "python3 with fontTools (Debian's python3-fonttools) is missing: the page carries the whole font")
    endif()
    target_link_options(kestrony PRIVATE "--preload-file=${page_font}@${KESTRONY_WEB_FONT}")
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
