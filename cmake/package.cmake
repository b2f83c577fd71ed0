# `make package`: the Debian package skirmora_<version>_<arch>.deb of the installed files under /usr,
# its dependencies computed from the program's shared libraries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME skirmora)
set(CPACK_PACKAGE_VERSION ${SKIRMORA_VERSION})
set(CPACK_PACKAGE_VENDOR Quellmark)
set(CPACK_PACKAGE_CONTACT "Quellmark <games@quellmark.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two-player arcade duel of planes across a grid of blocks")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
# Stripped by the DEB generator itself once it has split the debug symbols out (below).
set(CPACK_STRIP_FILES OFF)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.quellmark.example/)
if(CMAKE_CROSSCOMPILING)
  # dpkg-shlibdeps finds libraries only through the machine's own dpkg database, which knows nothing of
  # a sysroot: a cross-built package names the same runtime packages as the native one, by hand.
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${SKIRMORA_DEB_ARCHITECTURE})
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libpng16-16 (>= 1.6.2-1), \
libenet7 (>= 1.3.17), libsdl2-2.0-0 (>= 2.0.16), libsdl2-mixer-2.0-0 (>= 2.6.0), libsdl2-ttf-2.0-0 (>= 2.0.18), libstdc++6 (>= 11), \
libvorbisfile3 (>= 1.1.2)")
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The program's debug symbols go into a skirmora-dbgsym package (.ddeb) beside it, found by build id.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
# The extended description; CPack puts the summary in front, indents it and turns empty lines into " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Skirmora is a two-player local arcade duel. Two pilots fly their planes up
and down the left and the right edge of the screen and fire across a grid of
destructible blocks, in nine arenas, some with drifting asteroids or
patrolling enemy craft.

A match is 3, 5, 7 or 9 timed rounds of 1 to 4 minutes; each round goes to
the pilot with more hits. Both pilots share one keyboard, or each uses a
gamepad.")
# After the staging install: Debian wants manual pages compressed (the plain install keeps them as
# they are), and the build's install manifest is again that of the last real install.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package_staged.cmake)
set(CPACK_SKIRMORA_INSTALL_MANIFEST ${SKIRMORA_INSTALL_MANIFEST})
include(CPack)
