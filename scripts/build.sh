#!/usr/bin/env bash
# Installs the packages the project needs, builds the plug-in and prints
# where it landed:
#   - the Linux VST2 shared library (and the tests) in <build-dir>
#     (RelWithDebInfo), <build-dir>/Orvanta_artefacts/RelWithDebInfo/VST/libOrvanta.so
#   - the Windows x86-64 DLL (and its smoke host) in <build-dir>-win64,
#     <build-dir>-win64/Orvanta_artefacts/Release/VST/Orvanta(x64).dll
#   - the Windows i386 DLL in <build-dir>-win32,
#     <build-dir>-win32/Orvanta_artefacts/Release/VST/Orvanta.dll
# The Windows DLLs are cross-built with mingw-w64 (cmake/toolchains/).
#
#   scripts/build.sh [build-dir]      (default: build)
#   ORVANTA_BUILD_PARTS="linux win64 win32"   the parts to build (default all)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${1:-$here/build}"
parts="${ORVANTA_BUILD_PARTS:-linux win64 win32}"
jobs="${ORVANTA_BUILD_JOBS:-$(nproc)}"

"$here/scripts/install-deps.sh"

export CCACHE_BASEDIR="$here"
export CCACHE_NOHASHDIR=1

has_part() { [[ " $parts " == *" $1 "* ]]; }

built=()
if has_part linux; then
    cmake -S "$here" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build_dir" --parallel "$jobs"
    so="$build_dir/Orvanta_artefacts/RelWithDebInfo/VST/libOrvanta.so"
    test -f "$so"
    built+=("$so")
fi

# windows <arch> <toolchain> <dll name> <build the smoke host: ON/OFF>
windows() {
    local dir="$build_dir-$1"
    cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$here/cmake/toolchains/$2.cmake" \
        -DORVANTA_BUILD_TESTS="$4" -DORVANTA_BUILD_BENCH=OFF >/dev/null
    cmake --build "$dir" --parallel "$jobs"
    local dll="$dir/Orvanta_artefacts/Release/VST/$3"
    test -f "$dll"
    built+=("$dll")
}
# Only the x86-64 DLL can run here (under Wine), so only it gets the smoke host.
has_part win64 && windows win64 mingw-w64-x86_64 "Orvanta(x64).dll" ON
has_part win32 && windows win32 mingw-w64-i686 "Orvanta.dll" OFF

printf '%s\n' "${built[@]}"
