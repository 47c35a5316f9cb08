#!/usr/bin/env bash
# Packs the Windows programs into dist/pellicor-<version>-win64.zip: pellicor.exe, nasm.exe,
# ndisasm.exe with NASM's licence, bits32.asm and a short README (Chinese first). Unzipped
# into any folder it works as it is: nothing to install.
# Usage: scripts/package-windows.sh [BUILD_DIR] [DIST_DIR]   (defaults: build-win, dist)
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build-win}"
dist="${2:-dist}"
version="$(sed -n 's/^project(Pellicor VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
name="pellicor-${version}-win64"
bin="$build/bin"

for file in pellicor.exe nasm.exe ndisasm.exe nasm-LICENSE bits32.asm; do
    if [ ! -f "$bin/$file" ]; then
        echo "package-windows: $bin/$file is missing (run make windows first)" >&2
        exit 1
    fi
done

stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/$name"
cp "$bin/pellicor.exe" "$bin/nasm.exe" "$bin/ndisasm.exe" "$bin/nasm-LICENSE" \
    "$bin/bits32.asm" "$stage/$name/"
x86_64-w64-mingw32-strip "$stage/$name/pellicor.exe" 2>/dev/null || strip "$stage/$name/pellicor.exe"
# Windows editors read a README with CR LF line ends; UTF-8 with a signature shows the
# Chinese in Notepad on every code page.
printf '\xef\xbb\xbf' >"$stage/$name/README.txt"
sed 's/$/\r/' packaging/windows/README.txt >>"$stage/$name/README.txt"

mkdir -p "$dist"
zipfile="$(cd "$dist" && pwd)/$name.zip"
rm -f "$zipfile"
(cd "$stage" && zip -q -r -X "$zipfile" "$name")
echo "$zipfile"
