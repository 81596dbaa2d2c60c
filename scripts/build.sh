#!/usr/bin/env bash
# Installs the packages the project needs, builds the plug-in (and the tests)
# and prints the path of the VST2 shared library.
#   scripts/build.sh [build-dir]      (default: build)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${1:-$here/build}"

"$here/scripts/install-deps.sh"

export CCACHE_BASEDIR="$here"
export CCACHE_NOHASHDIR=1
cmake -S "$here" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"

so="$build_dir/Orvanta_artefacts/RelWithDebInfo/VST/libOrvanta.so"
test -f "$so"
echo "$so"
