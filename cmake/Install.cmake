# cmake --install <build> --prefix <P>: the game, its launcher entry and AppStream metadata
# (named by the application id), the icon in the hicolor theme's sizes and the man page.
# The icons are drawn at build time by kestrony_icons from the game's own art.
include(GNUInstallDirs)

set(KESTRONY_APP_ID "io.github.kestrony.Kestrony")
set(KESTRONY_ICON_SIZES 16 24 32 48 64 128 256 512)
set(icon_dir "${CMAKE_BINARY_DIR}/icons")
set(icon_files)
foreach(size ${KESTRONY_ICON_SIZES})
  list(APPEND icon_files "${icon_dir}/kestrony-${size}.png")
endforeach()
add_custom_command(OUTPUT ${icon_files}
                   COMMAND ${CMAKE_COMMAND} -E make_directory "${icon_dir}"
                   COMMAND kestrony_icons --out "${icon_dir}" ${KESTRONY_ICON_SIZES}
                   DEPENDS kestrony_icons
                   COMMENT "Drawing the application icon")
add_custom_target(kestrony_desktop_icons ALL DEPENDS ${icon_files})

set(dist "${CMAKE_SOURCE_DIR}/dist")
install(TARGETS kestrony RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# The game-services server, when it is built; it needs nothing at run time but its libraries.
if(TARGET kestrony-server)
  install(TARGETS kestrony-server RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()
install(FILES "${dist}/${KESTRONY_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${dist}/${KESTRONY_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
foreach(size ${KESTRONY_ICON_SIZES})
  install(FILES "${icon_dir}/kestrony-${size}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
          RENAME "${KESTRONY_APP_ID}.png")
endforeach()
install(FILES "${dist}/kestrony.6" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")

# The game's font ships with it (the SIL Open Font License allows this, with the licence beside
# it): a copy in fonts/ beside the program in the build tree and in share/kestrony/fonts/ once
# installed, where the game looks before the system's fonts.
find_file(KESTRONY_SHIPPED_FONT NAMES Comfortaa-Bold.ttf DejaVuSans-Bold.ttf
          PATHS /usr/share/fonts/truetype/comfortaa /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH)
if(KESTRONY_SHIPPED_FONT)
  get_filename_component(font_name "${KESTRONY_SHIPPED_FONT}" NAME)
  if(font_name STREQUAL "Comfortaa-Bold.ttf")
    set(font_licence /usr/share/doc/fonts-comfortaa/copyright)
  else()
    set(font_licence /usr/share/doc/fonts-dejavu-core/copyright)
  endif()
  set(font_copy "${CMAKE_BINARY_DIR}/fonts/${font_name}")
  add_custom_command(OUTPUT "${font_copy}"
                     COMMAND ${CMAKE_COMMAND} -E copy "${KESTRONY_SHIPPED_FONT}" "${font_copy}"
                     DEPENDS "${KESTRONY_SHIPPED_FONT}" COMMENT "Copying the game's font")
  add_custom_target(kestrony_font ALL DEPENDS "${font_copy}")
  install(FILES "${KESTRONY_SHIPPED_FONT}" DESTINATION "${CMAKE_INSTALL_DATADIR}/kestrony/fonts")
  if(EXISTS "${font_licence}")
    install(FILES "${font_licence}" DESTINATION "${CMAKE_INSTALL_DATADIR}/kestrony/fonts"
            RENAME "${font_name}.copyright")
  endif()
else()
  message(WARNING "no Comfortaa or DejaVu Sans Bold font found: the install ships none")
endif()

if(KESTRONY_TESTS)
  # The install itself, into a scratch prefix, and the files' own validators when present.
  find_program(APPSTREAMCLI appstreamcli)
  set(tree_check)
  if(APPSTREAMCLI)
    set(tree_check "-DAPPSTREAMCLI=${APPSTREAMCLI}")
  endif()
  if(TARGET kestrony-server)
    list(APPEND tree_check -DSERVER=ON)
  endif()
  add_test(NAME install.layout
           COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DPREFIX=${CMAKE_BINARY_DIR}/install-check
                   -DAPP_ID=${KESTRONY_APP_ID} "-DSIZES=${KESTRONY_ICON_SIZES}" ${tree_check}
                   -P "${CMAKE_SOURCE_DIR}/cmake/CheckInstall.cmake")
  if(APPSTREAMCLI)
    add_test(NAME install.metainfo_validates
             COMMAND ${APPSTREAMCLI} validate --no-net "${dist}/${KESTRONY_APP_ID}.metainfo.xml")
  endif()
  find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
  if(DESKTOP_FILE_VALIDATE)
    add_test(NAME install.desktop_file_validates
             COMMAND ${DESKTOP_FILE_VALIDATE} "${dist}/${KESTRONY_APP_ID}.desktop")
  endif()
  # The web page's last build step is a CMake script, tested here on any host.
  add_test(NAME web.site_script
           COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DSCRATCH=${CMAKE_BINARY_DIR}/web-site-check
                   -P "${CMAKE_SOURCE_DIR}/cmake/CheckWebSite.cmake")
  find_program(GROFF groff)
  if(GROFF)
    # groff's warnings (-ww) on the man page are failures.
    add_test(NAME install.man_page_renders
             COMMAND ${CMAKE_COMMAND} -DGROFF=${GROFF} -DPAGE=${dist}/kestrony.6
                     -P "${CMAKE_SOURCE_DIR}/cmake/CheckManPage.cmake")
  endif()
endif()
