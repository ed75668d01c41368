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
install(FILES "${dist}/${KESTRONY_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${dist}/${KESTRONY_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
foreach(size ${KESTRONY_ICON_SIZES})
  install(FILES "${icon_dir}/kestrony-${size}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
          RENAME "${KESTRONY_APP_ID}.png")
endforeach()
install(FILES "${dist}/kestrony.6" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")

if(KESTRONY_TESTS)
  # The install itself, into a scratch prefix, and the files' own validators when present.
  find_program(APPSTREAMCLI appstreamcli)
  set(tree_check)
  if(APPSTREAMCLI)
    set(tree_check "-DAPPSTREAMCLI=${APPSTREAMCLI}")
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
