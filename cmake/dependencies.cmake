# Every third-party library comes from a Debian package (scripts/packages.txt). Only src/platform/,
# src/scripting/ (Lua), tools/ and tests/ may use these targets; scripts/check_layers enforces it.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
# The OpenGL back end keeps a driver's X error from ending the process while it makes its context.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(FAUDIO REQUIRED IMPORTED_TARGET FAudio)
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.1)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(OGG REQUIRED IMPORTED_TARGET ogg)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbis)
pkg_check_modules(THEORA REQUIRED IMPORTED_TARGET theoradec)
# The encoders: the data builder writes videos, and the video tests make their own.
pkg_check_modules(OGG_ENCODERS REQUIRED IMPORTED_TARGET theoraenc vorbisenc)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
# The launcher's dialogs only (src/platform/dialogs/).
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
