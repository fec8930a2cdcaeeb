#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running need, and any named as arguments.
# Idempotent: when everything is present it only checks and returns; it runs `apt-get update` only when
# something is missing.
set -euo pipefail

packages=(
    build-essential cmake pkg-config clang-format
    libcurl4-openssl-dev libpcre2-dev libicu-dev libxlsxwriter-dev libfriso-dev friso-dict openssl ca-certificates
    libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev python3-openpyxl
    qt6-base-dev qt6-svg-dev libqt6sql6-sqlite libqt6sql6-psql libgl-dev qt6-translations-l10n
    postgresql-15 postgresql-client-15
    desktop-file-utils appstream dpkg-dev lintian file
    fonts-wqy-microhei xvfb xauth imagemagick xdotool x11-utils
    # The tests open the HTML reports in a real browser.
    chromium
)
[ "${WITH_SANITIZERS:-0}" = 1 ] && packages+=(clang libclang-rt-14-dev)
# The Windows cross-build (scripts/build-windows.sh) and its trial under Wine (scripts/try-windows.sh).
[ "${WITH_WINDOWS:-0}" = 1 ] && packages+=(g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev wine64
    ninja-build zip unzip advancecomp tcl nsis icoutils)
packages+=("$@")

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
echo "Installing: ${missing[*]}"
$sudo apt-get -o DPkg::Lock::Timeout=1200 update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=1200 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
