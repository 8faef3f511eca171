#!/usr/bin/env bash
# Renders the main windows (station, main menu, employee editor, Time Edit, Employee Status, reports, payroll) with
# sample data at 1024x768 under Xvfb with a window manager, frames included, into docs/screenshots/*.png.
# Installs Xvfb and Openbox when they are missing. CHRONIVO_BUILD_DIR picks the build folder (default build-test).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
chronivo_install_deps
screenshot_packages=(xvfb xauth openbox)
missing=()
for p in "${screenshot_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
build_dir=${CHRONIVO_BUILD_DIR:-build-test}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" --target chronivo_screenshots
mkdir -p docs/screenshots
# The window manager draws the frames the screenshots show; the program waits for each window to appear.
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  openbox >/dev/null 2>&1 &
  sleep 1
  QT_QPA_PLATFORM=xcb "$0" "$1"' "$build_dir/tests/chronivo_screenshots" docs/screenshots
# The touch kiosk as an 800x600 screen shows it.
kiosk_dir=$(mktemp -d)
xvfb-run -a -s "-screen 0 800x600x24" bash -c '
  openbox >/dev/null 2>&1 &
  sleep 1
  QT_QPA_PLATFORM=xcb "$0" "$1"' "$build_dir/tests/chronivo_screenshots" "$kiosk_dir"
cp "$kiosk_dir/kiosk.png" docs/screenshots/kiosk-800x600.png
rm -rf "$kiosk_dir"
