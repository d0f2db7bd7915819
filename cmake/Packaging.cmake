# `cmake --build BUILD --target package` makes the Debian package of everything
# `cmake --install` installs, with the libraries it needs found by dpkg-shlibdeps.
include(GNUInstallDirs)

set(TESSALOON_PACKAGE_MAINTAINER "The Tessaloon Tile Editor developers <developers@tessaloon.org>"
  CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessaloon-tile-editor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TESSALOON_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the map tilesets of the SNES game Tessaloon")
# The long description, below the summary; CPack indents it as the control file wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Open an image of the game, repaint its 8x8 tiles, rebuild the 4x4
arrangements its maps are made of, recolour the palettes, retype each
arrangement's property bytes and save an image the game still runs.

The command-line companion tessaloon-tiles compresses and expands the
game's streams, inspects and re-saves images, and takes tile sheets,
palettes and arrangements out to PNG, palette and JSON files and back,
for scripts and version control.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

# What Debian asks of every package: its copyright and its changelog, compressed.
set(package_doc ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
execute_process(COMMAND date --utc --rfc-email --date ${TESSALOON_RELEASE_DATE}
  OUTPUT_VARIABLE TESSALOON_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9n --keep --force ${CMAKE_BINARY_DIR}/packaging/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(tessaloon_package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DESTINATION ${package_doc})

include(CPack)
