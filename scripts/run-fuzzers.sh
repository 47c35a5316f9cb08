#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time, starting from its committed seed
# corpus. A crash or failed check fails the run and prints the input that caused it.
#   scripts/run-fuzzers.sh BUILD_DIR SECONDS_PER_TARGET [TARGET...]
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:?fuzz build directory}
seconds=${2:-60}
shift 2 || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for program in "$build"/tests/fuzz/fuzz_*; do targets+=("$(basename "$program" | sed 's/^fuzz_//')"); done
fi

failed=()
for target in "${targets[@]}"; do
    program="$build/tests/fuzz/fuzz_$target"
    seeds="tests/fuzz/corpus/$target"
    # New inputs go to a work corpus in the build tree; the committed seeds stay as they are.
    work="$build/fuzz-work/$target"
    artifacts="$build/fuzz-artifacts/$target"
    rm -rf "$artifacts"
    mkdir -p "$work" "$artifacts"
    echo "== fuzz_$target for ${seconds}s"
    extra=()
    [ -d "tests/fuzz/regressions/$target" ] && extra+=("tests/fuzz/regressions/$target")
    if ! "$program" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 -print_final_stats=1 \
        -artifact_prefix="$artifacts/" "$work" "$seeds" "${extra[@]}" 2>"$build/fuzz-$target.log"; then
        tail -n 60 "$build/fuzz-$target.log"
        for input in "$artifacts"/*; do
            [ -f "$input" ] || continue
            echo "-- failing input $input ($(stat -c %s "$input") bytes), hex:"
            od -An -tx1 -v "$input" | head -n 64
            echo "-- base64: $(base64 -w0 "$input" | head -c 8192)"
        done
        failed+=("$target")
    else
        grep -E '^stat::(number_of_executed_units|average_exec_per_sec)|cov:' "$build/fuzz-$target.log" | tail -n 3
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzing found failures in: ${failed[*]}" >&2
    exit 1
fi
echo "fuzzing: no failures"
