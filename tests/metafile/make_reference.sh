#!/bin/sh
# Regenerates the reference thumbnails in reference/ from renders of independent
# programs (needs the Debian packages inkscape, libwmf-bin and imagemagick; the
# tests themselves need none of them). Each thumbnail is the render composited on
# white and reduced to 32 x 32 with a box filter, as the test reduces its own.
set -eu
fixtures=${1:-$(dirname "$0")/../fixtures}
out=$(dirname "$0")/reference
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

thumb() { convert "$1" -background white -alpha remove -alpha off -filter box -resize '32x32!' -depth 8 "PNG24:$2"; }

for f in anim0002.wmf art-nouveau_lo.wmf burger.wmf fulltest.wmf tiger_inkscape.wmf \
         art-nouveau_lo.emf test-002.emf test-048.emf; do
    inkscape --export-type=png --export-background=white --export-background-opacity=1 \
        --export-filename="$tmp/$f.png" "$fixtures/$f" >/dev/null 2>&1
    thumb "$tmp/$f.png" "$out/$f.png"
done
# Inkscape puts a metafile without a placeable header on a whole page; wmf2gd
# crops it to what it draws, as we do.
wmf2gd -o "$tmp/text.png" "$fixtures/text_nonplaceable.wmf"
thumb "$tmp/text.png" "$out/text_nonplaceable.wmf.png"
