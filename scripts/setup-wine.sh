#!/usr/bin/env bash
# Installs what the Windows build and its tests under Wine need on Debian 12:
# the mingw-w64 toolchain, Wine with its 32-bit half, Xvfb and the tools that
# drive and photograph windows, a CJK font and the Japanese locale.
# Our machines run no 32-bit code natively, so 32-bit programs go through
# qemu-user (8.1 or later, from bookworm-backports) registered with
# binfmt_misc. Every step checks first, so a second run is quick.
set -euo pipefail

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

add_backports() {
    if grep -rqs 'bookworm-backports' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        return
    fi
    # Reuse the URI the machine already uses for Debian itself.
    local uri
    uri=$(grep -rhs '^URIs:.*debian$' /etc/apt/sources.list.d/ | head -1 | awk '{print $2}')
    if [ -z "$uri" ]; then
        uri=$(grep -hs '^deb .*debian ' /etc/apt/sources.list | head -1 | awk '{print $2}')
    fi
    uri=${uri:-http://deb.debian.org/debian}
    printf 'Types: deb\nURIs: %s\nSuites: bookworm-backports\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$uri" | $SUDO tee /etc/apt/sources.list.d/backports.sources >/dev/null
}

packages=(g++-mingw-w64-i686 libz-mingw-w64-dev libgtest-dev wine wine64 wine32:i386
          fonts-wine libxrender1:i386 libxcursor1:i386 libxrandr2:i386 libxi6:i386
          libxinerama1:i386 libxcomposite1:i386 libxfixes3:i386 xvfb xauth xdotool
          imagemagick fonts-noto-cjk locales)
missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
qemu_ok=1
if ! installed qemu-user || ! dpkg --compare-versions "$(dpkg-query -W -f='${Version}' qemu-user)" ge 1:8.1; then
    qemu_ok=0
fi

if [ ${#missing[@]} -gt 0 ] || [ $qemu_ok -eq 0 ]; then
    dpkg --print-foreign-architectures | grep -qx i386 || $SUDO dpkg --add-architecture i386
    add_backports
    $SUDO apt-get update -qq
    export DEBIAN_FRONTEND=noninteractive
    if [ ${#missing[@]} -gt 0 ]; then
        $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
    if [ $qemu_ok -eq 0 ]; then
        $SUDO apt-get install -y -qq --no-install-recommends -t bookworm-backports qemu-user
    fi
fi

if ! locale -a 2>/dev/null | grep -qi '^ja_JP.utf8$'; then
    $SUDO sed -i 's/^# *ja_JP.UTF-8 UTF-8/ja_JP.UTF-8 UTF-8/' /etc/locale.gen
    $SUDO locale-gen >/dev/null
fi

# i386 ELF programs through qemu-user, unless the kernel or a package already
# runs them.
if ! /usr/lib/wine/wine --version >/dev/null 2>&1; then
    binfmt=/proc/sys/fs/binfmt_misc
    [ -e "$binfmt/register" ] || $SUDO mount -t binfmt_misc binfmt_misc "$binfmt"
    if [ ! -e "$binfmt/qemu-i386" ]; then
        printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386:F' \
            | $SUDO tee "$binfmt/register" >/dev/null
    fi
    /usr/lib/wine/wine --version >/dev/null
fi
