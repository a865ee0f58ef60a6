#!/usr/bin/env bash
# Renders the PNG icons from ../veldora.svg (Debian: librsvg2-bin). Run after changing the SVG
# and commit the PNGs; the build only copies them.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" ../veldora.svg -o "veldora-$size.png"
done
