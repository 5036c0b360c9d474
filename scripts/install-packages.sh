#!/usr/bin/env bash
# Installs the Debian packages the build needs, plus any named on the command line, skipping what is there.
set -euo pipefail
# mpg123: the encoder tests hold mp3enc --decode against its -w output.
# flac, opus-tools: the cover tests make FLAC and Opus sources with pictures; the reader tests make FLAC, Ogg FLAC
# and Opus sources with them.
# libflac-dev, libvorbis-dev, libopusfile-dev: mp3enc reads FLAC and Ogg FLAC, Ogg Vorbis and Opus with them.
# python3-mutagen: the encoder's tag tests read sources and results with mutagen, as an independent judge.
# dbus-daemon: the notification tests start a session bus of their own.
# dpkg-dev, lintian, appstream, desktop-file-utils: the Debian package and its checks.
packages=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-qpa-plugins
          libmp3lame-dev libmpg123-dev libsndfile1-dev libtag1-dev libflac-dev libvorbis-dev libopusfile-dev
          clang-format mpg123 flac opus-tools python3-mutagen dbus-daemon
          dpkg-dev lintian appstream desktop-file-utils "$@")
# librsvg2-bin, fonts-dejavu-core: the icons, the banner and the logo are rendered from their SVG sources at build
# time, their words set in DejaVu Sans.
packages+=(librsvg2-bin fonts-dejavu-core)
# qt6-tools-dev, qt6-l10n-tools: CMake's qt_add_translations, lupdate and lrelease build the window's translations;
# qt6-translations-l10n: Qt's own texts (dialog buttons) in the user's language.
packages+=(qt6-tools-dev qt6-l10n-tools qt6-translations-l10n)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
((${#missing[@]})) || exit 0
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}" >&2
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q -o DPkg::Lock::Timeout=900 "${missing[@]}" >&2
