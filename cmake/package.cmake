# Installing the game (GNU directories, the program in the games folder) and packing it as a
# Debian package with CPack: `./dev package` builds it with Debian's hardening flags and checks
# the result with lintian, desktop-file-validate and appstreamcli.
if(NOT TARGET brassvale)
  return()
endif()
include(GNUInstallDirs)

# The window's icon, in the program itself (read by src/platform/desktop_identity.cpp).
target_sources(brassvale PRIVATE ${PROJECT_SOURCE_DIR}/art/icon/icon.qrc)

# The day the version in the project() line was released, for the metainfo, the manual page and
# the Debian changelog.
set(BRASSVALE_RELEASE_DATE "2026-12-30")
set(BRASSVALE_MAINTAINER "The Brassvale developers <developers@brassvale.org>")
set(BRASSVALE_INSTALL_GAMESDIR "games" CACHE STRING
    "Folder of the program, relative to the install prefix (Debian's games binary folder)")
cmake_path(ABSOLUTE_PATH BRASSVALE_INSTALL_GAMESDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
           OUTPUT_VARIABLE BRASSVALE_INSTALL_FULL_GAMESDIR)
execute_process(COMMAND date -u -R -d "${BRASSVALE_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE BRASSVALE_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)

set(pkg_src ${PROJECT_SOURCE_DIR}/packaging)
set(pkg_out ${PROJECT_BINARY_DIR}/packaging)
configure_file(${pkg_src}/${BRASSVALE_APP_ID}.desktop.in ${pkg_out}/${BRASSVALE_APP_ID}.desktop
               @ONLY)
configure_file(${pkg_src}/${BRASSVALE_APP_ID}.metainfo.xml.in
               ${pkg_out}/${BRASSVALE_APP_ID}.metainfo.xml @ONLY)
configure_file(${pkg_src}/brassvale.6.in ${pkg_out}/brassvale.6 @ONLY)
configure_file(${pkg_src}/changelog.in ${pkg_out}/changelog @ONLY)

# Debian wants the manual page and the changelog compressed, without a time stamp or name in the
# gzip header, so that the same sources give the same package.
foreach(doc brassvale.6 changelog)
  add_custom_command(OUTPUT ${pkg_out}/${doc}.gz
                     COMMAND gzip -9n -c ${pkg_out}/${doc} > ${pkg_out}/${doc}.gz
                     DEPENDS ${pkg_out}/${doc} VERBATIM)
endforeach()
add_custom_target(brassvale_docs ALL DEPENDS ${pkg_out}/brassvale.6.gz ${pkg_out}/changelog.gz)

install(TARGETS brassvale RUNTIME DESTINATION ${BRASSVALE_INSTALL_GAMESDIR})
install(FILES ${pkg_out}/${BRASSVALE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pkg_out}/${BRASSVALE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${PROJECT_SOURCE_DIR}/art/icon/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${BRASSVALE_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/art/icon/${BRASSVALE_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${pkg_out}/brassvale.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${pkg_out}/changelog.gz ${pkg_src}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brassvale)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${BRASSVALE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle game about a dwarven forge")
set(CPACK_PACKAGE_DESCRIPTION
    "Tap the anvil in rhythm with the closing ring to strike gold, spend it on\n"
    "buildings that earn and dig ore, smelt ingots, deliver guild contracts, finish\n"
    "quests, send crews on real-time expeditions and delve deeper for runestones.\n"
    "The game runs offline, keeps one save file and pays for the time it was closed.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/strip_for_package.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The sound library is opened by name when the sound starts, so no linked library names it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libopenal1")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
