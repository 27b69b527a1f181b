#!/bin/sh
# Applies the sample patch to the sample installation, in a scratch copy,
# and shows what changed; then runs the same patch a second time, which
# must refuse with the version message.
#
#   examples/run-sample.sh BUILD_DIR     (KEEP=1 keeps the scratch folder;
#                                         LAUNCHER=1 starts the first run from
#                                         the launcher, as a user would)
#
# sample/prefix is a small Wine-style prefix: system.reg with the product's
# uninstall key (32-bit view of a 64-bit prefix), drive_c with the installed
# product, dosdevices/c: leading to drive_c. sample/patch is the patch
# folder as shipped, without the programs, which are copied in from the build.
set -eu

if [ $# -ne 1 ] || [ ! -x "$1/updater/tamblor" ]; then
    echo "usage: $0 BUILD_DIR   (BUILD_DIR/updater/tamblor must exist)" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tamblor-sample-XXXXXX")
cleanup() {
    if [ "${KEEP:-0}" = 1 ]; then
        echo "scratch folder kept: $scratch"
    else
        chmod -R u+w "$scratch" && rm -rf "$scratch"
    fi
}
trap cleanup EXIT

cp -a "$here/sample/prefix" "$scratch/prefix"    # keeps the dosdevices link
cp -a "$here/sample/patch" "$scratch/patch"
cp "$build/updater/tamblor" "$scratch/patch/"
if [ -x "$build/launcher/veskin" ]; then cp "$build/launcher/veskin" "$scratch/patch/"; fi
# A read-only patch file: its installed copy must come out writable.
chmod a-w "$scratch/patch/files/data/config.dat"

export WINEPREFIX="$scratch/prefix"
install="$WINEPREFIX/drive_c/Program Files (x86)/Sample"

show_install() {
    (cd "$install" && find . -type f | sort | while read -r f; do
        stat -c '%A %6s  modified %y  %n' "$f"
    done)
    echo "-- times of the patched files (birth / access / modify / change):"
    for f in sample.exe data/config.dat data/maps/map01.dat data/maps/map02.dat \
             movies/new/intro.txt; do
        if [ -f "$install/$f" ]; then
            stat --printf '  %n\n    birth %w | access %x\n    modify %y | change %z\n' "$install/$f" |
                sed "s|$install/||"
        fi
    done
}

echo "== installed product before the update (VERSION: $(cat "$install/VERSION"))"
show_install
echo

status=0
if [ "${LAUNCHER:-0}" = 1 ]; then
    # Enter presses the launcher's button; the updater it starts reads the
    # "y". The pipe through cat ends only when the updater has finished.
    echo "== first run: veskin, button, then answering y"
    printf '\ny\n' | "$scratch/patch/veskin" 2>&1 | cat
    [ "$(cat "$install/VERSION")" = "1.1" ] || status=1
else
    echo "== first run: answering y"
    echo y | "$scratch/patch/tamblor" || status=$?
    echo "tamblor exit status: $status"
fi
echo

echo "== installed product after the update"
show_install
echo "-- VERSION: $(cat "$install/VERSION")"
echo "-- uninst.log (rewritten; one line):"
cat "$install/uninst.log"
echo
echo "-- data/config.dat was read-only in the patch; its installed copy:"
stat -c '  %A %n' "$install/data/config.dat" | sed "s|$install/||"
cat "$install/data/config.dat"
echo

echo "== second run of the same patch: answering y"
status2=0
echo y | "$scratch/patch/tamblor" || status2=$?
echo "tamblor exit status: $status2"

[ "$status" -eq 0 ] && [ "$status2" -ne 0 ]
