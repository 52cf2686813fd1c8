#!/bin/sh
# Installs the Debian packages the build, the tests and the programs need, only when missing.
set -eu

PACKAGES="
build-essential cmake ninja-build pkg-config git
clang libclang-rt-14-dev
libgtest-dev libgmock-dev libbenchmark-dev
zlib1g-dev libpng-dev libjpeg62-turbo-dev
libsdl2-dev libfreetype-dev
libmpg123-dev libasound2-dev
libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libswresample-dev
libpocketsphinx-dev libsphinxbase-dev pocketsphinx-en-us
libespeak-ng-dev espeak-ng
libgtk-3-dev libx11-dev libxrandr-dev
imagemagick python3-pil sox lame ffmpeg mpg123 flite
xvfb xdotool x11-apps x11-utils xfonts-base
stress-ng
fonts-dejavu-core fonts-liberation
python3-aiosmtpd
fonts-sil-andika fonts-noto-color-emoji python3-fonttools
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    exit 0
fi

echo "Installing:$missing"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing
