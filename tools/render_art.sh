#!/usr/bin/env bash
# Renders every drawing art/src/<name>.svg to art/<name>.png, at the pixel size written in the
# drawing's own width and height. The PNGs are committed, so only changed drawings need this.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v rsvg-convert >/dev/null; then
  echo "rsvg-convert is missing; it comes with the Debian package librsvg2-bin."
  exit 1
fi

count=0
for svg in art/src/*.svg; do
  name=$(basename "$svg" .svg)
  rsvg-convert --format=png --output="art/$name.png" "$svg"
  count=$((count + 1))
done
echo "Rendered $count drawings into art/."
