#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzzer build for a fixed time each.
#   scripts/run-fuzzers.sh <build-dir> [seconds-per-xml-fuzzer]
# Targets are the executables named orvanta_fuzz_* under <build-dir>/tests/fuzz.
# Each starts from its seed corpus in tests/fuzz/corpus/<name without orvanta_fuzz_>/
# (read only) plus a working corpus in <build-dir>/fuzz/corpus/<name>/ that
# grows from run to run. The targets that read XML (all but the MIDI stream)
# get the given time (default 60 s) and the XML dictionary
# tests/fuzz/xml.dict; the MIDI stream gets ORVANTA_FUZZ_MIDI_SECONDS (default
# half of it). An input that takes longer than ORVANTA_FUZZ_INPUT_TIMEOUT
# seconds (default 5) counts as a hang. Crashes, leaks and hangs land in
# <build-dir>/fuzz/artifacts/ and fail the run. Targets run side by side, as
# many at a time as there are cores. Writes a one-line summary to
# <build-dir>/fuzz/summary.txt.
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=scripts/parallel.sh
. "$here/scripts/parallel.sh"
build="${1:?usage: run-fuzzers.sh <build-dir> [seconds]}"
seconds="${2:-60}"
midi_seconds="${ORVANTA_FUZZ_MIDI_SECONDS:-$((seconds / 2))}"
input_timeout="${ORVANTA_FUZZ_INPUT_TIMEOUT:-5}"
jobs="$(nproc)"
out="$build/fuzz"
mkdir -p "$out/artifacts" "$out/logs"
rm -f "$out/summary.txt" "$out/logs/"*.status

mapfile -t targets < <(find "$build/tests/fuzz" -maxdepth 2 -type f -name 'orvanta_fuzz_*' -perm -u+x 2>/dev/null | sort)
if [ "${#targets[@]}" -eq 0 ]; then
    echo "no fuzz targets in $build/tests/fuzz" | tee "$out/summary.txt"
    exit 0
fi

run_one() {
    local exe="$1" name corpus seeds log
    name="$(basename "$exe")"
    corpus="$out/corpus/$name"
    seeds="$here/tests/fuzz/corpus/${name#orvanta_fuzz_}"
    log="$out/logs/$name.log"
    mkdir -p "$corpus"
    local dirs=("$corpus")
    [ -d "$seeds" ] && dirs+=("$seeds")
    local time="$seconds" options=()
    if [ "$name" = orvanta_fuzz_midistream ]; then
        time="$midi_seconds"
    else
        options+=(-dict="$here/tests/fuzz/xml.dict")
    fi
    # A private HOME: targets that write settings files stay in the build.
    local home
    home="$(mktemp -d /tmp/orvanta-fuzz-home-XXXXXX)"
    HOME="$home" \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=1" \
        "$exe" -max_total_time="$time" -timeout="$input_timeout" -rss_limit_mb=3072 -print_final_stats=1 \
               "${options[@]}" -artifact_prefix="$out/artifacts/$name-" "${dirs[@]}" >"$log" 2>&1
    echo $? >"$out/logs/$name.status"
    rm -rf "$home"
}

echo "==== [fuzz] ${#targets[@]} targets, ${seconds}s each (MIDI stream ${midi_seconds}s), ${input_timeout}s per input, $jobs at a time"
run_parallel "$jobs" run_one "${targets[@]}"

failures=()
total_runs=0
for exe in "${targets[@]}"; do
    name="$(basename "$exe")"
    status="$(cat "$out/logs/$name.status" 2>/dev/null || echo 1)"
    runs="$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$out/logs/$name.log" | grep -Eo '[0-9]+$' | tail -1)"
    total_runs=$((total_runs + ${runs:-0}))
    printf '     %-32s exit %s, %s runs\n' "$name" "$status" "${runs:-?}"
    if [ "$status" -ne 0 ]; then
        failures+=("$name")
        echo "---- $name failed; end of its log:"
        tail -60 "$out/logs/$name.log"
    fi
done

if [ "${#failures[@]}" -eq 0 ]; then
    echo "${#targets[@]} fuzzers x ${seconds}s (MIDI stream ${midi_seconds}s), $total_runs inputs, no crash or hang" | tee "$out/summary.txt"
    exit 0
fi
echo "${#failures[@]} of ${#targets[@]} fuzzers failed (${failures[*]}); artifacts in $out/artifacts" | tee "$out/summary.txt"
exit 1
