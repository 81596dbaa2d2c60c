#!/usr/bin/env bash
# Installs the packages the project needs, builds the plug-ins and prints
# where they landed:
#   - the Linux VST2 shared library in <build-dir> (RelWithDebInfo),
#     <build-dir>/Orvanta_artefacts/RelWithDebInfo/VST/libOrvanta.so
#   - the Windows x86-64 DLL in <build-dir>-win64,
#     <build-dir>-win64/Orvanta_artefacts/Release/VST/Orvanta(x64).dll
#   - the Windows i386 DLL in <build-dir>-win32,
#     <build-dir>-win32/Orvanta_artefacts/Release/VST/Orvanta.dll
# The Windows DLLs are cross-built with mingw-w64 (cmake/toolchains/).
#
# Only the plug-ins are built. The build folders are configured with the
# tests and benchmarks all the same, so scripts/test.sh (which builds what it
# runs) and a developer's own builds of single targets use the same folders.
#
#   scripts/build.sh [build-dir]      (default: build)
#   ORVANTA_BUILD_PARTS="linux win64 win32"   the parts to build (default all)
#   ORVANTA_BUILD_ALL=1               every target of those build folders as
#                                     well: Linux the test executables,
#                                     benchmarks and the Linux smoke host,
#                                     x86-64 Windows its smoke host
#   ORVANTA_BUILD_JOBS=N              parallel jobs (default: the cores)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${1:-$here/build}"
parts="${ORVANTA_BUILD_PARTS:-linux win64 win32}"
jobs="${ORVANTA_BUILD_JOBS:-$(nproc)}"
targets=(--target Orvanta_VST)
[ "${ORVANTA_BUILD_ALL:-0}" = 1 ] && targets=()

"$here/scripts/install-deps.sh"

export CCACHE_BASEDIR="$here"
export CCACHE_NOHASHDIR=1

has_part() { [[ " $parts " == *" $1 "* ]]; }

built=()
if has_part linux; then
    cmake -S "$here" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build_dir" --parallel "$jobs" "${targets[@]}"
    so="$build_dir/Orvanta_artefacts/RelWithDebInfo/VST/libOrvanta.so"
    test -f "$so"
    built+=("$so")
fi

# windows <arch> <toolchain> <dll name> <configure the smoke host: ON/OFF>
windows() {
    local dir="$build_dir-$1"
    cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$here/cmake/toolchains/$2.cmake" \
        -DORVANTA_BUILD_TESTS="$4" -DORVANTA_BUILD_BENCH=OFF >/dev/null
    cmake --build "$dir" --parallel "$jobs" "${targets[@]}"
    local dll="$dir/Orvanta_artefacts/Release/VST/$3"
    test -f "$dll"
    built+=("$dll")
}
# Only the x86-64 DLL can run here (under Wine), so only it has the smoke host.
has_part win64 && windows win64 mingw-w64-x86_64 "Orvanta(x64).dll" ON
has_part win32 && windows win32 mingw-w64-i686 "Orvanta.dll" OFF

printf '%s\n' "${built[@]}"
