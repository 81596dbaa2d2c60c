#!/usr/bin/env bash
# Builds (through build.sh) and runs the whole test suite.
#   scripts/test.sh
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$here/build"

"$here/scripts/build.sh" "$build_dir"

cd "$build_dir"
ctest --output-on-failure --parallel "$(nproc)" --timeout 900
