#!/usr/bin/env bash
# Builds SDL2, Bullet and SQLite for WebAssembly with emcc from their Debian source packages into
# $deps/prefix. Each library is built once: a stamp file per library makes reruns quick.
set -euo pipefail
deps="$1"
jobs="${COASTER_JOBS:-6}"
# Debian's emcc runs its JavaScript tools on node with the Debian node modules (acorn).
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
src="$deps/src"
prefix="$deps/prefix"
mkdir -p "$src" "$prefix/lib" "$prefix/include"
# Every object shares the threads' memory model with the game.
flags="-O2 -pthread"
# Three builds run at once; together they keep to the job budget.
jobs=$(( (jobs + 2) / 3 ))

fetch() {  # source package name, orig tarball glob
  local pkg="$1" pattern="$2"
  if ! compgen -G "$src/$pattern" >/dev/null; then
    (cd "$src" && apt-get source --download-only "$pkg" >/dev/null 2>&1) || {
      echo "web: apt-get source $pkg failed (is a deb-src entry configured?)" >&2
      exit 1
    }
  fi
  compgen -G "$src/$pattern" | head -n1
}

unpack() {  # tarball, directory it holds
  local tarball="$1" dir="$2"
  [ -d "$src/$dir" ] || tar -xf "$tarball" -C "$src"
}

build_sdl2() {
  [ ! -f "$deps/sdl2.stamp" ] || return 0
  echo "web: building SDL2 for the browser"
  unpack "$(fetch libsdl2 'libsdl2_*.orig.tar.gz')" SDL2-2.26.5
  emcmake cmake -S "$src/SDL2-2.26.5" -B "$deps/build-sdl2" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS="$flags" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=ON -DSDL_THREADS=ON >/dev/null
  cmake --build "$deps/build-sdl2" -j "$jobs" >/dev/null
  cmake --install "$deps/build-sdl2" >/dev/null
  touch "$deps/sdl2.stamp"
}

build_bullet() {
  [ ! -f "$deps/bullet.stamp" ] || return 0
  echo "web: building Bullet for the browser"
  unpack "$(fetch bullet 'bullet_*.orig.tar.xz')" bullet3-3.24
  emcmake cmake -S "$src/bullet3-3.24" -B "$deps/build-bullet" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_PYBULLET=OFF -DUSE_GLUT=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF >/dev/null
  cmake --build "$deps/build-bullet" -j "$jobs" --target BulletDynamics BulletCollision LinearMath >/dev/null
  mkdir -p "$prefix/include/bullet"
  (cd "$src/bullet3-3.24/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
  find "$deps/build-bullet" -name 'lib*.a' -exec cp {} "$prefix/lib/" \;
  touch "$deps/bullet.stamp"
}

build_sqlite() {
  [ ! -f "$deps/sqlite.stamp" ] || return 0
  echo "web: building SQLite for the browser"
  unpack "$(fetch sqlite3 'sqlite3_*.orig.tar.xz')" sqlite3-3.40.1
  # The single-file amalgamation is generated with the host's tools, then compiled with emcc.
  if [ ! -f "$deps/build-sqlite/sqlite3.c" ]; then
    mkdir -p "$deps/build-sqlite"
    (cd "$deps/build-sqlite" && "$src/sqlite3-3.40.1/configure" >/dev/null && make -j "$jobs" sqlite3.c >/dev/null)
  fi
  # Exclusive locking: a page is one process, and WAL then keeps its index in memory instead of the
  # shared-memory file the browser's file system cannot map.
  emcc $flags -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=1 -DSQLITE_DEFAULT_LOCKING_MODE=1 \
    -c "$deps/build-sqlite/sqlite3.c" -o "$deps/build-sqlite/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$deps/build-sqlite/sqlite3.o"
  cp "$deps/build-sqlite/sqlite3.h" "$prefix/include/"
  touch "$deps/sqlite.stamp"
}

# Fetched one after another (apt's lists are shared), built side by side: most of SDL's time goes to
# its configure checks, each a small link, which leave cores free for the others.
fetch libsdl2 'libsdl2_*.orig.tar.gz' >/dev/null
fetch bullet 'bullet_*.orig.tar.xz' >/dev/null
fetch sqlite3 'sqlite3_*.orig.tar.xz' >/dev/null
pids=()
for lib in ${COASTER_WEB_DEPS_ONLY:-sdl2 bullet sqlite}; do
  (set -e; "build_$lib") > "$deps/$lib.log" 2>&1 &
  pids+=("$!:$lib")
done
failed=0
for entry in "${pids[@]}"; do
  if ! wait "${entry%%:*}"; then
    echo "web: building ${entry#*:} failed; its log, $deps/${entry#*:}.log, ends:" >&2
    tail -n 30 "$deps/${entry#*:}.log" >&2
    failed=1
  fi
done
exit "$failed"
