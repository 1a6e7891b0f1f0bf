#!/usr/bin/env bash
# Renders the built-in prize pictures to the PNGs that the bundled server hands out. Needs librsvg2-bin.
set -euo pipefail
cd "$(dirname "$0")/.."
for picture in tools/prizes/*.svg; do
    rsvg-convert --width 256 --height 256 --output "assets/Server/prizes/$(basename "$picture" .svg).png" "$picture"
done
