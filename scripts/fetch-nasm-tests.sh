#!/usr/bin/env bash
# Unpacks Debian's NASM source package once into a folder of the build tree and prints the
# folder of its test sources; exit 77 (with the reason) when the package cannot be had.
# Usage: scripts/fetch-nasm-tests.sh BUILD_DIR
set -uo pipefail

build="${1:?usage: fetch-nasm-tests.sh BUILD_DIR}"
work="$build/nasm-test-source"

found_tests() {
    find "$work" -maxdepth 2 -mindepth 2 -type d -path "$work/nasm-*/test" 2>/dev/null | head -n 1
}

tests="$(found_tests)"
if [ -n "$tests" ]; then
    echo "$tests"
    exit 0
fi

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo -n "$@"; fi
}

# apt-get source needs deb-src entries; they mirror the binary entries of the same archive.
enable_source_lines() {
    if apt-get source --print-uris nasm >/dev/null 2>&1; then return 0; fi
    local list=/etc/apt/sources.list.d/pellicor-deb-src.sources
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
            as_root tee "$list" >/dev/null || return 1
    elif [ -f /etc/apt/sources.list ]; then
        grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
            as_root tee /etc/apt/sources.list.d/pellicor-deb-src.list >/dev/null || return 1
    fi
    as_root apt-get update -qq >/dev/null 2>&1
}

if ! command -v apt-get >/dev/null 2>&1; then
    echo "fetch-nasm-tests: no apt-get here, NASM's source package cannot be fetched" >&2
    exit 77
fi
enable_source_lines || true
rm -rf "$work"
mkdir -p "$work"
if ! (cd "$work" && apt-get source -qq --download-only nasm >/dev/null 2>&1 &&
      dpkg-source -x --skip-patches ./nasm_*.dsc >/dev/null 2>&1); then
    echo "fetch-nasm-tests: NASM's source package could not be fetched or unpacked" >&2
    exit 77
fi
tests="$(found_tests)"
if [ -z "$tests" ]; then
    echo "fetch-nasm-tests: the unpacked NASM source has no test folder" >&2
    exit 77
fi
echo "$tests"
