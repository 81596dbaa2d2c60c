#!/usr/bin/env bash
# Builds what it runs (through build.sh, which also installs the packages,
# with ORVANTA_BUILD_ALL=1) and runs the whole test suite, in stages:
#
#   plain   GCC, RelWithDebInfo (build/): unit, host, host scenario and
#           allocation tests, the Ardour check, then every benchmark briefly
#           (a short minimum time each; the host benchmarks under Xvfb;
#           results in build/bench/*.json, log beside it): a benchmark
#           fails the stage by crashing or by reporting an error
#   asan    Clang with AddressSanitizer and UndefinedBehaviorSanitizer
#           (build-asan/): unit, host and allocation tests (the allocation
#           test counts operator new there, the malloc family only in plain)
#   fuzz    the libFuzzer targets of build-asan/, each for a fixed time
#   tsan    Clang with ThreadSanitizer (build-tsan/): the threading tests
#           (tests whose name contains Thread, Concurren or Fifo); only the
#           test executables that hold them are built
#   windows the Windows DLLs, cross-built with mingw-w64 (build-win64/,
#           build-win32/, Release): static checks of both, and the smoke host
#           under Wine and Xvfb against the x86-64 DLL, compared with the
#           Linux plug-in (scripts/windows-check.sh). It needs the plain
#           build's plug-in and smoke host (built here when the plain stage
#           does not run) and then runs beside the other stages, in the
#           background; its log is build-win64/windows-stage.log
#
# Each test executable runs whole, in one process (the display tests apart,
# under Xvfb); the DAW check runs through ctest. The plain build's ctest
# (ctest --test-dir build) still runs every test case in a process of its own.
#
#   scripts/test.sh                      every stage
#   ORVANTA_TEST_STAGES="plain" scripts/test.sh     only some stages
#   ORVANTA_FUZZ_SECONDS=60              time budget of each XML fuzzer (the MIDI
#                                        stream fuzzer gets half, see run-fuzzers.sh)
#   ORVANTA_BENCH_MIN_TIME=0.05          minimum time of each benchmark, in seconds
#
# Every stage runs even when an earlier one failed; the summary at the end
# names each stage's result, and the exit status is non-zero when any failed.
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=scripts/parallel.sh
. "$here/scripts/parallel.sh"
stages="${ORVANTA_TEST_STAGES:-plain windows asan fuzz tsan}"
fuzz_seconds="${ORVANTA_FUZZ_SECONDS:-60}"
bench_min_time="${ORVANTA_BENCH_MIN_TIME:-0.05}"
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

# run_tests <stage> <build-dir> [gtest filter]: runs every test executable of
# <build-dir>/tests whole (one process each, as many side by side as there
# are cores; starting a process per test case costs more than the tests
# themselves), the UnderX tests in a second pass under a display, and in the
# plain stage the DAW check through ctest. Records the summary line.
run_tests() {
    local stage="$1" dir="$2" filter="${3:-*}"
    local t0=$SECONDS status=0 logdir="$dir/test-logs-$stage"
    rm -rf "$logdir" "$dir/failed-$stage.txt"
    mkdir -p "$logdir"
    echo "==== [$stage] tests in $dir"
    mapfile -t exes < <(find "$dir/tests" -maxdepth 1 -type f -name 'orvanta_*_tests' -perm -u+x | sort)
    if [ "${#exes[@]}" -eq 0 ]; then
        summary+=("$(printf '%-11s no test executable' "$stage")")
        failed=1
        return
    fi
    local exe name
    run_test_executable() {
        cd "$dir/tests" || exit 1
        env -u DISPLAY timeout 1800 "$1" --gtest_filter="$filter:-*UnderX" >"$logdir/$(basename "$1").log" 2>&1
        echo $? >"$logdir/$(basename "$1").status"
    }
    run_parallel "$jobs" run_test_executable "${exes[@]}"
    for exe in "${exes[@]}"; do
        name="$(basename "$exe")"
        # The few display tests run in every stage, whatever the stage selects.
        if "$exe" --gtest_list_tests --gtest_filter='*UnderX' 2>/dev/null | grep -qE '^  '; then
            (cd "$dir/tests" && with_display timeout 900 "$exe" --gtest_filter='*UnderX' >"$logdir/$name.x.log" 2>&1
             echo $? >"$logdir/$name.x.status")
        fi
    done
    local passed=0 failures=0 f n
    for f in "$logdir"/*.log; do
        n="$(grep -E '^\[  PASSED  \] [0-9]+ test' "$f" | tail -1 | grep -oE '[0-9]+' | head -1)"
        passed=$((passed + ${n:-0}))
        grep -E '^\[  FAILED  \] [^0-9]' "$f" | sed "s/^/            [$stage] $(basename "$f" .log): /" >>"$dir/failed-$stage.txt"
    done
    for f in "$logdir"/*.status; do
        if [ "$(cat "$f")" != 0 ]; then
            status=1
            echo "            [$stage] $(basename "$f" .status) exited with $(cat "$f")" >>"$dir/failed-$stage.txt"
        fi
    done
    if [ "$stage" = plain ] && (cd "$dir" && ctest -N -L daw | grep -q 'Total Tests: [1-9]'); then
        (cd "$dir" && ctest --output-on-failure --timeout 900 -L daw) >"$logdir/daw.log" 2>&1 || {
            status=1
            echo "            [$stage] DAW check failed (see $logdir/daw.log)" >>"$dir/failed-$stage.txt"
        }
        grep -qE '^100% tests passed' "$logdir/daw.log" && passed=$((passed + 1))
    fi
    failures="$(grep -c . "$dir/failed-$stage.txt" 2>/dev/null || echo 0)"
    if [ "$status" -eq 0 ]; then
        summary+=("$(printf '%-11s %d tests passed  [tests %s]' "$stage" "$passed" "$(elapsed $((SECONDS - t0)))")")
    else
        failed=1
        cat "$dir/failed-$stage.txt"
        summary+=("$(printf '%-11s FAILED (%s lines in failed-%s.txt), %d passed  [tests %s]' "$stage" "$failures" "$stage" "$passed" "$(elapsed $((SECONDS - t0)))")")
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

# run_benchmarks <build-dir>: runs every benchmark executable of
# <build-dir>/bench once, briefly; a benchmark that crashes or reports an
# error (error_occurred in its JSON) fails the stage. The host benchmarks
# open editors in X windows and run under Xvfb, the others without a
# display. The figures are kept as JSON (<build-dir>/bench/<executable>.json)
# for a person to compare between runs. Records the summary line.
display_benchmarks=" orvanta_host_bench "
run_benchmarks() {
    local dir="$1" t0=$SECONDS status=0 count=0 exe name json n errors
    local log="$dir/bench/bench.log"
    echo "==== [bench] every benchmark for at least ${bench_min_time} s"
    mapfile -t exes < <(find "$dir/bench" -maxdepth 1 -type f -name 'orvanta_*bench' -perm -u+x | sort)
    if [ "${#exes[@]}" -eq 0 ]; then
        summary+=("$(printf '%-11s FAILED (no benchmark executable)' bench)")
        failed=1
        return
    fi
    : >"$log"
    for exe in "${exes[@]}"; do
        name="$(basename "$exe")"
        json="$dir/bench/$name.json"
        rm -f "$json"
        if [[ "$display_benchmarks" == *" $name "* ]]; then
            (cd "$dir/bench" && with_display timeout 900 "$exe" --benchmark_min_time="$bench_min_time" \
                --benchmark_out="$json" --benchmark_out_format=json) >>"$log" 2>&1 || status=$?
        else
            (cd "$dir/bench" && env -u DISPLAY timeout 900 "$exe" --benchmark_min_time="$bench_min_time" \
                --benchmark_out="$json" --benchmark_out_format=json) >>"$log" 2>&1 || status=$?
        fi
        errors="$(grep -c '"error_occurred": true' "$json" 2>/dev/null)" || errors=0
        if [ "$errors" -gt 0 ]; then
            echo "$name: $errors benchmark(s) reported an error:" | tee -a "$log"
            grep -A1 '"error_occurred": true' "$json" | grep '"error_message"' | tee -a "$log"
            [ "$status" -ne 0 ] || status=1
        fi
        n="$(grep -c '"run_type": "iteration"' "$json" 2>/dev/null)" || n=0
        count=$((count + n))
    done
    if [ "$status" -eq 0 ]; then
        summary+=("$(printf '%-11s %d benchmark runs, results in %s/*.json  [%s]' bench "$count" "${dir#"$here/"}/bench" "$(elapsed $((SECONDS - t0)))")")
    else
        failed=1
        tail -n 20 "$log"
        summary+=("$(printf '%-11s FAILED (exit %d, see %s)  [%s]' bench "$status" "${log#"$here/"}" "$(elapsed $((SECONDS - t0)))")")
    fi
}

#==============================================================================
if has_stage plain; then
    t0=$SECONDS
    if ORVANTA_BUILD_PARTS=linux ORVANTA_BUILD_ALL=1 "$here/scripts/build.sh" "$here/build"; then
        echo "==== [plain] built in $(elapsed $((SECONDS - t0)))"
        run_tests plain "$here/build"
        run_benchmarks "$here/build"
    else
        summary+=("$(printf '%-11s BUILD FAILED' plain)")
        failed=1
    fi
else
    "$here/scripts/install-deps.sh"
fi

# The Windows stage: both DLLs, the Linux reference, the checks. Writes its
# summary line to build-win64/windows-stage.summary and returns its status.
windows_stage() {
    local t0=$SECONDS status=0 result
    local linux="$here/build" win64="$here/build-win64" win32="$here/build-win32"
    echo "==== [windows] build $win64 and $win32"
    if ! ORVANTA_BUILD_PARTS="win64 win32" ORVANTA_BUILD_ALL=1 "$here/scripts/build.sh" "$linux"; then
        printf '%-11s BUILD FAILED\n' windows >"$win64/windows-stage.summary"
        return 1
    fi
    echo "==== [windows] built in $(elapsed $((SECONDS - t0)))"
    if [ ! -x "$linux/tests/orvanta_smoke_host" ]; then
        cmake -S "$here" -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null &&
            cmake --build "$linux" --parallel "$jobs" --target orvanta_smoke_host Orvanta_VST || status=1
    fi
    "$here/scripts/windows-check.sh" "$linux" "$win64" "$win32" || status=1
    if [ "$status" -eq 0 ]; then
        result="static checks and Wine smoke test passed"
    else
        result="FAILED (see build-win64/windows-stage.log)"
    fi
    printf '%-11s %s  [%s]\n' windows "$result" "$(elapsed $((SECONDS - t0)))" >"$win64/windows-stage.summary"
    return "$status"
}

windows_pid=""
if has_stage windows; then
    mkdir -p "$here/build-win64"
    rm -f "$here/build-win64/windows-stage.summary"
    if [ "$stages" = windows ]; then
        windows_stage 2>&1 | tee "$here/build-win64/windows-stage.log"
    else
        echo "==== [windows] runs in the background: build-win64/windows-stage.log"
        windows_stage >"$here/build-win64/windows-stage.log" 2>&1 &
        windows_pid=$!
    fi
fi

# The threading tests: parameter changes from other threads against
# processBlock, the hand-over FIFOs, state restores from host threads, the
# display values, the host scenarios of patterns and state; and the
# executables that hold them.
tsan_tests='*Thread*:*Concurren*:*Fifo*'
tsan_targets="orvanta_processor_tests orvanta_engine_tests orvanta_host_tests orvanta_host_scenario_tests orvanta_literal_host_tests"

# The sanitizer builds optimise at -O1 with line tables only, as the
# sanitizers recommend: reports keep their file and line, and the two builds
# compile in about 15 % less time than at -O2 with full debug information.
sanitizer_flags="-O1 -gline-tables-only -DNDEBUG"
sanitizer_compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DORVANTA_BUILD_BENCH=OFF
                     "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$sanitizer_flags" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$sanitizer_flags")

# One Clang build serves the AddressSanitizer tests and the fuzzers: the
# whole plug-in library carries the fuzzers' coverage instrumentation too.
if has_stage asan || has_stage fuzz; then
    if configure_and_build asan "$here/build-asan" all "${sanitizer_compilers[@]}" \
        -DORVANTA_SANITIZE=address,undefined -DORVANTA_BUILD_FUZZERS=ON; then
        has_stage asan && run_tests asan+ubsan "$here/build-asan"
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
        run_tests tsan "$here/build-tsan" "$tsan_tests"
    fi
fi

if has_stage windows; then
    if [ -n "$windows_pid" ]; then
        echo "==== [windows] waiting for the background stage"
        wait "$windows_pid"
        tail -n 30 "$here/build-win64/windows-stage.log"
    fi
    windows_summary="$(cat "$here/build-win64/windows-stage.summary" 2>/dev/null || printf '%-11s FAILED (no result)' windows)"
    summary+=("$windows_summary")
    [[ "$windows_summary" == *FAILED* ]] && failed=1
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
