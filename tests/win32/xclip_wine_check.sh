#!/usr/bin/env bash
# Under a private X server: text the Win32 developer program copies under Wine reaches xclip
# through Wine's X clipboard, and text xclip offers pastes into the program, Chinese text intact
# both ways. Exits 77 (skipped) when no X server can be started or xclip or Wine is missing.
# Every step has a time limit.
# Usage: xclip_wine_check.sh PELLICOR_VIEW_EXE WINE_PREFIX
set -u
program=${1:?usage: xclip_wine_check.sh PELLICOR_VIEW_EXE WINE_PREFIX}
prefix=${2:?usage: xclip_wine_check.sh PELLICOR_VIEW_EXE WINE_PREFIX}
here=$(cd "$(dirname "$0")" && pwd)
wine_run=$here/../../scripts/wine-run.sh

skip() {
    echo "SKIPPED: $*"
    exit 77
}

if [ "${XCLIP_WINE_CHECK_INNER:-}" != 1 ]; then
    command -v xclip >/dev/null || skip "xclip is not installed"
    command -v xvfb-run >/dev/null || skip "xvfb-run is not installed"
    command -v wine >/dev/null || skip "Wine is not installed"
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    XCLIP_WINE_CHECK_INNER=1 XCLIP_WINE_CHECK_WORK=$work timeout 240 \
        xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$0" "$program" "$prefix"
    status=$?
    [ -e "$work/started" ] || skip "no X server could be started (xvfb-run exit $status)"
    exit $status
fi

# ---- Inside the X server ----
work=$XCLIP_WINE_CHECK_WORK
touch "$work/started"
export PELLICOR_CODEPAGE=936
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    # Wine's services (its clipboard among them) belong to this display: end them with it.
    WINEPREFIX=$prefix wineserver -k 2>/dev/null
    wait 2>/dev/null
}
trap cleanup EXIT
fail() {
    echo "FAILED: $*"
    exit 1
}
# A file of this folder as the Windows program sees it (Wine's Z: drive is the root).
windows_path() {
    local path=$1
    echo "Z:${path//\//\\}"
}

# "mov eax, 1 ; 你好" CR LF "世界" in GBK, and the same text as UTF-8 with LF: Wine's X clipboard
# hands X programs LF lines.
printf 'mov eax, 1 ; \xC4\xE3\xBA\xC3\r\n\xCA\xC0\xBD\xE7' >"$work/source.asm"
printf 'mov eax, 1 ; \xE4\xBD\xA0\xE5\xA5\xBD\n\xE4\xB8\x96\xE7\x95\x8C' >"$work/expected-out.txt"

# 1. The program copies its whole text and keeps running; xclip reads it as UTF-8 once Wine's
#    clipboard has taken the X selection. The first windowed program also starts Wine's
#    explorer, where that clipboard lives; its prefix is made on first use, which takes time.
timeout 150 "$wine_run" --display "$prefix" "$program" "$(windows_path "$work/source.asm")" \
    --copy-all >"$work/copy.log" 2>&1 &
copier=$!
pids+=($copier)
received=
for _ in $(seq 1 900); do
    if timeout 5 xclip -selection clipboard -o -t UTF8_STRING >"$work/out.txt" 2>/dev/null &&
        cmp -s "$work/out.txt" "$work/expected-out.txt"; then
        received=1
        break
    fi
    kill -0 "$copier" 2>/dev/null || break
    sleep 0.1
done
[ -n "$received" ] ||
    fail "xclip read '$(cat "$work/out.txt" 2>/dev/null)' instead of '$(cat "$work/expected-out.txt")'; the program said: $(cat "$work/copy.log")"
echo "xclip received the copied text"

# 2. xclip owns the clipboard with UTF-8 text; the program pastes it into an empty document and
#    writes the document's bytes. LF lines arrive as CR LF.
printf '\xE4\xBD\xA0\xE5\xA5\xBD\n\xE4\xB8\x96\xE7\x95\x8C ok' >"$work/in.txt"
timeout 100 xclip -quiet -selection clipboard -i -t UTF8_STRING "$work/in.txt" >/dev/null 2>&1 &
pids+=($!)
sleep 1
timeout 60 "$wine_run" --display "$prefix" "$program" --paste-to "$(windows_path "$work/pasted.bin")" \
    >"$work/paste.log" 2>&1 ||
    fail "the program failed to paste: $(cat "$work/paste.log")"
printf '\xC4\xE3\xBA\xC3\r\n\xCA\xC0\xBD\xE7 ok' >"$work/expected-pasted.bin"
cmp -s "$work/pasted.bin" "$work/expected-pasted.bin" ||
    fail "the document got $(od -An -tx1 "$work/pasted.bin" 2>/dev/null) instead of $(od -An -tx1 "$work/expected-pasted.bin")"
echo "the program pasted xclip's text"
exit 0
