#!/usr/bin/env bash
# Makes a fresh Wine prefix for the Windows programs' tests at $1: 64-bit,
# Windows 10, windows without decorations (there is no window manager under
# Xvfb). Runs its own Xvfb for the time it needs a display and ends it and
# the prefix's Wine server by PID before it returns.
set -euo pipefail
prefix=$1
rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"

displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$displayfile"' EXIT
for _ in $(seq 50); do [ -s "$displayfile" ] && break; sleep 0.1; done

export DISPLAY=":$(cat "$displayfile")" WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" LANG=ja_JP.UTF-8
wine64=/usr/lib/wine/wine64
"$wine64" wineboot -i >/dev/null 2>&1
"$wine64" winecfg -v win10 >/dev/null 2>&1
"$wine64" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
wineserver -k || true
wineserver -w || true
test -f "$prefix/system.reg"
