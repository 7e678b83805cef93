# CMake toolchain of the WebAssembly build: emscripten's own (Debian's emscripten 3.1.6: clang 14,
# libc++ 13), finding the libraries that scripts/install-web-deps built into build/web-deps/prefix the
# way the native build finds Debian's: find_package(glm), find_package(nlohmann_json), pkg_check_modules
# of sdl2, bullet, imgui, stb and openal, and Recast, Detour and DetourCrowd by their plain names, with
# <recastnavigation/...> and the other headers on the include path. Nothing of /usr/include is on it:
# the header-only libraries come through the prefix's symlinks.
#
#   cmake --preset web            (CMakePresets.json), or
#   cmake -S . -B build/web -DCMAKE_TOOLCHAIN_FILE=scripts/web/toolchain.cmake
#
# Plain cmake is enough (no emcmake): the link step gets NODE_PATH through the linker launcher below.

# Where scripts/install-web-deps built them: build/web-deps, or $HEX_WEB_DEPS as for the script.
if(DEFINED ENV{HEX_WEB_DEPS} AND NOT "$ENV{HEX_WEB_DEPS}" STREQUAL "")
  set(hex_web_deps_default "$ENV{HEX_WEB_DEPS}")
else()
  set(hex_web_deps_default "${CMAKE_CURRENT_LIST_DIR}/../../build/web-deps")
endif()
set(HEX_WEB_DEPS "${hex_web_deps_default}" CACHE PATH "Where scripts/install-web-deps built the libraries for the browser")
get_filename_component(HEX_WEB_PREFIX "${HEX_WEB_DEPS}/prefix" ABSOLUTE)
if(NOT EXISTS "${HEX_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No libraries for the browser in ${HEX_WEB_PREFIX}: run scripts/install-web-deps")
endif()

find_program(HEX_EMCC emcc)
if(NOT HEX_EMCC)
  message(FATAL_ERROR "emcc not found: run scripts/install-web-deps")
endif()
get_filename_component(HEX_EMCC "${HEX_EMCC}" REALPATH)
get_filename_component(HEX_EMSCRIPTEN_ROOT "${HEX_EMCC}" DIRECTORY)
include("${HEX_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")

# Libraries and CMake packages: the prefix first, then emscripten's sysroot (a path inside a root is
# searched as it is, so pkg-config's -L folders are found too).
list(PREPEND CMAKE_FIND_ROOT_PATH "${HEX_WEB_PREFIX}")
# SDL2's own CMake package, not emscripten's stub of it (which would fetch SDL2 from the internet).
set(SDL2_DIR "${HEX_WEB_PREFIX}/lib/cmake/SDL2" CACHE PATH "SDL2 built for the browser")
# pkg-config reads only the prefix's files: sdl2.pc, bullet.pc, imgui.pc, stb.pc, openal.pc. A caller's
# PKG_CONFIG_LIBDIR that starts with the prefix's folder is kept, with the folders it adds after it
# (scripts/web/survey's stand-ins); this file is read again for each try_compile, so it may not simply
# be set after it.
string(FIND "$ENV{PKG_CONFIG_LIBDIR}:" "${HEX_WEB_PREFIX}/lib/pkgconfig:" at)
if(NOT at EQUAL 0)
  set(ENV{PKG_CONFIG_LIBDIR} "${HEX_WEB_PREFIX}/lib/pkgconfig")
endif()
set(ENV{PKG_CONFIG_PATH} "")

# The prefix plays /usr's part: its headers and libraries are found without naming them.
set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES "${HEX_WEB_PREFIX}/include")
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES "${HEX_WEB_PREFIX}/include")

# One exceptions model for the whole program, as the libraries were built: the game's loaders throw and
# catch, which emscripten's default build cannot.
set(CMAKE_C_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions -L${HEX_WEB_PREFIX}/lib")

# Debian's emscripten finds acorn (its JavaScript optimiser, run at links from -O1 on) only through
# NODE_PATH.
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
