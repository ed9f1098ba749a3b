#!/usr/bin/env bash
# Renders every drawing art/src/<name>.svg to art/<name>.png, at the pixel size written in the
# drawing's own width and height. The opaque background is stored as art/<name>.jpg instead: it
# reads several times faster at the screen's size. The pictures are committed, so only changed
# drawings need this.
set -euo pipefail
cd "$(dirname "$0")/.."

# Pictures stored as JPEG (opaque, large), and how: quality 95 without chroma subsampling keeps
# every pixel of the shown picture within a few levels of the PNG's.
JPEG_PICTURES=" bg_forge "
JPEG_OPTIONS=(-quality 95 -sample 1x1 -optimize)

if ! command -v rsvg-convert >/dev/null; then
  echo "rsvg-convert is missing; it comes with the Debian package librsvg2-bin."
  exit 1
fi
if ! command -v pngtopnm >/dev/null || ! command -v cjpeg >/dev/null; then
  echo "pngtopnm or cjpeg is missing; they come with the Debian packages netpbm and libjpeg-turbo-progs."
  exit 1
fi

count=0
for svg in art/src/*.svg; do
  name=$(basename "$svg" .svg)
  if [[ "$JPEG_PICTURES" == *" $name "* ]]; then
    tmp=$(mktemp --suffix=.png)
    rsvg-convert --format=png --output="$tmp" "$svg"
    pngtopnm "$tmp" | cjpeg "${JPEG_OPTIONS[@]}" -outfile "art/$name.jpg"
    rm -f "$tmp"
  else
    rsvg-convert --format=png --output="art/$name.png" "$svg"
  fi
  count=$((count + 1))
done
# The game's icon, at every size the desktop's icon theme holds (art/icon/<size>.png).
for size in 16 24 32 48 64 128 256 512; do
  rsvg-convert --format=png --width="$size" --height="$size" --output="art/icon/$size.png" \
    art/icon/org.brassvale.Brassvale.svg
done
echo "Rendered $count drawings into art/ and the icon into art/icon/."
