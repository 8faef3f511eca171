#!/usr/bin/env bash
# Checks a Debian package of Chronivo: its files, its dependencies, lintian's verdict, the manual page, the
# metainfo, and that the unpacked program starts.
set -euo pipefail
deb=$(realpath "$1")
cd "$(dirname "$0")/.."
id=com.chronivo.Chronivo
doc=./usr/share/doc/chronivo
files=$(dpkg-deb -c "$deb" | awk '{print $6 ($7 ? " " $7 " " $8 : "")}')
for f in "./usr/bin/chronivo -> ../lib/chronivo/chronivo" ./usr/lib/chronivo/chronivo ./usr/lib/chronivo/zkrvdata \
  ./usr/lib/chronivo/zkrvprint ./usr/lib/chronivo/VIR1 ./usr/lib/chronivo/ZkrvPlug \
  "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml" \
  "./usr/share/icons/hicolor/scalable/apps/$id.svg" "./usr/share/icons/hicolor/256x256/apps/$id.png" \
  ./usr/share/man/man1/chronivo.1.gz "$doc/copyright" "$doc/changelog.Debian.gz" \
  "$doc/manual -> ../../chronivo/manual" ./usr/share/chronivo/manual/index.html; do
  grep -qxF "$f" <<<"$files" || { echo "$deb lacks $f"; exit 1; }
done
stray=$(grep -vE '^\./(usr/?|usr/bin/.*|usr/lib/?|usr/lib/chronivo/.*|usr/share/?|usr/share/(applications|metainfo|icons|doc|man|chronivo|lintian)(/.*)?)$' <<<"$files" || true)
[ -z "$stray" ] || { echo "unexpected files in $deb:"; echo "$stray"; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libqt6core6 libqt6widgets6 libqt6network6 libqt6multimedia6 libsodium23 libqt6sql6-sqlite libqt6keychain1; do
  grep -qE "(^|, )$lib( |,|$)" <<<"$depends" || { echo "Depends lacks $lib: $depends"; exit 1; }
done

# Any error or warning fails, and so do the hints that a program was built without the hardening flags or
# left unstripped. An override belongs in usr/share/lintian/overrides/chronivo with a comment saying why.
lintian_log=$(mktemp)
root=$(realpath "$(mktemp -d)")
trap 'rm -rf "$root" "$lintian_log"' EXIT
lintian --display-info --tag-display-limit 0 --fail-on none "$deb" >"$lintian_log" 2>&1 ||
  { echo "lintian did not run:"; cat "$lintian_log"; exit 1; }
if grep -qE '^(E|W): |^I: [^ ]+: (hardening-|binary-has-unneeded-section|unstripped-)' "$lintian_log"; then
  echo "lintian on $(basename "$deb"):"
  cat "$lintian_log"
  exit 1
fi

dpkg-deb -x "$deb" "$root"
version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/chronivo" --version)
package_version=$(dpkg-deb -f "$deb" Version)
# The program knows the upstream version; the package adds its Debian revision.
[ "$version" = "Chronivo ${package_version%-*}" ] || { echo "--version printed '$version' for $package_version"; exit 1; }
newest=$(zcat "$root/usr/share/doc/chronivo/changelog.Debian.gz" | head -n 1)
[[ "$newest" == "chronivo ($package_version) "* ]] || { echo "changelog.Debian starts '$newest'"; exit 1; }
# The licence paragraph (the last "License: MIT") holds the text of LICENSE.
licence=$(awk '/^License: MIT$/ { n = NR } { line[NR] = $0 } END { for (i = n + 1; i <= NR; i++) print line[i] }' \
  "$root/usr/share/doc/chronivo/copyright" | sed 's/^ //; s/^\.$//')
diff <(echo "$licence") <(tail -n +5 LICENSE) || { echo "the copyright file's licence text differs from LICENSE"; exit 1; }

# The manual page: formats without a warning and tells what the program is.
man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$root/usr/share/man/man1/chronivo.1.gz" 2>&1 >/dev/null)
[ -z "$man_warnings" ] || { echo "man chronivo warns: $man_warnings"; exit 1; }
page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$root/usr/share/man/man1/chronivo.1.gz")
for expected in "chronivo - employee time clock station" "--version" "/usr/lib/chronivo" "/usr/share/doc/chronivo/manual"; do
  grep -qF -- "$expected" <<<"$page" || { echo "man chronivo lacks '$expected':"; echo "$page"; exit 1; }
done
[ -f "$root/usr/share/doc/chronivo/manual/reports.html" ] || { echo "the manual's link in the doc folder leads nowhere"; exit 1; }

desktop-file-validate "$root/usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml"
echo "package ok: $(basename "$deb") ($version; Depends: $depends)"
