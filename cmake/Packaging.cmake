# The Debian package, made by CPack's DEB generator from the same install rules as
# `cmake --install`: `cmake --build --preset package --target cargo_truck_installed` and then
# `cpack --preset package` (scripts/package.sh does both and checks the package). Its
# dependencies are computed from the programs by dpkg-shlibdeps; the font the game opens by
# path is named here.
set(CARGO_PACKAGE_MAINTAINER "Cargo Truck developers <cargo-truck@users.noreply.example.org>" CACHE STRING
    "The Debian package's maintainer")
set(CARGO_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/cargo-truck)

# Debian wants a changelog and a copyright file beside every package, compressed without a
# time stamp so that two builds make the same file.
set(CARGO_CHANGELOG ${CMAKE_BINARY_DIR}/debian/changelog.gz)
add_custom_command(OUTPUT ${CARGO_CHANGELOG}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/debian
                   COMMAND ${CARGO_GZIP} -9nc ${PROJECT_SOURCE_DIR}/cmake/debian/changelog > ${CARGO_CHANGELOG}
                   DEPENDS ${PROJECT_SOURCE_DIR}/cmake/debian/changelog)
add_custom_target(cargo_truck_changelog ALL DEPENDS ${CARGO_CHANGELOG})
install(FILES ${CARGO_CHANGELOG} ${PROJECT_SOURCE_DIR}/cmake/debian/copyright DESTINATION ${CARGO_DOC_DIR})

# Everything the install rules take, for a build of the package alone (no tests, no benchmarks).
add_custom_target(cargo_truck_installed)
add_dependencies(cargo_truck_installed cargo-truck cargo-truck-headless cargo_truck_icon cargo_truck_manuals
                 cargo_cp_art cargo_truck_changelog)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cargo-truck)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${CARGO_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D cargo truck driving game")
# The long description: CPack puts the summary above it and indents its lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Walk to the truck, start it, pick a cargo and drive a hill or offroad route
through gates, water and landslides to the parking zone before the
countdown ends. Three of the five trucks pull a trailer that is coupled by
reversing onto it. Coins earned by deliveries buy trucks and trailers.

The game is played with the keyboard, the mouse, touch or a gamepad. The
package also holds a headless runner of the same game for scripts and tests.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${CARGO_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
