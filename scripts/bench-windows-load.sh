#!/usr/bin/env bash
# Loads the same 100 MB source with the Linux build and with the Windows build under Wine, one
# run each, and prints the ratio (Wine's own start-up is included in neither: each program
# times its load itself). Usage: scripts/bench-windows-load.sh [LINUX_BUILD] [WINDOWS_BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."
linux="${1:-build}"
windows="${2:-build-win}"
cmake --build "$linux" --target bench_load_once >/dev/null
cmake --build "$windows" --target bench_load_once >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$linux/bench/bench_load_once" --make "$work/source.asm" 100
cd "$work"
linux_line="$("$OLDPWD/$linux/bench/bench_load_once" source.asm)"
windows_line="$(PELLICOR_CODEPAGE=936 "$OLDPWD/scripts/wine-run.sh" "$OLDPWD/$windows/wine-prefix" \
    "$OLDPWD/$windows/bin/bench_load_once.exe" source.asm | tr -d '\r')"
echo "Linux:           $linux_line"
echo "Windows (Wine):  $windows_line"
awk -v l="${linux_line%% s*}" -v w="${windows_line%% s*}" \
    'BEGIN { printf "Windows/Linux:   %.2fx\n", w / l }'
