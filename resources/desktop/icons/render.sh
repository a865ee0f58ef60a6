#!/usr/bin/env bash
# Renders the PNG icons from ../veldora.svg (Debian: librsvg2-bin), and veldora.ico for the
# Windows program and its installer from them. Run after changing the SVG and commit the
# results; the build only copies them.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" ../veldora.svg -o "veldora-$size.png"
done

# The .ico holds the PNGs themselves (as Windows reads them from Vista on): a header, one
# 16-byte entry a size, then the images.
le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16 & 65535)); }
ico_sizes=(16 24 32 48 64 128 256)
{
  le16 0; le16 1; le16 ${#ico_sizes[@]}
  offset=$((6 + 16 * ${#ico_sizes[@]}))
  for size in "${ico_sizes[@]}"; do
    bytes=$(stat -c %s "veldora-$size.png")
    printf "\\x$(printf %02x $((size & 255)))\\x$(printf %02x $((size & 255)))\\x00\\x00"
    le16 1; le16 32; le32 "$bytes"; le32 "$offset"
    offset=$((offset + bytes))
  done
  for size in "${ico_sizes[@]}"; do cat "veldora-$size.png"; done
} >veldora.ico
