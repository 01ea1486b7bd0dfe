# Where the installed game goes, below the prefix. The defaults are GNU's (bin/, share/cargo-truck/);
# the Debian package puts its programs in games/ and its data in share/games/cargo-truck/, as
# Debian's games do (the package preset sets both). The programs find their data from their own place.
include(GNUInstallDirs)
set(CARGO_INSTALL_GAMEDATADIR "${CMAKE_INSTALL_DATADIR}/cargo-truck" CACHE STRING
    "Where the game's data is installed, below the prefix")
