#!/bin/sh
# build-deps.sh WORK JOBS
# The libraries the Windows programs link, built as static libraries for
# 64-bit Windows from Debian's own source packages (fetch-source.sh) into
# WORK/prefix: zlib and libpng (the scripted runner's shots, the data tool's
# icons) and SDL2 with only what the game uses (video, events, audio,
# threads, timers). Each is built once; remove WORK to build them again.
set -eu
work=$(realpath -m "$1")
jobs=${2:-2}
here=$(dirname "$(realpath "$0")")
prefix=$work/prefix
mingw=x86_64-w64-mingw32
mkdir -p "$prefix/include" "$prefix/lib"
if [ ! -f "$work/fetched" ]; then
    rm -rf "$work/src"
    sh "$here/fetch-source.sh" "$work" zlib libpng1.6 libsdl2
    touch "$work/fetched"
    began=$(date +%s)
fi
# Each library's build time, said when it is done.
began=$(date +%s)
done_in() { echo "$1 built for Windows in $(($(date +%s) - began)) s"; began=$(date +%s); }
source_of() { find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -n 1; }
toolchain="-DCMAKE_TOOLCHAIN_FILE=$here/mingw-w64.cmake -DCMAKE_FIND_ROOT_PATH=$prefix -DCMAKE_BUILD_TYPE=Release"

if [ ! -f "$work/zlib.done" ]; then
    src=$(source_of zlib)
    rm -rf "$work/zlib" && cp -r "$src" "$work/zlib"
    (cd "$work/zlib" && CHOST=$mingw CC=$mingw-gcc-posix AR=$mingw-ar RANLIB=$mingw-ranlib CFLAGS=-O2 \
        ./configure --static >"$work/zlib.log" && make libz.a -j "$jobs" >>"$work/zlib.log")
    cp "$work/zlib/zlib.h" "$work/zlib/zconf.h" "$prefix/include/"
    cp "$work/zlib/libz.a" "$prefix/lib/"
    touch "$work/zlib.done"
    done_in zlib
fi

if [ ! -f "$work/libpng.done" ]; then
    src=$(source_of libpng1.6)
    rm -rf "$work/libpng"
    # shellcheck disable=SC2086
    cmake -S "$src" -B "$work/libpng" $toolchain -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_TOOLS=OFF \
        -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" >"$work/libpng.log"
    cmake --build "$work/libpng" -j "$jobs" >>"$work/libpng.log"
    cmake --install "$work/libpng" >>"$work/libpng.log"
    touch "$work/libpng.done"
    done_in libpng
fi

if [ ! -f "$work/sdl2.done" ]; then
    src=$(source_of libsdl2)
    rm -rf "$work/sdl2"
    # The window draws through the window's surface (no renderer, no GL),
    # reads the keyboard and plays through the Windows audio (WASAPI, or
    # DirectSound); no joystick, haptic, sensor, power or locale.
    # shellcheck disable=SC2086
    cmake -S "$src" -B "$work/sdl2" $toolchain -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON -DSDL2_DISABLE_UNINSTALL=ON \
        -DSDL_CCACHE=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF \
        -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_RENDER=OFF -DSDL_OPENGL=OFF \
        -DSDL_OPENGLES=OFF -DSDL_VULKAN=OFF -DSDL_XINPUT=OFF -DSDL_DISKAUDIO=OFF \
        -DSDL_RENDER_D3D=OFF >"$work/sdl2.log"
    cmake --build "$work/sdl2" -j "$jobs" >>"$work/sdl2.log"
    cmake --install "$work/sdl2" >>"$work/sdl2.log"
    touch "$work/sdl2.done"
    done_in SDL2
fi
