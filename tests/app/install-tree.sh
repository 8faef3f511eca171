#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR under /usr and checks the installed tree: its file list, the
# program started through its link in bin finding its helpers, --version, the desktop entry and metainfo.
# Arguments: the build directory, then the file names of the shipped programs.
set -euo pipefail
build=$1
shift
dest=$(realpath "$(mktemp -d)")
trap 'rm -rf "$dest"' EXIT
DESTDIR=$dest cmake --install "$build" --prefix /usr >/dev/null

id=com.chronivo.Chronivo
expected=(usr/bin/chronivo "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml"
  "usr/share/icons/hicolor/scalable/apps/$id.svg")
for program in "$@"; do expected+=("usr/lib/chronivo/$program"); done
for size in 16 32 48 64 128 256; do expected+=("usr/share/icons/hicolor/${size}x$size/apps/$id.png"); done
diff -u <(printf '%s\n' "${expected[@]}" | sort) <(cd "$dest" && find . ! -type d | sed 's|^\./||' | sort)

[ "$(readlink "$dest/usr/bin/chronivo")" = ../lib/chronivo/chronivo ] || { echo "bin/chronivo is not a relative link"; exit 1; }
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
appstreamcli validate --no-net --pedantic "$dest/usr/share/metainfo/$id.metainfo.xml"
echo "install tree: ${#expected[@]} files, link start finds $helpers"
