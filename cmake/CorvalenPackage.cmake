# The Debian package: `cmake --build build --target package` writes corvalen_<version>_<arch>.deb into the
# build folder, with everything `cmake --install` puts below /usr. scripts/package-check.sh checks it.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/corvalen)
# Debian keeps documentation compressed, and the same bytes each build (-n: no name or time inside).
set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${changelog}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${changelog}
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
add_custom_target(package_changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/corvalen)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvalen)
set(CPACK_PACKAGE_VENDOR "Corvalen developers")
set(CPACK_PACKAGE_CONTACT "Corvalen developers <feedback@corvalen.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch converter from WAV, FLAC, AIFF, Ogg and Opus to MP3, and MP3 to WAV")
# Lines of the extended description stay within 80 columns on a terminal.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Corvalen converts batches of WAV, FLAC, AIFF, Ogg Vorbis and Opus files to"
    "MP3, and MP3 files back to WAV, in one window: collect files by picking"
    "them, by searching folders or by dropping them, choose bitrate, channel"
    "mode, quality and ID3 tags, and start. Tags and cover pictures travel with"
    "the sound. It ships mp3enc, the command-line encoder on libmp3lame,"
    "libmpg123, libsndfile and TagLib that the window runs once per file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://corvalen.org/)
# The libraries the programs really link, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (the buttons of its dialogs) in the languages the window speaks.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# The package of this build and its checks (lintian, AppStream, desktop file, the unpacked mp3enc); a few
# seconds once everything is built. A sanitizer build is no package anyone ships.
if(NOT CORVALEN_SANITIZE)
    add_test(NAME package_check COMMAND ${CMAKE_SOURCE_DIR}/scripts/package-check.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(package_check PROPERTIES LABELS package TIMEOUT 300)
endif()
