#!/usr/bin/env bash
# Builds the libraries the game needs for the browser, from Debian's own source packages, with
# Debian's emscripten, into build/web/prefix. Everything is cached in build/web: the sources are
# fetched once (apt-get source, through a private apt configuration, so the machine's own apt
# sources are left as they are), and a library is rebuilt only when its stamp is missing.
#
# Workarounds for Debian's emscripten 3.1.6 (each one is needed on a stock Debian 12):
# - its JavaScript optimiser needs the acorn parser: Debian's node-acorn, found through
#   NODE_PATH=/usr/share/nodejs (the machine's node may be another build that does not look there);
# - autoconf's "can we run what we built" check runs a.out.js under node, whose built-in fetch
#   cannot load a wasm file by path: the autoconf libraries (SQLite, FriBidi) are configured
#   natively to generate their headers and amalgamation, then compiled with emcc directly;
# - zlib's Debian source drops the Windows resource file its CMake names: built with ./configure;
# - Dear ImGui has no build of its own in Debian's source (Debian adds a Makefile for the host):
#   the core and the SDL2 and OpenGL 3 back ends are compiled here into one archive.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
web="$here/build/web"
src="$web/sources"
prefix="$web/prefix"
mkdir -p "$src" "$prefix/lib/pkgconfig" "$prefix/include" "$web/stamps"
export NODE_PATH=/usr/share/nodejs
# Every object is built for threads: the game runs its worker threads (the network, the store's
# checkpointer, the navigation tiles) on a pre-sized pool of web workers.
flags="-O2 -pthread"
export CFLAGS="$flags" CXXFLAGS="$flags"
jobs=$(nproc)

packages=(libsdl2 sqlite3 box2d recastnavigation imgui harfbuzz freetype fribidi libsndfile zlib)

fetch_sources() {
  [ -f "$src/.fetched" ] && return
  # Everything built already (a cache copied in): nothing to fetch.
  local all=1
  for lib in zlib headers box2d recast sdl2 freetype harfbuzz sndfile sqlite3 fribidi imgui; do stamp "$lib" || all=0; done
  [ "$all" = 1 ] && return
  local apt="$web/apt"
  mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/cache"
  for suite in "debian bookworm bookworm-updates" "debian-security bookworm-security"; do
    set -- $suite
    local path=$1; shift
    printf 'Types: deb-src\nURIs: http://deb.debian.org/%s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\n' \
      "$path" "$*"
  done >"$apt/parts/sources.sources"
  local opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt/parts"
              -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o APT::Sandbox::User=root)
  echo "web: fetching the libraries' Debian source packages" >&2
  apt-get "${opts[@]}" update >/dev/null
  (cd "$src" && apt-get "${opts[@]}" source --download-only "${packages[@]}" >/dev/null 2>&1)
  (cd "$src" && for d in *.dsc; do dpkg-source --no-check -x "$d" >/dev/null; done)
  touch "$src/.fetched"
}

dir_of() { local d; d=$(ls -d "$src/$1"-[0-9]*/ | head -1); echo "${d%/}"; }

stamp() { [ -f "$web/stamps/$1" ]; }
done_() { touch "$web/stamps/$1"; echo "web: built $1" >&2; }

cmake_lib() {
  local name=$1 package=$2; shift 2
  stamp "$name" && return
  local dir; dir=$(dir_of "$package")
  emcmake cmake -G Ninja -S "$dir" -B "$web/libbuild/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$web/libbuild-$name.log" 2>&1
  cmake --build "$web/libbuild/$name" >>"$web/libbuild-$name.log" 2>&1
  cmake --install "$web/libbuild/$name" >>"$web/libbuild-$name.log" 2>&1
  done_ "$name"
}

pc() {  # name version libs cflags
  printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\n\nName: %s\nDescription: %s\nVersion: %s\nLibs: -L${libdir} %s\nCflags: %s\n' \
    "$prefix" "$1" "$1" "$2" "$3" "$4" >"$prefix/lib/pkgconfig/$1.pc"
}

zlib() {
  stamp zlib && return
  local d; d=$(dir_of zlib)
  (cd "$d" && emconfigure ./configure --static --prefix="$prefix" >/dev/null && emmake make -j"$jobs" libz.a >/dev/null &&
   emmake make install >/dev/null)
  done_ zlib
}

sqlite() {
  stamp sqlite3 && return
  local d; d=$(dir_of sqlite3)
  mkdir -p "$d/native"
  (cd "$d/native" && ../configure --disable-tcl >/dev/null && make sqlite3.c >/dev/null)
  # One page holds the data folder (the page takes a lock for it), so the store's log keeps its
  # index in memory (exclusive locking) rather than in a shared-memory file the browser has not got.
  emcc $flags -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_LOCKING_MODE=1 -c "$d/native/sqlite3.c" -o "$d/native/sqlite3.wasm.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$d/native/sqlite3.wasm.o"
  cp "$d/native/sqlite3.h" "$d/src/sqlite3ext.h" "$prefix/include/"
  pc sqlite3 3.40.1 -lsqlite3 "-I\${includedir}"
  done_ sqlite3
}

fribidi() {
  stamp fribidi && return
  local d; d=$(dir_of fribidi)
  (cd "$d" && ./configure --disable-shared --enable-static --disable-docs >/dev/null && make -C gen.tab >/dev/null &&
   make -C lib >/dev/null)
  mkdir -p "$d/wasm" "$prefix/include/fribidi"
  for f in "$d"/lib/*.c; do emcc $flags -DHAVE_CONFIG_H -I"$d" -I"$d/lib" -Wno-enum-conversion -c "$f" -o "$d/wasm/$(basename "$f" .c).o"; done
  emar rcs "$prefix/lib/libfribidi.a" "$d"/wasm/*.o
  cp "$d"/lib/fribidi*.h "$prefix/include/fribidi/"
  pc fribidi 1.0.8 -lfribidi "-I\${includedir}/fribidi -DFRIBIDI_LIB_STATIC"
  done_ fribidi
}

imgui() {
  stamp imgui && return
  local d; d=$(dir_of imgui)
  mkdir -p "$d/wasm" "$prefix/include/imgui/backends"
  for f in imgui imgui_draw imgui_tables imgui_widgets imgui_demo backends/imgui_impl_sdl backends/imgui_impl_opengl3; do
    # The OpenGL 3 back end draws with OpenGL ES 3.0 (WebGL 2) and loads no GL library of its own.
    em++ $flags -DIMGUI_IMPL_OPENGL_ES3 -I"$d" -I"$prefix/include/SDL2" -c "$d/$f.cpp" -o "$d/wasm/$(basename "$f").o"
  done
  emar rcs "$prefix/lib/libimgui.a" "$d"/wasm/*.o
  cp "$d"/*.h "$prefix/include/imgui/"
  cp "$d"/backends/imgui_impl_sdl.h "$d"/backends/imgui_impl_opengl3*.h "$prefix/include/imgui/backends/"
  pc imgui 1.86 -limgui "-I\${includedir}/imgui"
  done_ imgui
}

headers() {  # header-only libraries, from the Debian packages the desktop build uses
  stamp headers && return
  cp -r /usr/include/nlohmann /usr/include/glm /usr/include/tweeny "$prefix/include/"
  done_ headers
}

fetch_sources
zlib
headers
cmake_lib box2d box2d -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_UNIT_TESTS=OFF
cmake_lib recast recastnavigation -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
  -DRECASTNAVIGATION_EXAMPLES=OFF
cmake_lib sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=ON
cmake_lib freetype freetype -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix"
cmake_lib harfbuzz harfbuzz -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF \
  -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF
cmake_lib sndfile libsndfile -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF \
  -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF -DENABLE_CPACK=OFF
sqlite
fribidi
imgui
echo "web: libraries ready in $prefix" >&2
