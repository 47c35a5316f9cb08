#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, when missing.
# With --windows: what the Windows cross build and its tests under Wine need instead.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    libgtest-dev libbenchmark-dev
    qt6-base-dev libgl-dev qt6-translations-l10n
    nasm
    libunicorn-dev
    # dpkg-dev unpacks Debian's NASM source package, whose test sources the import round trip
    # is checked over.
    dpkg-dev
    xvfb xauth
    fonts-wqy-microhei fonts-wqy-zenhei
    xclip xdotool poppler-utils
    clang libclang-rt-14-dev
    ccache
)
if [ "${1:-}" = "--windows" ]; then
    # dpkg-dev unpacks Debian's NASM source package for the cross-built nasm.exe.
    packages=(
        cmake ninja-build ccache
        g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
        googletest
        wine wine64
        dpkg-dev
        xvfb xauth xclip xdotool
        zip unzip
        fonts-wqy-microhei fonts-wqy-zenhei fonts-dejavu-core
    )
fi

missing=()
for pkg in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$pkg")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    sudo=""
elif command -v sudo >/dev/null 2>&1; then
    sudo="sudo"
else
    echo "Missing packages (${missing[*]}) and neither root nor sudo is available." >&2
    exit 1
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
