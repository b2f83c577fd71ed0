#!/usr/bin/env bash
# Installs the built game into a temporary staging folder (DESTDIR and a prefix), checks every installed
# file (the command, the desktop entry, the icons, the AppStream metadata, the manual pages, the relay), starts the
# installed game through its command and through a launcher script, from another working directory with
# the prefix read-only, checks that only the per-user folder was written, then uninstalls and checks
# that nothing is left but what was there before.
# Usage: install_test.sh <build folder>
set -euo pipefail

build=$(cd "$1" && pwd)
app_id=example.quellmark.Skirmora
prefix=/opt/skirmora-install-test

fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
chmod 755 "$work"
# The install writes the build's manifest and folder list; a real install's are kept aside and put back.
saved=$work/saved
mkdir "$saved"
for f in install_manifest.txt install_folders.txt; do
  [ -e "$build/$f" ] && mv "$build/$f" "$saved/$f"
done
cleanup() {
  chmod -R u+w "$work" 2>/dev/null || true
  for f in install_manifest.txt install_folders.txt; do
    rm -f "$build/$f"
    [ -e "$saved/$f" ] && mv "$saved/$f" "$build/$f"
  done
  rm -rf "$work"
}
trap cleanup EXIT

stage=$work/stage
root=$stage$prefix
# Something of another program already in a shared folder: uninstalling must leave it and its folder.
mkdir -p "$root/share/applications"
echo "[Desktop Entry]" > "$root/share/applications/other.desktop"

DESTDIR=$stage cmake --install "$build" --prefix "$prefix" > "$work/install.log"

# --- The installed files ---
game_dir=$root/lib/games/skirmora
for f in skirmora Skirmora.data Skirmora.languages/en_GB.language; do
  [ -e "$game_dir/$f" ] || fail "missing $game_dir/$f"
done
[ -x "$game_dir/skirmora" ] || fail "the program is not executable"
launcher=$root/games/skirmora
[ -L "$launcher" ] || fail "the skirmora command is not a link"
[ "$(readlink "$launcher")" = "../lib/games/skirmora/skirmora" ] || fail "the command's link is not relative: $(readlink "$launcher")"
[ "$(readlink -f "$launcher")" = "$(readlink -f "$game_dir/skirmora")" ] || fail "the command does not lead to the program"

desktop=$root/share/applications/$app_id.desktop
[ -f "$desktop" ] || fail "missing desktop entry"
desktop-file-validate "$desktop" || fail "desktop entry invalid"
grep -qx "Categories=Game;ArcadeGame;" "$desktop" || fail "desktop entry categories"
grep -qx "Exec=$prefix/games/skirmora" "$desktop" || fail "desktop entry command"
grep -qx "Icon=$app_id" "$desktop" || fail "desktop entry icon"

for size in 16 32 48 64 128 256 512; do
  icon=$root/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  [ -f "$icon" ] || fail "missing icon $icon"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "icon $icon is not ${size}x${size}"
done
svg=$root/share/icons/hicolor/scalable/apps/$app_id.svg
[ -f "$svg" ] || fail "missing scalable icon"
grep -q "<svg" "$svg" || fail "the scalable icon is no SVG"

metainfo=$root/share/metainfo/$app_id.metainfo.xml
[ -f "$metainfo" ] || fail "missing AppStream metadata"
appstreamcli validate --no-net "$metainfo" || fail "AppStream metadata invalid"
for want in "<metadata_license>CC0-1.0</metadata_license>" '<release version="1.1.0.0"' "<content_rating" \
            "<launchable type=\"desktop-id\">$app_id.desktop</launchable>"; do
  grep -qF "$want" "$metainfo" || fail "metadata lacks $want"
done
[ "$(grep -c "<caption>" "$metainfo")" -ge 2 ] || fail "metadata needs two screenshot captions"

page=$root/share/man/man6/skirmora.6
[ -f "$page" ] || fail "missing manual page"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$work/page.txt") || fail "manual page does not format"
[ -z "$warnings" ] || fail "manual page warnings: $warnings"
for want in "/LOG" "Skirmora.prefs" "Vantrel/Skirmora" "Skirmora.data" "F2"; do
  grep -qF -- "$want" "$work/page.txt" || fail "manual page lacks $want"
done
[ -f "$root/share/doc/skirmora/copyright" ] || fail "missing copyright file"

relay=$root/games/skirmora-relay
[ -x "$relay" ] || fail "missing the relay program $relay"
read -r -a relay_launcher <<< "${SKIRMORA_TOOL_LAUNCHER:-}"
"${relay_launcher[@]}" "$relay" --version | grep -qx "skirmora-relay 1.1.0.0" || fail "the relay's --version"
page=$root/share/man/man6/skirmora-relay.6
[ -f "$page" ] || fail "missing the relay's manual page"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$work/page.txt") || fail "the relay's manual page does not format"
[ -z "$warnings" ] || fail "the relay's manual page warnings: $warnings"
grep -qF -- "--max-matches" "$work/page.txt" || fail "the relay's manual page lacks --max-matches"

# --- Runs of the installed game, read-only prefix, from another working directory ---
user=$work/user
mkdir -p "$user/home" "$user/data" "$user/tmp" "$user/cwd" "$user/bin"
# A launcher script of the kind a player or a desktop might write, outside the prefix.
# SKIRMORA_TOOL_LAUNCHER (an emulator's command, for a cross-built game) goes in front of the program.
printf '#!/bin/sh\nexec %s "%s" "$@"\n' "${SKIRMORA_TOOL_LAUNCHER:-}" "$launcher" > "$user/bin/start-skirmora"
chmod 755 "$user/bin/start-skirmora"
chmod -R a-w "$stage"
run_as=()
if [ "$(id -u)" -eq 0 ]; then
  # Root writes through missing write permissions; an unprivileged user is held to them.
  chown -R nobody "$user"
  run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
snapshot() {
  find "$stage" "$user" \( -path "$user/data" -o -path "$user/tmp" \) -prune -o \
    -printf '%p %y %s %m %T@\n' | sort
}
saves=$user/data/Vantrel/Skirmora
# Starts the game through $1 with /LOG, quits it, and checks what it wrote.
run_game() {
  local command=$1
  rm -rf "${user:?}/data/Vantrel"
  snapshot > "$work/before.txt"
  (
    cd "$user/cwd"
    # The game quits as the window's close on SIGTERM (SDL turns it into a quit event), saving its
    # preferences. SDL installs that handling when it starts: the signal waits until the process
    # catches it (bit 15 - 1 of SigCgt).
    env -i PATH=/usr/bin:/bin HOME="$user/home" XDG_DATA_HOME="$user/data" TMPDIR="$user/tmp" \
        SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LSAN_OPTIONS="${LSAN_OPTIONS:-}" ASAN_OPTIONS="${ASAN_OPTIONS:-}" \
        "${run_as[@]}" "${program_launcher[@]}" "$command" /LOG > "$work/run.log" 2>&1 &
    pid=$!
    for _ in $(seq 600); do
      if [ -n "${SKIRMORA_TOOL_LAUNCHER:-}" ]; then
        # An emulator catches every signal itself; SDL's audio thread starts after its handler is in.
        grep -qs '^SDLAudio' /proc/"$pid"/task/*/comm && break
      else
        mask=$(awk '/^SigCgt:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
        (( (16#${mask:-0} >> 14) & 1 )) && break
      fi
      sleep 0.05
    done
    kill -TERM "$pid" 2>/dev/null || true
    status=0
    wait "$pid" || status=$?
    echo "$status" > "$work/run.status"
  )
  [ "$(cat "$work/run.status")" = 0 ] || { cat "$work/run.log" >&2; fail "$command: the game ended with status $(cat "$work/run.status")"; }
  snapshot > "$work/after.txt"
  diff "$work/before.txt" "$work/after.txt" >&2 || fail "$command: the run wrote outside the per-user folder"
  [ -f "$saves/Skirmora.prefs" ] || { cat "$work/run.log" >&2; fail "$command: no preferences in the per-user folder"; }
  compgen -G "$saves/Log *.log" > /dev/null || fail "$command: no run log in the per-user folder"
  grep -q "Load language (en_GB):.*OK" "$saves"/Log*.log || fail "$command: the language packs were not found"
  [ -z "$(ls -A "$user/tmp")" ] || fail "$command: the run left files in the temporary folder: $(ls -A "$user/tmp")"
}
read -r -a launcher_words <<< "${SKIRMORA_TOOL_LAUNCHER:-}"
program_launcher=("${launcher_words[@]}")
run_game "$launcher"
program_launcher=()  # the script starts it through the launcher itself
run_game "$user/bin/start-skirmora"

# --- Uninstalling ---
chmod -R u+w "$stage"
DESTDIR=$stage cmake --build "$build" --target uninstall > "$work/uninstall.log"
left=$(cd "$stage" && find . -mindepth 1 | sort)
expected=$(printf '%s\n' ./opt ./opt/skirmora-install-test ./opt/skirmora-install-test/share \
  ./opt/skirmora-install-test/share/applications ./opt/skirmora-install-test/share/applications/other.desktop | sort)
[ "$left" = "$expected" ] || fail "after uninstalling, left: $(echo "$left" | tr '\n' ' ') (expected: $(echo "$expected" | tr '\n' ' '))"
[ ! -e "$build/install_manifest.txt" ] || fail "the manifest is still there"
echo "install test passed"
