#!/usr/bin/env bash
# Builds the Debian package into a temporary folder and checks it: its name, every file under /usr,
# the command and the game folder, dependencies from the shared libraries, the compressed manual page,
# the machine-readable copyright with the font's licence, no lintian errors or warnings, the -dbgsym
# package beside it, the modes of every entry under a umask of 077, two builds the same bytes; and that
# the package build left the build's install manifest as it was.
# Usage: package_test.sh <build folder>
set -euo pipefail

build=$(cd "$1" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
manifest=$build/install_manifest.txt
before=absent
[ -e "$manifest" ] && before=$(md5sum < "$manifest")

# Under a umask that gives nobody else any access, as a careful maintainer's shell has; with one fixed
# time stamp, twice, so the two packages must be the same bytes.
export SOURCE_DATE_EPOCH=1767225600
for pass in 1 2; do
  mkdir -p "$work/pass$pass"
  (umask 077 && cd "$build" && cpack -G DEB -B "$work/pass$pass" > "$work/cpack.log") ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
done
cp "$work/pass1/"*.deb "$work/pass1/"*.ddeb "$work/"
after=absent
[ -e "$manifest" ] && after=$(md5sum < "$manifest")
[ "$before" = "$after" ] || fail "the package build changed $manifest"

arch=${SKIRMORA_PACKAGE_ARCHITECTURE:-$(dpkg --print-architecture)}
deb=$work/skirmora_1.1.0.0_${arch}.deb
[ -f "$deb" ] || fail "no $deb: $(ls "$work")"

# The -dbgsym package's folders are made by CPack itself after the staging, so only `make package`
# (which packs under umask 022) and scripts/check-package vouch for its bytes and modes.
[ -f "$work/skirmora-dbgsym_1.1.0.0_${arch}.ddeb" ] || fail "no -dbgsym package: $(ls "$work")"
for file in "$deb"; do
  [ -f "$file" ] || fail "no $file: $(ls "$work")"
  cmp -s "$work/pass1/$(basename "$file")" "$work/pass2/$(basename "$file")" ||
    fail "two builds of $(basename "$file") differ"
  # Folders and programs 0755, other files 0644, whatever the umask of the build.
  odd=$(dpkg-deb -c "$file" | awk '$1 !~ /^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x|lrwxrwxrwx)$/' || true)
  [ -z "$odd" ] || fail "$(basename "$file") has entries of unusual modes: $odd"
done
# Listed into a file first: grep -q ending the pipe early would kill dpkg-deb and fail it under pipefail.
dpkg-deb -c "$work/skirmora-dbgsym_1.1.0.0_${arch}.ddeb" > "$work/dbgsym.txt"
grep -q '/usr/lib/debug/.build-id/.*\.debug$' "$work/dbgsym.txt" || fail "the dbgsym package holds no debug file"

dpkg-deb -c "$deb" | awk '{print $6}' > "$work/files.txt"
outside=$(grep -v '^\./usr/' "$work/files.txt" | grep -vx '\./' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
for want in ./usr/games/skirmora ./usr/lib/games/skirmora/skirmora ./usr/lib/games/skirmora/Skirmora.data \
            ./usr/lib/games/skirmora/Skirmora.languages/en_GB.language \
            ./usr/share/applications/example.quellmark.Skirmora.desktop \
            ./usr/share/metainfo/example.quellmark.Skirmora.metainfo.xml \
            ./usr/share/icons/hicolor/scalable/apps/example.quellmark.Skirmora.svg \
            ./usr/share/icons/hicolor/512x512/apps/example.quellmark.Skirmora.png \
            ./usr/share/man/man6/skirmora.6.gz ./usr/games/skirmora-relay ./usr/share/man/man6/skirmora-relay.6.gz \
            ./usr/share/doc/skirmora/copyright \
            ./usr/share/doc/skirmora/changelog.gz; do
  grep -qx -- "$want" "$work/files.txt" || fail "the package lacks $want"
done

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libpng16-16; do
  grep -q "$lib" <<< "$depends" || fail "Depends lacks $lib: $depends"
done

dpkg-deb -x "$deb" "$work/tree"
copyright=$work/tree/usr/share/doc/skirmora/copyright
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" || fail "copyright is not machine-readable"
grep -q '^License: LicenseRef-proprietary$' "$copyright" || fail "copyright lacks the game's own licence"
grep -q 'SIL OPEN FONT LICENSE Version 1.1' "$copyright" || fail "copyright lacks the font's licence"
grep -q 'Ryoichi Tsunekawa' "$copyright" || fail "copyright lacks the font's author"

lintian --no-tag-display-limit "$deb" > "$work/lintian.txt" 2>&1 || true
cat "$work/lintian.txt"
! grep -E '^[EW]: ' "$work/lintian.txt" || fail "lintian reports errors or warnings"
echo "package test passed"
