#!/usr/bin/env bash
# Renders the pixel-exact pictures and the cursor of Favolino from their sources in this folder,
# generates the four clock frames of the reading picture, and the icons of the desktop package.
# Needs rsvg-convert (Debian: librsvg2-bin) and ImageMagick's convert (Debian: imagemagick).
# Run it after changing a source; the outputs are committed, so building needs neither tool.
set -euo pipefail
src="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
res="$(dirname "$src")"
pkg="$(dirname "$res")/packaging/icons/hicolor"

for tool in rsvg-convert convert identify; do
  command -v "$tool" >/dev/null || { echo "render.sh: $tool is missing (librsvg2-bin, imagemagick)" >&2; exit 1; }
done

# Renders an SVG at its own pixel size and checks the result's size.
render() { # source.svg output.png width height
  rsvg-convert --width "$3" --height "$4" --output "$2" "$1"
  local got
  got="$(identify -format '%wx%h' "$2")"
  [ "$got" = "$3x$4" ] || { echo "render.sh: $2 is $got, expected $3x$4" >&2; exit 1; }
}

mkdir -p "$res/pictures" "$res/cursors"
render "$src/pergamena_top.svg"    "$res/pictures/pergamena_top.png"    354 27
render "$src/pergamena_bottom.svg" "$res/pictures/pergamena_bottom.png" 369 31
render "$src/cursore.svg"          "$res/pictures/cursore.png"          16 16
render "$src/mail.svg"             "$res/pictures/mail.png"             14 11
render "$src/site2.svg"            "$res/pictures/site2.png"            155 29

# The hand cursor is drawn pixel by pixel: two colours and no smoothing, as a cursor must be.
convert "$src/201.xpm" -define png:exclude-chunks=date,time PNG32:"$res/cursors/201.png"

# Reading picture: the same open book and clock, the hand at 12, 3, 6 and 9 o'clock.
for frame in 0:103 90:104 180:105 270:106; do
  sed "s/@ANGLE@/${frame%%:*}/" "$src/clock_frame.svg.in" > "$res/icons/${frame##*:}.svg"
done

# Desktop package: the application icon and the icon of the launchers made for one story.
mkdir -p "$pkg/scalable/apps"
cp "$res/icons/app.svg" "$pkg/scalable/apps/favolino.svg"
cp "$res/icons/101.svg" "$pkg/scalable/apps/favolino-storia.svg"
for size in 32 48 64 128 256; do
  mkdir -p "$pkg/${size}x${size}/apps"
  render "$res/icons/app.svg" "$pkg/${size}x${size}/apps/favolino.png" "$size" "$size"
  render "$res/icons/101.svg" "$pkg/${size}x${size}/apps/favolino-storia.png" "$size" "$size"
done
echo "render.sh: done"
