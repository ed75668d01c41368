# Installs the build into PREFIX and checks that every file a desktop expects is there:
#   cmake -DBUILD=<build> -DPREFIX=<scratch> -DAPP_ID=<id> -DSIZES="16;24;..." [-DAPPSTREAMCLI=<path>]
#         [-DSERVER=ON] -P CheckInstall.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}")
endif()
set(expected bin/kestrony share/applications/${APP_ID}.desktop share/metainfo/${APP_ID}.metainfo.xml
             share/man/man6/kestrony.6)
foreach(size ${SIZES})
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
# The shipped font, and the installed program drawing its text with it even when the
# system's font folders are not there to fall back on (the log names the font it loaded).
file(GLOB shipped_fonts "${PREFIX}/share/kestrony/fonts/*.ttf")
if(NOT shipped_fonts)
  message(FATAL_ERROR "missing after install: share/kestrony/fonts/*.ttf")
endif()
execute_process(COMMAND env -u KESTRONY_FONT "${PREFIX}/bin/kestrony" --screenshot "${PREFIX}/shot.png" --at 1 --width 90 --height 160
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "font: [^\n]*share/kestrony/fonts/")
  message(FATAL_ERROR "the installed game did not load its shipped font (exit ${rc}):\n${out}")
endif()
# The game-services server, when it was built, runs from the prefix: it starts on a database
# there and says where it listens (it serves until it is stopped, here by the timeout).
if(SERVER)
  list(APPEND expected bin/kestrony-server)
  execute_process(COMMAND "${PREFIX}/bin/kestrony-server" --help
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "usage: kestrony-server")
    message(FATAL_ERROR "the installed kestrony-server --help failed (exit ${rc}):\n${out}")
  endif()
  execute_process(COMMAND "${PREFIX}/bin/kestrony-server" --db "sqlite:${PREFIX}/server.db"
                          --listen 127.0.0.1:0
                  TIMEOUT 2 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT out MATCHES "listening on http://127.0.0.1:[0-9]+/ \\(sqlite, schema [0-9]+\\)")
    message(FATAL_ERROR "the installed kestrony-server did not start (${rc}):\n${out}")
  endif()
endif()
foreach(f ${expected})
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "missing after install: ${f}")
  endif()
endforeach()
# Each icon is a PNG of its folder's size (width and height in the IHDR chunk).
foreach(size ${SIZES})
  file(READ "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png" head LIMIT 24 HEX)
  string(SUBSTRING "${head}" 0 16 signature)
  string(SUBSTRING "${head}" 32 8 width_hex)
  string(SUBSTRING "${head}" 40 8 height_hex)
  math(EXPR width "0x${width_hex}")
  math(EXPR height "0x${height_hex}")
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width EQUAL size OR NOT height EQUAL size)
    message(FATAL_ERROR "icon ${size}x${size} is not a ${size}x${size} PNG (${width}x${height})")
  endif()
endforeach()
# The installed tree as software centres read it: metadata, its launcher entry and icon.
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate-tree --no-net "${PREFIX}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate-tree ${PREFIX} failed:\n${out}")
  endif()
endif()
file(REMOVE_RECURSE "${PREFIX}")
