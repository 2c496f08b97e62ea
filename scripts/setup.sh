#!/usr/bin/env bash
# Installs the Debian packages the project needs (only what is missing), using sudo when not root.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache lld pkg-config git zip unzip
    clang libclang-rt-14-dev
    # On a Wayland desktop that leaves decorations to the client, SDL draws the title bar and close button
    # through libdecor, whose drawing is a plugin: only recommended by libdecor, so the install below, which
    # takes no recommended packages, would leave the window without a frame.
    libdecor-0-plugin-1-cairo
    libsdl2-dev libopenal-dev libopenal1 libexpat1-dev zlib1g-dev libminizip-dev libjpeg62-turbo-dev
    libpng-dev libmng-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core
    libgl1-mesa-dev libegl1-mesa-dev libgl1-mesa-dri
    xvfb xauth x11-utils xdotool openbox sox imagemagick libjpeg-turbo-progs python3 libx11-6 libx11-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    # The install run validates the installed desktop entry and metainfo with these.
    desktop-file-utils appstream
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
