#!/usr/bin/env bash
# Builds the Debian package and checks it: lintian without errors, the AppStream entry and the desktop file
# valid, and the unpacked package converting a WAV file with its own mp3enc. With --install it is installed
# with apt-get and removed again, and nothing of it may stay behind (needs root or sudo).
# Usage: scripts/package-check.sh [--install] [BUILD_DIR]
#   Without BUILD_DIR the package is built from a fresh clone of this repository's last commit.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
install=0
build=
for argument in "$@"; do
    case $argument in
    --install) install=1 ;;
    -*) echo "package-check: unknown switch $argument" >&2; exit 2 ;;
    *) build=$(cd "$argument" && pwd) ;;
    esac
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package-check: $*" >&2; exit 1; }

if [ -z "$build" ]; then
    "$here/scripts/install-packages.sh"
    git clone --quiet "$here" "$work/source"
    build="$work/build"
    cmake -S "$work/source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
    cmake --build "$build" >&2
fi
(cd "$build" && cpack -G DEB -B "$work/package" >&2)
debs=("$work"/package/corvalen_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single corvalen_*.deb in the CPack output"
deb=${debs[0]}
echo "package-check: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# Errors fail; warnings and the rest are printed for a person to judge.
lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges' || true
lintian --fail-on error "$deb" > /dev/null 2>&1 || fail "lintian reports errors"

root="$work/root"
mkdir "$root"
dpkg-deb -x "$deb" "$root"
for file in usr/bin/corvalen usr/bin/corvalen-batch usr/bin/mp3enc usr/lib/corvalen/corvalen \
    usr/lib/corvalen/corvalen-batch usr/lib/corvalen/mp3enc \
    usr/lib/corvalen/corvalen.html usr/share/applications/corvalen.desktop \
    usr/lib/corvalen/translations/corvalen_de.qm usr/lib/corvalen/translations/corvalen_fr.qm \
    usr/lib/corvalen/translations/corvalen_es.qm \
    usr/share/metainfo/org.corvalen.Corvalen.metainfo.xml usr/share/icons/hicolor/scalable/apps/corvalen.svg \
    usr/share/man/man1/corvalen.1.gz usr/share/man/man1/corvalen-batch.1.gz usr/share/man/man1/mp3enc.1.gz \
    usr/share/doc/corvalen/copyright \
    usr/share/doc/corvalen/changelog.gz; do
    [ -e "$root/$file" ] || fail "missing in the package: /$file"
done
# Every icon is the packaged SVG drawn at its size: none can drift from the drawing.
icons="$root/usr/share/icons/hicolor"
for size in 16 24 32 48 64 96 128 256; do
    [ -f "$icons/${size}x${size}/apps/corvalen.png" ] || fail "no ${size} px icon"
done
for icon in "$icons"/*x*/apps/corvalen.png; do
    size=$(basename "$(dirname "$(dirname "$icon")")")
    rsvg-convert --width "${size%x*}" --height "${size#*x}" --output "$work/icon.png" "$icons/scalable/apps/corvalen.svg"
    cmp -s "$icon" "$work/icon.png" || fail "the $size icon is not corvalen.svg drawn at that size"
done
# The licence in the machine-readable copyright file (lintian reads its form) and in the AppStream entry.
copyright="$root/usr/share/doc/corvalen/copyright"
[ "$(head -1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
    fail "the copyright file is not in the machine-readable format"
[ "$(grep -c -x 'License: GPL-3.0-or-later' "$copyright")" -eq 2 ] ||
    fail "the copyright file does not grant GPL-3.0-or-later with its licence paragraph"
grep -q '<project_license>GPL-3.0-or-later</project_license>' \
    "$root/usr/share/metainfo/org.corvalen.Corvalen.metainfo.xml" || fail "the AppStream entry names another licence"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.corvalen.Corvalen.metainfo.xml" ||
    fail "appstreamcli validate failed"
desktop-file-validate "$root/usr/share/applications/corvalen.desktop" || fail "desktop-file-validate failed"
# "Open with Corvalen" in file managers: the files go to the window's list.
grep -qx 'Exec=corvalen --add %F' "$root/usr/share/applications/corvalen.desktop" ||
    fail "the desktop entry does not open files with corvalen --add"
for type in audio/x-wav audio/mpeg audio/flac audio/x-aiff audio/ogg audio/x-opus+ogg; do
    grep -q "^MimeType=.*$type;" "$root/usr/share/applications/corvalen.desktop" ||
        fail "the desktop entry does not open $type"
done
version=$(dpkg-deb -f "$deb" Version)
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/org.corvalen.Corvalen.metainfo.xml" ||
    fail "the AppStream entry names no release $version"

# One second of a 444 Hz square wave, 8 kHz mono 16-bit, written byte by byte.
wav() {
    local samples=8000 high low period=18 k
    printf 'RIFF'; printf '%08x' $((36 + 2 * samples)) | sed 's/\(..\)\(..\)\(..\)\(..\)/\\x\4\\x\3\\x\2\\x\1/' |
        xargs -0 printf
    printf 'WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00\x10\x00'
    printf 'data'; printf '%08x' $((2 * samples)) | sed 's/\(..\)\(..\)\(..\)\(..\)/\\x\4\\x\3\\x\2\\x\1/' |
        xargs -0 printf
    # Sample bytes without a zero: a shell variable cannot hold one.
    high=$(printf '\x01\x30%.0s' $(seq $((period / 2))))
    low=$(printf '\x01\xd0%.0s' $(seq $((period / 2))))
    for ((k = 0; k < samples; k += period)); do printf '%s%s' "$high" "$low"; done | head -c $((2 * samples))
}
tone="$work/tone"
mkdir "$tone"
wav > "$tone/tone.wav"
"$root/usr/bin/mp3enc" --version | head -1 | grep -q "^mp3enc $version" || fail "mp3enc --version"
"$root/usr/bin/mp3enc" -b 64 "$tone/tone.wav" || fail "the unpacked mp3enc did not convert a WAV file"
[ -s "$tone/tone.mp3" ] || fail "no tone.mp3"
"$root/usr/bin/mp3enc" --decode "$tone/tone.mp3" "$tone/back.wav" || fail "the unpacked mp3enc did not decode"
[ "$(head -c 4 "$tone/back.wav")" = RIFF ] || fail "back.wav is no WAV file"
echo "package-check: lintian, appstreamcli, desktop-file-validate and the unpacked mp3enc passed"

((install)) || exit 0
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
! dpkg-query -W corvalen > /dev/null 2>&1 || fail "corvalen is installed already; remove it first"
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q -o DPkg::Lock::Timeout=900 "$deb" >&2
dpkg-query -L corvalen > "$work/files"
/usr/bin/mp3enc --version > /dev/null || fail "the installed mp3enc does not start"
man -w mp3enc > /dev/null || fail "no manual page mp3enc(1) after the install"
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get remove -y -q -o DPkg::Lock::Timeout=900 corvalen >&2
left=()
while read -r path; do
    # Folders the package shares with others (/usr/share/icons/...) stay; its own ones go.
    if [ -L "$path" ] || [ -f "$path" ] || [[ $path == /usr/lib/corvalen || $path == /usr/share/doc/corvalen ]]; then
        [ -e "$path" ] || [ -L "$path" ] && left+=("$path")
    fi
done < "$work/files"
((${#left[@]} == 0)) || fail "left behind after apt-get remove: ${left[*]}"
echo "package-check: installed with apt-get and removed without a trace"
