#!/usr/bin/env bash
# Under a private X server: text the developer program copies reaches xclip, and text xclip
# offers pastes into the program, Chinese text intact both ways. Exits 77 (skipped) when no
# X server can be started or xclip is missing. Every step has a time limit.
set -u
program=${1:?usage: xclip_check.sh PELLICOR_VIEW}

skip() {
    echo "SKIPPED: $*"
    exit 77
}

if [ "${XCLIP_CHECK_INNER:-}" != 1 ]; then
    command -v xclip >/dev/null || skip "xclip is not installed"
    command -v xvfb-run >/dev/null || skip "xvfb-run is not installed"
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    XCLIP_CHECK_INNER=1 XCLIP_CHECK_WORK=$work timeout 100 \
        xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$0" "$program"
    status=$?
    [ -e "$work/started" ] || skip "no X server could be started (xvfb-run exit $status)"
    exit $status
fi

# ---- Inside the X server ----
work=$XCLIP_CHECK_WORK
touch "$work/started"
export QT_QPA_PLATFORM=xcb
export PELLICOR_CODEPAGE=936
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
}
trap cleanup EXIT
fail() {
    echo "FAILED: $*"
    exit 1
}

# "mov eax, 1 ; 你好" CR LF "世界" in GBK, and the same text as UTF-8 with LF.
printf 'mov eax, 1 ; \xC4\xE3\xBA\xC3\r\n\xCA\xC0\xBD\xE7' >"$work/source.asm"
printf 'mov eax, 1 ; \xE4\xBD\xA0\xE5\xA5\xBD\n\xE4\xB8\x96\xE7\x95\x8C' >"$work/expected-out.txt"

# 1. The program copies its whole text; xclip reads it as UTF-8.
timeout 40 "$program" "$work/source.asm" --copy-all >"$work/copy.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 150); do
    grep -q copied "$work/copy.log" 2>/dev/null && break
    sleep 0.1
done
grep -q copied "$work/copy.log" || fail "the program did not copy: $(cat "$work/copy.log")"
timeout 10 xclip -selection clipboard -o -t UTF8_STRING >"$work/out.txt" ||
    fail "xclip could not read the clipboard"
cmp -s "$work/out.txt" "$work/expected-out.txt" ||
    fail "xclip received '$(cat "$work/out.txt")' instead of '$(cat "$work/expected-out.txt")'"
echo "xclip received the copied text"

# 2. xclip owns the clipboard with UTF-8 text; the program pastes it into an empty document.
printf '\xE4\xBD\xA0\xE5\xA5\xBD\n\xE4\xB8\x96\xE7\x95\x8C ok' >"$work/in.txt"
timeout 40 xclip -quiet -selection clipboard -i -t UTF8_STRING "$work/in.txt" >/dev/null 2>&1 &
pids+=($!)
sleep 0.5
timeout 30 "$program" --paste-to "$work/pasted.bin" >"$work/paste.log" 2>&1 ||
    fail "the program failed to paste: $(cat "$work/paste.log")"
printf '\xC4\xE3\xBA\xC3\r\n\xCA\xC0\xBD\xE7 ok' >"$work/expected-pasted.bin"
cmp -s "$work/pasted.bin" "$work/expected-pasted.bin" ||
    fail "the document got $(od -An -tx1 "$work/pasted.bin") instead of $(od -An -tx1 "$work/expected-pasted.bin")"
echo "the program pasted xclip's text"
exit 0
