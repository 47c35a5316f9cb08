#!/usr/bin/env bash
# Runs a Windows program under Wine in a private prefix, headless and quiet; creates the prefix once.
# Usage: scripts/wine-run.sh PREFIX PROGRAM.exe [ARGS...]
set -euo pipefail

prefix="$1"
shift
export WINEPREFIX="$prefix"
export WINEDEBUG=-all
# No Mono or Gecko download prompts while the prefix is made; console programs need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Test programs never open a window; without a display Wine stays on the console.
unset DISPLAY WAYLAND_DISPLAY

if [ ! -f "$prefix/.pellicor-ready" ]; then
    mkdir -p "$(dirname "$prefix")"
    # Parallel test runs share one prefix: the first one creates it, the others wait.
    exec 9>"$prefix.lock"
    flock 9
    if [ ! -f "$prefix/.pellicor-ready" ]; then
        wineboot -i >/dev/null 2>&1 || true
        wineserver -w
        [ -f "$prefix/system.reg" ] || { echo "wine-run: could not create $prefix" >&2; exit 1; }
        touch "$prefix/.pellicor-ready"
    fi
    flock -u 9
    exec 9>&-
fi

# Wine's background services start with the first program and inherit its output; they outlive
# it, so a caller reading its output through a pipe (CTest, a shell pipeline) would wait for
# them. The program writes into files instead, which are copied out once it has exited.
out="$(mktemp "${TMPDIR:-/tmp}/wine-run-out.XXXXXX")"
err="$(mktemp "${TMPDIR:-/tmp}/wine-run-err.XXXXXX")"
trap 'rm -f "$out" "$err"' EXIT
status=0
wine "$@" >"$out" 2>"$err" || status=$?
# Test lists are read by CMake, which expects LF lines; everything else passes unchanged.
if [[ " $* " == *" --gtest_list_tests "* ]]; then
    tr -d '\r' <"$out"
else
    cat "$out"
fi
cat "$err" >&2
exit "$status"
