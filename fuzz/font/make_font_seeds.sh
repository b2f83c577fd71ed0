#!/bin/sh
# Seeds of fuzz_font: a text, a NUL, a size in points (one byte), then the font's bytes; one seed per
# font of the machine that the game's content build uses (Bebas Neue) or that any Debian system has.
set -eu
out=$1
mkdir -p "$out"
n=0
for font in /usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf; do
  [ -f "$font" ] || continue
  n=$((n + 1))
  { printf 'SKIRMORA 1.1 \303\251 c{HITS}\000\030'; cat "$font"; } > "$out/font-$n"
done
