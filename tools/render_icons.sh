#!/usr/bin/env bash
# Renders the game's icon to the PNGs that the installation puts into the desktop's icon theme. Needs librsvg2-bin.
set -euo pipefail
cd "$(dirname "$0")/.."
for size in 16 22 24 32 48 64 128 256 512; do
    folder="assets/Desktop/hicolor/${size}x${size}/apps"
    mkdir -p "$folder"
    rsvg-convert --width "$size" --height "$size" --output "$folder/vintaro.png" assets/Branding/Icon.svg
done
