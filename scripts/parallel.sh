# Sourced by the test scripts.
#
# run_parallel JOBS COMMAND ITEM...: runs "COMMAND ITEM" for every item, at
# most JOBS at a time, and returns when all have ended. It runs in a subshell
# of its own, so its waits see only these jobs, never other background jobs
# of the caller (such as the Windows stage of test.sh).
run_parallel() {
    local jobs="$1" command="$2"
    shift 2
    (
        running=0
        for item in "$@"; do
            "$command" "$item" &
            running=$((running + 1))
            if [ "$running" -ge "$jobs" ]; then
                wait -n
                running=$((running - 1))
            fi
        done
        wait
    )
}
