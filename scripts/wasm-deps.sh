#!/usr/bin/env bash
# Builds the libraries of the browser build from Debian's source packages with Debian's
# emscripten, into a cache: build/wasm-deps/prefix (headers and static libraries). Each package
# is fetched with `apt-get source` (deb-src lines come from scripts/setup.sh), unpacked with
# Debian's patches, built once and stamped with its version: a second run skips it.
#   scripts/wasm-deps.sh            (JOBS=N sets the build jobs, default 4)
# Nothing is downloaded from anywhere but Debian's archive; emscripten's own ports are not used.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD/build/wasm-deps
jobs=${JOBS:-4}
mkdir -p "$root/src" "$root/build" "$root/prefix/include" "$root/prefix/lib" "$root/logs"
prefix=$root/prefix

# fetch NAME: unpacks Debian's source package NAME into $root/src/NAME-VERSION, prints the folder.
fetch() {
  local name=$1 version dir
  version=$(apt-cache showsrc "$name" | sed -n 's/^Version: //p' | head -n 1)
  [ -n "$version" ] || { echo "wasm-deps: no source package $name (deb-src missing? run scripts/setup.sh)" >&2; exit 1; }
  dir=$root/src/$name-${version//[:~+]/_}
  if [ ! -d "$dir" ]; then
    local dl=$root/src/download-$name
    rm -rf "$dl" && mkdir -p "$dl"
    (cd "$dl" && apt-get source --download-only "$name=$version" >"$root/logs/$name-fetch.log" 2>&1) ||
      { tail -n 20 "$root/logs/$name-fetch.log" >&2; exit 1; }
    dpkg-source --no-check -x "$dl"/*.dsc "$dir" >>"$root/logs/$name-fetch.log" 2>&1 ||
      { tail -n 20 "$root/logs/$name-fetch.log" >&2; exit 1; }
    rm -rf "$dl"
  fi
  echo "$dir"
}

# done_already NAME DIR: true when DIR was built into the prefix before.
done_already() { [ -f "$root/stamps/$1" ] && [ "$(cat "$root/stamps/$1")" = "$2" ]; }
stamp() { mkdir -p "$root/stamps"; echo "$2" >"$root/stamps/$1"; }

# cmake_package NAME [TARGETS --] CMAKE-ARGS...: configures, builds and installs a CMake package.
cmake_package() {
  local name=$1; shift
  local src; src=$(fetch "$name")
  done_already "$name" "$src" && { echo "wasm-deps: $name cached"; return; }
  echo "wasm-deps: building $name"
  local out=$root/build/$name log=$root/logs/$name-build.log
  rm -rf "$out"
  local started=$SECONDS
  {
    emcmake cmake -S "$src" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
      -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" &&
      cmake --build "$out" -j"$jobs" && cmake --install "$out"
  } >"$log" 2>&1 || { tail -n 40 "$log" >&2; echo "wasm-deps: $name failed (log: $log)" >&2; exit 1; }
  stamp "$name" "$src"
  echo "wasm-deps: $name built in $((SECONDS - started)) s"
}

# header_package NAME FOLDER [INTO]: a header-only package; FOLDER of its source is copied into
# the prefix's include folder (or its INTO subfolder).
header_package() {
  local name=$1 sub=$2 into=${3:-}
  local src; src=$(fetch "$name")
  done_already "$name" "$src" && return
  mkdir -p "$prefix/include/$into"
  cp -r "$src/$sub"/. "$prefix/include/$into"
  stamp "$name" "$src"
}

started=$SECONDS
cmake_package libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
cmake_package freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_package libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_INSTALL=ON
cmake_package libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=OFF \
  -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_INSTALL=ON
cmake_package bullet -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
  -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DUSE_DOUBLE_PRECISION=OFF
cmake_package pugixml -DPUGIXML_BUILD_TESTS=OFF
cmake_package nlohmann-json3 -DJSON_BuildTests=OFF -DJSON_Install=ON
cmake_package cli11 -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF -DCLI11_BUILD_DOCS=OFF -DCLI11_INSTALL=ON
header_package glm glm glm
# glm's source installs no CMake package: a config naming its headers stands in for Debian's.
mkdir -p "$prefix/lib/cmake/glm"
cat >"$prefix/lib/cmake/glm/glmConfig.cmake" <<'CONFIG'
if(NOT TARGET glm::glm)
    add_library(glm::glm INTERFACE IMPORTED)
    set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_CURRENT_LIST_DIR}/../../../include")
endif()
CONFIG
# stb is headers with the implementations behind switches: the browser build compiles the
# image reader from them itself, so only the headers are needed here.
stb=$(fetch libstb)
if ! done_already libstb "$stb"; then
  mkdir -p "$prefix/include/stb" && cp "$stb"/stb_*.h "$prefix/include/stb/"
  stamp libstb "$stb"
fi
echo "wasm-deps: ready in $prefix ($((SECONDS - started)) s)"
