#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages Glimmerdeck needs, when any is missing.
#   scripts/deps.sh          what building and running need
#   scripts/deps.sh --test   also what the tests need (test frameworks, virtual X server, clang
#                            for the second compiler, a headless Wayland compositor, the
#                            desktop-file and AppStream validators, dpkg-dev for the package, ...)
#   scripts/deps.sh --fuzz   also libFuzzer
set -euo pipefail

# qt6-wayland: the window on a Wayland desktop; libqt6svg6: themed icons that exist only as SVG.
packages=(cmake ninja-build g++ ccache pkg-config
          qt6-base-dev qt6-webengine-dev qt6-image-formats-plugins qt6-wayland libqt6svg6
          libjpeg-dev libxml2-dev adwaita-icon-theme fonts-crosextra-carlito)
if [[ "${1:-}" == "--test" || "${1:-}" == "--fuzz" ]]; then
    packages+=(libgtest-dev libgmock-dev libbenchmark-dev
               xvfb xauth xdotool xclip poppler-utils libjpeg-turbo-progs python3 pandoc clang-14
               dbus libglib2.0-bin gsettings-desktop-schemas
               tidy chromium
               weston desktop-file-utils appstream shared-mime-info libxml2-utils x11-utils dpkg-dev file)
    # The screen-reader check reads the window through AT-SPI.
    packages+=(at-spi2-core python3-pyatspi)
    # Character maps for localedef: a test builds a locale with a decimal comma.
    packages+=(locales)
fi
if [[ "${1:-}" == "--fuzz" ]]; then
    packages+=(libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}" >&2
sudo=()
if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
