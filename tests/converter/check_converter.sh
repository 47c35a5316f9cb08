#!/usr/bin/env bash
# End to end, the command-line converter against the outputs recorded from the Linux build: the
# statement (with and without comment lines) and the binary of every source in cases/, run from
# a folder and under a file name with Chinese characters and blanks; then its failures: an
# assembler error, a missing input file and a missing assembler.
# Usage: check_converter.sh [--record] CONVERTER [RUNNER ARGS...]
#   RUNNER runs the converter (the Wine wrapper for the Windows build); --record rewrites
#   expected/ from this build (on Linux only).
set -uo pipefail

record=0
if [ "${1:-}" = "--record" ]; then
    record=1
    shift
fi
converter="$(realpath "$1")"
shift
runner=("$@")
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Runs the converter in the current folder; stdout and stderr go to the given files.
convert() {
    local out="$1" err="$2"
    shift 2
    "${runner[@]}" "$converter" "$@" >"$out" 2>"$err"
}

# Compares an output with its recording, or records it.
check_output() {
    local name="$1" actual="$2"
    if [ "$record" = 1 ]; then
        cp "$actual" "$here/expected/$name"
    elif ! cmp -s "$actual" "$here/expected/$name"; then
        fail "$name differs from the Linux build's output"
        od -c "$actual" | head -n 8 >&2
    fi
}

folder="$work/源码 目录"
mkdir -p "$folder"
cd "$folder" || exit 1
for source in "$here"/cases/*.asm; do
    case_name="$(basename "$source" .asm)"
    [ "$case_name" = error ] && continue
    input="$case_name 源 文件.asm"
    cp "$source" "$input"
    convert "$work/inline" "$work/err" --inline "$input" || fail "$case_name: --inline exit $? ($(cat "$work/err"))"
    check_output "$case_name.inline" "$work/inline"
    convert "$work/comments" "$work/err" --inline "$input" --comments ||
        fail "$case_name: --inline --comments exit $? ($(cat "$work/err"))"
    check_output "$case_name.comments" "$work/comments"
    rm -f "$work/out.bin"
    convert "$work/stdout" "$work/err" --binary "$input" -o "$work/out.bin" ||
        fail "$case_name: --binary exit $? ($(cat "$work/err"))"
    if [ -f "$work/out.bin" ]; then
        check_output "$case_name.bin" "$work/out.bin"
    else
        fail "$case_name: --binary wrote no file"
    fi
done

# Standard output carries the statement's bytes unchanged: the CR LF line breaks of the
# statement with comment lines stay CR LF (a text-mode stream would write CR CR LF).
if ! grep -q $'ret 4\r$' "$here/expected/gbk_comment.comments" ||
    grep -q $'\r\r' "$here/expected/gbk_comment.comments"; then
    fail "the recorded statement with comments has no plain CR LF line breaks"
fi

# An assembler error: exit 1, the messages name the user's file (not the work file).
cp "$here/cases/error.asm" "error 源 文件.asm"
convert "$work/out" "$work/err" --inline "error 源 文件.asm"
status=$?
[ "$status" = 1 ] || fail "assembler error: exit $status, expected 1"
grep -q "error 源 文件.asm:1:" "$work/err" || fail "assembler error: messages do not name the file: $(cat "$work/err")"
grep -q "bak.asm" "$work/err" && fail "assembler error: messages name the work file: $(cat "$work/err")"
[ -s "$work/out" ] && fail "assembler error: something was printed on standard output"

# A missing input file: exit 2.
convert "$work/out" "$work/err" --inline "没有 这个.asm"
status=$?
[ "$status" = 2 ] || fail "missing file: exit $status, expected 2"
grep -q "没有 这个.asm" "$work/err" || fail "missing file: the message does not name it: $(cat "$work/err")"

# A missing assembler: the converter alone in a folder, with a search path that has none.
alone="$work/alone 目录"
mkdir -p "$alone"
cp "$converter" "$alone/"
cp "$here/cases/lf.asm" lf.asm
# (Under a runner the search path is the emulated system's, which holds no assembler either; the
# runner itself needs the real one.)
if [ ${#runner[@]} -eq 0 ]; then
    PATH="$work/empty" "$alone/$(basename "$converter")" --inline lf.asm >"$work/out" 2>"$work/err"
else
    "${runner[@]}" "$alone/$(basename "$converter")" --inline lf.asm >"$work/out" 2>"$work/err"
fi
status=$?
[ "$status" = 2 ] || fail "missing assembler: exit $status, expected 2"
grep -q "nasm" "$work/err" && grep -q "alone 目录" "$work/err" ||
    fail "missing assembler: the message does not say where it looked: $(cat "$work/err")"

if [ "$failures" -gt 0 ]; then
    echo "$failures checks failed" >&2
    exit 1
fi
echo "converter: all checks passed"
