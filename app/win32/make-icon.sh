#!/usr/bin/env bash
# Draws the program's icon (three stacked layers on the window's pale green)
# and writes t506.ico (48, 32 and 16 pixels) beside this script. The icon is
# committed; run this only to change it (needs ImageMagick).
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
convert=/usr/bin/convert
[ -x "$convert" ] || convert=convert


args=(-size 48x48 xc:none -fill "rgb(192,220,192)" -stroke "rgb(120,150,120)" -strokewidth 2
      -draw "roundrectangle 1,1 46,46 7,7")
for stripe in "25 #3a6ea5" "15 #e0a030" "5 #c03030"; do
  read -r y colour <<<"$stripe"
  args+=(-fill "$colour" -stroke "#203020" -strokewidth 2
         -draw "polygon 4,$((y + 9)) 24,$y 44,$((y + 9)) 24,$((y + 18))")
done
"$convert" "${args[@]}" "$tmp/icon48.png"
"$convert" "$tmp/icon48.png" -resize 32x32 "$tmp/icon32.png"
"$convert" "$tmp/icon48.png" -resize 16x16 "$tmp/icon16.png"
"$convert" "$tmp/icon16.png" "$tmp/icon32.png" "$tmp/icon48.png" t506.ico
echo "wrote $(pwd)/t506.ico"
