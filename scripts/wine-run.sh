#!/usr/bin/env bash
# Runs a Windows program under Wine in a private prefix, quiet; creates the prefix once.
# Usage: scripts/wine-run.sh [--x11 | --display] PREFIX PROGRAM.exe [ARGS...]
#   (no option)  no display: console programs, Wine stays on the console
#   --x11        windows on a private Xvfb started here and stopped afterwards; exits 77
#                (skipped) when no X server can start
#   --display    windows on the caller's DISPLAY (a script that runs its own X server)
# With a display the prefix's Wine services are stopped afterwards: they keep the display they
# started with, and the next run may bring another. Runs that show windows should therefore
# use a prefix of their own, one run at a time.
set -euo pipefail

display_mode=none
case "${1:-}" in
    --x11) display_mode=private; shift ;;
    --display) display_mode=caller; shift ;;
esac
prefix="$1"
shift
export WINEPREFIX="$prefix"
export WINEDEBUG=-all
# No Mono or Gecko download prompts while the prefix is made; console programs need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset WAYLAND_DISPLAY
[ "$display_mode" = none ] && unset DISPLAY

xvfb_pid=
stop_display() {
    wineserver -k 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    return 0
}
if [ "$display_mode" = private ]; then
    command -v Xvfb >/dev/null || { echo "SKIPPED: Xvfb is not installed"; exit 77; }
    number_file="$(mktemp "${TMPDIR:-/tmp}/wine-run-display.XXXXXX")"
    # -displayfd: the server picks a free display number and writes it once it accepts clients.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 100); do
        [ -s "$number_file" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    number="$(tr -dc 0-9 <"$number_file")"
    rm -f "$number_file"
    if [ -z "$number" ]; then
        kill "$xvfb_pid" 2>/dev/null
        echo "SKIPPED: no X server could be started"
        exit 77
    fi
    export DISPLAY=":$number"
fi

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
trap 'rm -f "$out" "$err"; [ "$display_mode" = none ] || stop_display' EXIT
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
