#!/usr/bin/env bash
# Checks a Debian package of Chronivo: its files, its dependencies, and that the unpacked program starts.
set -euo pipefail
deb=$1
id=com.chronivo.Chronivo
files=$(dpkg-deb -c "$deb" | awk '{print $6 ($7 ? " " $7 " " $8 : "")}')
for f in "./usr/bin/chronivo -> ../lib/chronivo/chronivo" ./usr/lib/chronivo/chronivo ./usr/lib/chronivo/zkrvdata \
  ./usr/lib/chronivo/zkrvprint ./usr/lib/chronivo/VIR1 ./usr/lib/chronivo/ZkrvPlug \
  "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml" \
  "./usr/share/icons/hicolor/scalable/apps/$id.svg" "./usr/share/icons/hicolor/256x256/apps/$id.png"; do
  grep -qxF "$f" <<<"$files" || { echo "$deb lacks $f"; exit 1; }
done
stray=$(grep -vE '^\./(usr/?|usr/bin/.*|usr/lib/?|usr/lib/chronivo/.*|usr/share/?|usr/share/(applications|metainfo|icons|doc)(/.*)?)$' <<<"$files" || true)
[ -z "$stray" ] || { echo "unexpected files in $deb:"; echo "$stray"; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libqt6core6 libqt6widgets6 libqt6network6 libqt6multimedia6 libsodium23 libqt6sql6-sqlite; do
  grep -qE "(^|, )$lib( |,|$)" <<<"$depends" || { echo "Depends lacks $lib: $depends"; exit 1; }
done

root=$(realpath "$(mktemp -d)")
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/chronivo" --version)
[ "$version" = "Chronivo $(dpkg-deb -f "$deb" Version)" ] || { echo "--version printed '$version'"; exit 1; }
desktop-file-validate "$root/usr/share/applications/$id.desktop"
echo "package ok: $(basename "$deb") ($version; Depends: $depends)"
