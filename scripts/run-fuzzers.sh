#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzzer build for a fixed time each.
#   scripts/run-fuzzers.sh <build-dir> [seconds-per-fuzzer]
# Targets are the executables named orvanta_fuzz_* under <build-dir>/tests/fuzz.
# Each starts from its seed corpus in tests/fuzz/corpus/<name without orvanta_fuzz_>/
# (read only) plus a working corpus in <build-dir>/fuzz/corpus/<name>/ that
# grows from run to run. Crashes, leaks and timeouts land in
# <build-dir>/fuzz/artifacts/ and fail the run. Targets run side by side, as
# many at a time as there are cores. Writes a one-line summary to
# <build-dir>/fuzz/summary.txt.
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:?usage: run-fuzzers.sh <build-dir> [seconds]}"
seconds="${2:-45}"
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
    # A private HOME: targets that write settings files stay in the build.
    HOME="$(mktemp -d /tmp/orvanta-fuzz-home-XXXXXX)" \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=1" \
        "$exe" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 -print_final_stats=1 \
               -artifact_prefix="$out/artifacts/$name-" "${dirs[@]}" >"$log" 2>&1
    echo $? >"$out/logs/$name.status"
}

echo "==== [fuzz] ${#targets[@]} targets, ${seconds}s each, $jobs at a time"
running=0
for exe in "${targets[@]}"; do
    run_one "$exe" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n
        running=$((running - 1))
    fi
done
wait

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
    echo "${#targets[@]} fuzzers x ${seconds}s, $total_runs inputs, no crash" | tee "$out/summary.txt"
    exit 0
fi
echo "${#failures[@]} of ${#targets[@]} fuzzers failed (${failures[*]}); artifacts in $out/artifacts" | tee "$out/summary.txt"
exit 1
