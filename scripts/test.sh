#!/usr/bin/env bash
# Builds (through build.sh, which also installs the packages) and runs the
# whole test suite, in stages:
#
#   plain   GCC, RelWithDebInfo (build/): unit, host and allocation tests,
#           the Ardour check; the benchmarks are built, not run
#   asan    Clang with AddressSanitizer and UndefinedBehaviorSanitizer
#           (build-asan/): unit and host tests
#   fuzz    the libFuzzer targets of build-asan/, each for a fixed time
#   tsan    Clang with ThreadSanitizer (build-tsan/): the threading tests
#           (tests whose name contains Thread, Concurren or Fifo); only the
#           test executables that hold them are built
#
#   scripts/test.sh                      every stage
#   ORVANTA_TEST_STAGES="plain" scripts/test.sh     only some stages
#   ORVANTA_FUZZ_SECONDS=45              time budget of each fuzzer
#
# Every stage runs even when an earlier one failed; the summary at the end
# names each stage's result, and the exit status is non-zero when any failed.
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
stages="${ORVANTA_TEST_STAGES:-plain asan fuzz tsan}"
fuzz_seconds="${ORVANTA_FUZZ_SECONDS:-45}"
jobs="$(nproc)"
start_time=$SECONDS

export CCACHE_BASEDIR="$here"
export CCACHE_NOHASHDIR=1
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=0:second_deadlock_stack=1}"

summary=()
failed=0

has_stage() { [[ " $stages " == *" $1 "* ]]; }

elapsed() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }

# Tests whose name ends in UnderX need an X display: they run apart, under
# Xvfb. Everything else runs without a display, as the GUI tests expect.
with_display() {
    if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
        xvfb-run -a -s "-screen 0 1600x1000x24" "$@"
    else
        "$@"
    fi
}

# run_ctest <stage> <build-dir> [ctest options...]: runs ctest (the UnderX
# tests in a second run under a display), records the summary line.
run_ctest() {
    local stage="$1" dir="$2"
    shift 2
    local log="$dir/ctest-$stage.log" t0=$SECONDS status=0 xstatus=0
    rm -f "$dir/failed-$stage.txt" "$log.x"
    echo "==== [$stage] ctest in $dir"
    (cd "$dir" && env -u DISPLAY ctest --output-on-failure --parallel "$jobs" --timeout 900 -E 'UnderX$' "$@") 2>&1 | tee "$log"
    status=${PIPESTATUS[0]}
    # The few display tests run in every stage, whatever the stage selects.
    if (cd "$dir" && ctest -N -R 'UnderX$' | grep -q 'Total Tests: [1-9]'); then
        (cd "$dir" && with_display ctest --output-on-failure --timeout 900 -R 'UnderX$') 2>&1 | tee "$log.x"
        xstatus=${PIPESTATUS[0]}
    fi
    local line xline
    line="$(grep -E '^[0-9]+% tests passed' "$log" | tail -1)"
    [ -n "$line" ] || line="no test ran (ctest status $status)"
    if [ -f "$log.x" ]; then
        xline="$(grep -E '^[0-9]+% tests passed' "$log.x" | tail -1 | sed 's/^[0-9]*% tests passed, //')"
        line="$line; under X: ${xline:-no test ran}"
    fi
    summary+=("$(printf '%-11s %s  [tests %s]' "$stage" "$line" "$(elapsed $((SECONDS - t0)))")")
    if [ "$status" -ne 0 ] || [ "$xstatus" -ne 0 ]; then
        failed=1
        cat "$log" "$log.x" 2>/dev/null \
            | grep -E '^\s+[0-9]+ - .*\((Failed|Timeout|SEGFAULT|Subprocess aborted|Exception|Not Run|ILLEGAL|BUS|OTHER_FAULT)\)' \
            | sed "s/^/            [$stage] /" >"$dir/failed-$stage.txt" || true
    fi
}

# configure_and_build <stage> <build-dir> <targets> [cmake options...]
# targets: space-separated build targets, or "all".
configure_and_build() {
    local stage="$1" dir="$2" targets="$3"
    shift 3
    local t0=$SECONDS
    echo "==== [$stage] configure and build $dir"
    mkdir -p "$dir"
    if ! cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >"$dir/configure.log" 2>&1; then
        cat "$dir/configure.log"
        summary+=("$(printf '%-11s BUILD FAILED (configure)' "$stage")")
        failed=1
        return 1
    fi
    local target_options=()
    # shellcheck disable=SC2206 # the names are split on purpose
    [ "$targets" = all ] || target_options=(--target $targets)
    if ! cmake --build "$dir" --parallel "$jobs" "${target_options[@]}"; then
        summary+=("$(printf '%-11s BUILD FAILED' "$stage")")
        failed=1
        return 1
    fi
    echo "==== [$stage] built in $(elapsed $((SECONDS - t0)))"
}

#==============================================================================
if has_stage plain; then
    t0=$SECONDS
    if "$here/scripts/build.sh" "$here/build"; then
        echo "==== [plain] built in $(elapsed $((SECONDS - t0)))"
        run_ctest plain "$here/build"
    else
        summary+=("$(printf '%-11s BUILD FAILED' plain)")
        failed=1
    fi
else
    "$here/scripts/install-deps.sh"
fi

# The threading tests: parameter changes from other threads against
# processBlock, the hand-over FIFOs, state restores from host threads, the
# display values; and the executables that hold them.
tsan_tests='Thread|Concurren|Fifo'
tsan_targets="orvanta_processor_tests orvanta_engine_tests orvanta_host_tests"

sanitizer_compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DORVANTA_BUILD_BENCH=OFF)

# One Clang build serves the AddressSanitizer tests and the fuzzers: the
# whole plug-in library carries the fuzzers' coverage instrumentation too.
if has_stage asan || has_stage fuzz; then
    if configure_and_build asan "$here/build-asan" all "${sanitizer_compilers[@]}" \
        -DORVANTA_SANITIZE=address,undefined -DORVANTA_BUILD_FUZZERS=ON; then
        has_stage asan && run_ctest asan+ubsan "$here/build-asan"
        if has_stage fuzz; then
            t0=$SECONDS
            status=0
            "$here/scripts/run-fuzzers.sh" "$here/build-asan" "$fuzz_seconds" || status=$?
            result="$(cat "$here/build-asan/fuzz/summary.txt" 2>/dev/null || echo "no fuzzer summary")"
            [ "$status" -eq 0 ] || { result="FAILED: $result"; failed=1; }
            summary+=("$(printf '%-11s %s  [%s]' fuzz "$result" "$(elapsed $((SECONDS - t0)))")")
        fi
    fi
fi

if has_stage tsan; then
    # Only the executables that hold threading tests are built (the
    # look-and-feel and panel tests run on the message thread alone).
    if configure_and_build tsan "$here/build-tsan" "$tsan_targets" "${sanitizer_compilers[@]}" -DORVANTA_SANITIZE=thread; then
        run_ctest tsan "$here/build-tsan" -R "$tsan_tests"
    fi
fi

#==============================================================================
echo
echo "==================== Orvanta test summary ===================="
for line in "${summary[@]}"; do
    echo "$line"
done
for f in "$here"/build*/failed-*.txt; do
    [ -s "$f" ] && cat "$f"
done
if [ "$failed" -eq 0 ]; then
    echo "RESULT: PASSED (stages: $stages) in $(elapsed $((SECONDS - start_time)))"
else
    echo "RESULT: FAILED (stages: $stages) in $(elapsed $((SECONDS - start_time)))"
fi
exit "$failed"
