#!/usr/bin/env bash
# Cross-builds nasm.exe and ndisasm.exe from Debian's own NASM source package, once, into the
# folder that holds the Windows programs, with NASM's licence beside them.
# Usage: scripts/build-nasm-windows.sh [OUTPUT_DIR]   (default: build-win/bin)
set -euo pipefail
cd "$(dirname "$0")/.."

out="${1:-build-win/bin}"
work="$(dirname "$out")/nasm-source"
host=x86_64-w64-mingw32

if [ -x "$out/nasm.exe" ] && [ -x "$out/ndisasm.exe" ] && [ -f "$out/nasm-LICENSE" ]; then
    exit 0
fi

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# apt-get source needs deb-src entries; they mirror the binary entries of the same archive.
enable_source_lines() {
    if apt-get source --print-uris nasm >/dev/null 2>&1; then return; fi
    local list=/etc/apt/sources.list.d/pellicor-deb-src.sources
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
            as_root tee "$list" >/dev/null
    elif [ -f /etc/apt/sources.list ]; then
        grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
            as_root tee /etc/apt/sources.list.d/pellicor-deb-src.list >/dev/null
    fi
    as_root apt-get update -qq
}

fetch_source() {
    rm -rf "$work"
    mkdir -p "$work"
    (cd "$work" && apt-get source -qq nasm) >&2
    find "$work" -maxdepth 1 -mindepth 1 -type d -name 'nasm-*' | head -n 1
}

enable_source_lines
src="$(fetch_source)"
[ -n "$src" ] || { echo "build-nasm-windows: no NASM source unpacked in $work" >&2; exit 1; }

(
    cd "$src"
    # dpkg-source keeps pristine copies of patched files in .pc; NASM's generators scan every
    # source file they find, copies included.
    rm -rf .pc
    ./configure --host="$host" CC="$host-gcc-posix" AR="$host-ar" RANLIB="$host-ranlib" \
        LDFLAGS="-static" >/dev/null
    make -j"${JOBS:-2}" nasm.exe ndisasm.exe >/dev/null
)

mkdir -p "$out"
cp "$src/nasm.exe" "$src/ndisasm.exe" "$out/"
"$host-strip" "$out/nasm.exe" "$out/ndisasm.exe"
cp "$src/LICENSE" "$out/nasm-LICENSE"
echo "build-nasm-windows: $(ls "$out"/nasm.exe "$out"/ndisasm.exe | tr '\n' ' ')from $(basename "$src")"
