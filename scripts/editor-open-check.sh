#!/usr/bin/env bash
# Times opening the plug-in's editor from outside, in a VST2 host under Xvfb
# (bench/editoropen/EditorOpenHost.cpp), against an empty JUCE editor of the
# same size (tests/host/empty, OrvantaEmpty) measured in the same run:
# from effEditGetRect to the first complete window, the first open of a
# fresh process and the later ones, in rounds that alternate the two
# plug-ins. With ORVANTA_CALLGRIND=1 it also counts the instructions of
# each open under valgrind --tool=callgrind.
#
#   scripts/editor-open-check.sh [build-dir] [plug-in.so]
#
#   ORVANTA_OPEN_ROUNDS=5      processes per plug-in
#   ORVANTA_OPENS=10           opens per process
#   ORVANTA_CALLGRIND=1        instruction counts too (slow)
#
# The build dir (default build/) needs the targets orvanta_editor_open,
# Orvanta_VST and OrvantaEmpty_VST. A second argument measures another
# build of the plug-in (an older one, say) in place of the build dir's.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
plugin="$(realpath "${2:-$build/Orvanta_artefacts/RelWithDebInfo/VST/libOrvanta.so}")"
empty="$build/tests/host/empty/OrvantaEmpty_artefacts/RelWithDebInfo/VST/libOrvantaEmpty.so"
host="$build/bench/orvanta_editor_open"
rounds="${ORVANTA_OPEN_ROUNDS:-5}"
opens="${ORVANTA_OPENS:-10}"

for f in "$plugin" "$empty" "$host"; do
    [ -e "$f" ] || { echo "missing $f (build orvanta_editor_open first)" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The plug-in keeps its settings (the window size among them) under HOME.
export HOME="$work/home"
mkdir -p "$HOME"

run_x() { xvfb-run -a -s "-screen 0 1600x1000x24" "$@"; }

# A host run that fails stops the check with what it said.
host_run() {
    local log="$work/host.log"
    if ! run_x "$host" "$@" 2>"$log"; then
        echo "the host failed: $host $*" >&2
        tail -5 "$log" >&2
        exit 1
    fi
}

# The empty editor takes the size the plug-in's editor opens at.
host_run --plugin "$plugin" --calibrate "$work/orvanta.ref" >"$work/calibrate.txt"
size="$(sed -n 's/^editor \([0-9]*\) x \([0-9]*\)$/\1x\2/p' "$work/calibrate.txt")"
export ORVANTA_EMPTY_EDITOR_SIZE="$size"
host_run --plugin "$empty" --calibrate "$work/empty.ref" >/dev/null
echo "editor size $size; $rounds processes per plug-in, $opens opens each"

for ((r = 0; r < rounds; ++r)); do
    host_run --plugin "$plugin" --reference "$work/orvanta.ref" --opens "$opens" >>"$work/orvanta.txt"
    host_run --plugin "$empty" --reference "$work/empty.ref" --opens "$opens" >>"$work/empty.txt"
done

# Median of the first opens and of the later ones, per plug-in.
summary() {
    awk '$1 == "open" { if ($2 == 0) first[nf++] = $3; else later[nl++] = $3 }
         function median(a, n,   i, j, t) {
             for (i = 0; i < n; ++i) for (j = i + 1; j < n; ++j) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
             return n % 2 ? a[(n - 1) / 2] : (a[n / 2 - 1] + a[n / 2]) / 2
         }
         END { printf "%.1f %.1f\n", median(first, nf), median(later, nl) }' "$1"
}
read -r of ol <<<"$(summary "$work/orvanta.txt")"
read -r ef el <<<"$(summary "$work/empty.txt")"
printf '%-22s %10s %10s\n' "median ms" "first" "later"
printf '%-22s %10s %10s\n' "Orvanta" "$of" "$ol"
printf '%-22s %10s %10s\n' "empty JUCE editor" "$ef" "$el"
printf '%-22s %10s %10s\n' "ratio" "$(awk -v a="$of" -v b="$ef" 'BEGIN { printf "%.2f", a / b }')" \
    "$(awk -v a="$ol" -v b="$el" 'BEGIN { printf "%.2f", a / b }')"

if [ "${ORVANTA_CALLGRIND:-0}" = 1 ]; then
    count() {
        local name="$1" lib="$2" ref="$3"
        mkdir -p "$work/cg-$name"
        if ! (cd "$work/cg-$name" && run_x valgrind --tool=callgrind --collect-atstart=no \
            --callgrind-out-file="$work/cg-$name/callgrind.out" \
            "$host" --plugin "$lib" --reference "$ref" --opens 3 >/dev/null 2>"$work/cg-$name/valgrind.log"); then
            echo "the callgrind run of $name failed" >&2
            grep -v '^==' "$work/cg-$name/valgrind.log" | tail -5 >&2
            exit 1
        fi
        # One dump per open: callgrind.out.<n>, in the order written.
        for f in $(ls "$work/cg-$name"/callgrind.out.* | sort -t. -k3 -n); do
            awk -v what="$(sed -n 's/^desc: Trigger: Client Request: //p' "$f")" \
                '/^summary:/ { printf "%s %d\n", what, $2 }' "$f"
        done
    }
    count orvanta "$plugin" "$work/orvanta.ref" >"$work/orvanta.ir"
    count empty "$empty" "$work/empty.ref" >"$work/empty.ir"
    echo "instructions per open (callgrind, the plug-in's calls only)"
    paste "$work/orvanta.ir" "$work/empty.ir" |
        awk '{ printf "%-8s Orvanta %12d   empty %12d   ratio %.2f\n", $1, $2, $4, $2 / $4 }'
fi
