#!/usr/bin/env bash
# The Windows package as a new user meets it, under Wine on a private X server: the zip made by
# the packaging script, unzipped into a folder whose name has Chinese characters and blanks;
# pellicor.exe (at most 4 MB, system DLLs only) opens the routine given on its command line,
# takes typed text, builds the statement with nasm.exe and bits32.asm beside it, and its result
# window's copy button puts the exact statement on the clipboard, read back with xclip.
# Exits 77 (skipped) when no X server can be started or a tool is missing.
# Usage: package_check.sh BUILD_DIR WINE_PREFIX
set -u
build=${1:?usage: package_check.sh BUILD_DIR WINE_PREFIX}
prefix=${2:?usage: package_check.sh BUILD_DIR WINE_PREFIX}
here=$(cd "$(dirname "$0")" && pwd)
root=$here/../..
wine_run=$root/scripts/wine-run.sh

skip() {
    echo "SKIPPED: $*"
    exit 77
}

if [ "${PACKAGE_CHECK_INNER:-}" != 1 ]; then
    for tool in xclip xdotool xvfb-run wine zip unzip; do
        command -v $tool >/dev/null || skip "$tool is not installed"
    done
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    PACKAGE_CHECK_INNER=1 PACKAGE_CHECK_WORK=$work timeout 280 \
        xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$0" "$build" "$prefix"
    status=$?
    [ -e "$work/started" ] || skip "no X server could be started (xvfb-run exit $status)"
    exit $status
fi

# ---- Inside the X server ----
work=$PACKAGE_CHECK_WORK
touch "$work/started"
export PELLICOR_CODEPAGE=936
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    WINEPREFIX=$prefix wineserver -k 2>/dev/null
    wait 2>/dev/null
}
trap cleanup EXIT
fail() {
    echo "FAILED: $*"
    exit 1
}
# Waits up to $2 seconds for a window whose name matches $1; prints its id.
wait_for_window() {
    local id
    for _ in $(seq 1 $(($2 * 5))); do
        id=$(xdotool search --name "$1" 2>/dev/null | head -1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.2
    done
    return 1
}

zipfile=$("$root/scripts/package-windows.sh" "$build" "$work/dist" | tail -1) ||
    fail "the package could not be made"
folder="$work/中文 目录 a b"
mkdir -p "$folder"
(cd "$folder" && unzip -q "$zipfile") || fail "the zip does not unpack"
program_dir=$(echo "$folder"/pellicor-*-win64)
for file in pellicor.exe nasm.exe ndisasm.exe nasm-LICENSE bits32.asm README.txt; do
    [ -f "$program_dir/$file" ] || fail "$file is not in the zip"
done
size=$(stat -c %s "$program_dir/pellicor.exe")
[ "$size" -le $((4 * 1024 * 1024)) ] || fail "pellicor.exe has $size bytes, more than 4 MB"
OBJDUMP=${OBJDUMP:-x86_64-w64-mingw32-objdump} "$root/scripts/check-windows-dlls.sh" \
    "$program_dir/pellicor.exe" || fail "pellicor.exe imports a DLL Windows does not ship"
head -c 3 "$program_dir/README.txt" | cmp -s - <(printf '\xef\xbb\xbf') ||
    fail "the README is not UTF-8 with a signature"
grep -q "使用方法" "$program_dir/README.txt" || fail "the README has no Chinese part"

# "; 中文注释" and a small routine, in GBK.
printf '; \xd6\xd0\xce\xc4\xd7\xa2\xca\xcd\r\npush ebp\r\nmov ebp, esp\r\npop ebp\r\nret\r\n' \
    >"$program_dir/例程 一.asm"

cd "$program_dir"
timeout 200 "$wine_run" --display "$prefix" ./pellicor.exe "例程 一.asm" >"$work/run.log" 2>&1 &
pids+=($!)
main=$(wait_for_window "Pellicor.*例程 一.asm" 150) ||
    fail "no main window with the file's name; the program said: $(grep -v fixme "$work/run.log" | tail -5)"
echo "the file opened from the command line"
xdotool windowfocus --sync "$main" 2>/dev/null || xdotool windowfocus "$main"
sleep 1
xdotool key ctrl+End
xdotool type --delay 40 "xor eax, eax"
xdotool key F7
question=$(wait_for_window "^Pellicor$" 30) || fail "no question about comment lines"
xdotool windowfocus "$question" 2>/dev/null
xdotool key n
result=$(wait_for_window "生成置入代码" 60) ||
    fail "no result window; the program said: $(grep -v fixme "$work/run.log" | tail -5)"
xdotool windowfocus "$result" 2>/dev/null
sleep 0.5
xdotool key alt+c
expected='置入代码 ({85,137,229,93,195,49,192})'
copied=
for _ in $(seq 1 100); do
    copied=$(timeout 5 xclip -selection clipboard -o -t UTF8_STRING 2>/dev/null | tr -d '\r\n')
    [ "$copied" = "$expected" ] && break
    sleep 0.2
done
[ "$copied" = "$expected" ] || fail "xclip read '$copied' instead of '$expected'"
echo "the statement reached the clipboard: $copied"
