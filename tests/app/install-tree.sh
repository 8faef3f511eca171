#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR under /usr and checks the installed tree: its file list, the
# program started through its link in bin finding its helpers, --version, the desktop entry and metainfo, the
# manual reachable from the documentation folder.
# Arguments: the build directory, then the file names of the shipped programs.
set -euo pipefail
build=$1
shift
source=$(realpath "$(dirname "$0")/../..")
dest=$(realpath "$(mktemp -d)")
trap 'rm -rf "$dest"' EXIT
DESTDIR=$dest cmake --install "$build" --prefix /usr >/dev/null

id=com.chronivo.Chronivo
expected=(usr/bin/chronivo "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml"
  "usr/share/icons/hicolor/scalable/apps/$id.svg" usr/share/man/man1/chronivo.1.gz usr/share/doc/chronivo/copyright
  usr/share/doc/chronivo/changelog.Debian.gz usr/share/doc/chronivo/manual usr/share/lintian/overrides/chronivo)
for page in "$source"/docs/manual/*.md; do expected+=("usr/share/chronivo/manual/$(basename "${page%.md}").html"); done
for program in "$@"; do expected+=("usr/lib/chronivo/$program"); done
for size in 16 32 48 64 128 256; do expected+=("usr/share/icons/hicolor/${size}x$size/apps/$id.png"); done
diff -u <(printf '%s\n' "${expected[@]}" | sort) <(cd "$dest" && find . ! -type d | sed 's|^\./||' | sort)

[ "$(readlink "$dest/usr/bin/chronivo")" = ../lib/chronivo/chronivo ] || { echo "bin/chronivo is not a relative link"; exit 1; }
[ -f "$dest/usr/share/doc/chronivo/manual/index.html" ] || { echo "the documentation folder does not lead to the manual"; exit 1; }
for program in "$@"; do
  [ -x "$dest/usr/lib/chronivo/$program" ] || { echo "$program is not executable"; exit 1; }
done

# Started through the link, with no display, the program names its own directory as the helpers' one.
helpers=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$dest/usr/bin/chronivo" --help |
  sed -n 's/^Helper programs are taken from: //p')
[ "$helpers" = "$dest/usr/lib/chronivo" ] || { echo "helpers looked for in '$helpers'"; exit 1; }
version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$dest/usr/bin/chronivo" --version)
[[ "$version" =~ ^Chronivo\ [0-9]+\.[0-9]+$ ]] || { echo "--version printed '$version'"; exit 1; }

desktop-file-validate "$dest/usr/share/applications/$id.desktop"
# The desktop matches windows by WM_CLASS, whose class Qt takes from the application name.
grep -qx "StartupWMClass=Chronivo" "$dest/usr/share/applications/$id.desktop" || { echo "no StartupWMClass"; exit 1; }
appstreamcli validate --no-net --pedantic "$dest/usr/share/metainfo/$id.metainfo.xml"
echo "install tree: ${#expected[@]} files, link start finds $helpers"
