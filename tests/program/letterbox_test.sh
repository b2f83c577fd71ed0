#!/usr/bin/env bash
# The real program in full screen under Xvfb on desktops that are not 16:9 (16:10, 21:9, 5:4): the window
# covers the desktop, the drawing area is the largest 16:9 area centred in it with black bars, and F2
# saves the area alone.
# Usage: letterbox_test.sh <build folder>
set -euo pipefail
program=$(readlink -f "$1")/game/skirmora
for tool in xvfb-run xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "letterbox_test: $tool is missing"; exit 1; }
done

if [ -z "${SKIRMORA_LETTERBOX_INSIDE:-}" ]; then
  status=0
  # desktop, area, where the area's top-left corner lies
  for row in "1280x800 1280x720 0 40" "2560x1080 1920x1080 320 0" "1280x1024 1280x720 0 152"; do
    set -- $row
    SKIRMORA_LETTERBOX_INSIDE=1 xvfb-run -a -s "-screen 0 $1x24" "$0" "$program" "$@" || status=1
  done
  exit $status
fi

program=$1 desktop=$2 area=$3 left=$4 top=$5
width=${area%x*} height=${area#*x}
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
saves=$work/data/Vantrel/Skirmora
mkdir -p "$saves"
printf '\xef\xbb\xbf[Settings]\r\nLanguage = en_GB\r\nGameScreen = 0\r\n' > "$saves/Skirmora.prefs"
cd "$work"
# SKIRMORA_LAUNCHER: the emulator a cross-built program runs under (empty natively).
env HOME="$work" XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy ${SKIRMORA_LAUNCHER:-} "$program" &
pid=$!
timeout 120 xdotool search --sync --name Skirmora >/dev/null || { echo "letterbox_test $desktop: no window"; exit 1; }
sleep 6  # the splashes, then the main menu
# A loaded machine or a sanitizer build may still be starting up and miss the key, or take a while to
# write the file: F2 again every 3 s until a screenshot is there, then a moment for it to be whole.
for _ in $(seq 20); do
  xdotool keydown F2; sleep 0.1; xdotool keyup F2
  for _ in $(seq 30); do
    compgen -G "$saves/*.bmp" >/dev/null && break 2
    sleep 0.1
  done
done
sleep 1
import -window root "$work/root.png"

fail() { echo "letterbox_test $desktop: $*"; exit 1; }
read -r shotWidth shotHeight < <(identify -format '%w %h\n' "$saves"/*.bmp | head -1)
[ "$shotWidth x $shotHeight" = "$width x $height" ] || fail "screenshot is ${shotWidth}x${shotHeight}, not $area"
# The brightest red of a strip: 0 is black.
brightest() { convert "$work/root.png" -crop "$1" +repage -format '%[fx:maxima.r]' info:; }
inside=$(brightest "${width}x${height}+${left}+${top}")
[ "$inside" != 0 ] || fail "the area is black"
if [ "$top" -gt 0 ]; then
  [ "$(brightest "${width}x${top}+0+0")" = 0 ] || fail "the bar above is not black"
  [ "$(brightest "${width}x${top}+0+$((top + height))")" = 0 ] || fail "the bar below is not black"
  [ "$(brightest "${width}x1+0+${top}")" != 0 ] || fail "the area does not start at row $top"
fi
if [ "$left" -gt 0 ]; then
  [ "$(brightest "${left}x${height}+0+0")" = 0 ] || fail "the bar on the left is not black"
  [ "$(brightest "${left}x${height}+$((left + width))+0")" = 0 ] || fail "the bar on the right is not black"
  [ "$(brightest "1x${height}+${left}+0")" != 0 ] || fail "the area does not start at column $left"
fi
echo "letterbox_test $desktop: area $area at $left,$top, bars black, screenshot $area"
