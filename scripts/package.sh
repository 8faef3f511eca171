#!/usr/bin/env bash
# Installs what is missing, builds (Release, without tests, in build-package) and makes the Debian package
# with CPack. CHRONIVO_BUILD_DIR packs an existing build folder instead. Prints the .deb's path last.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
chronivo_install_deps
build_dir=${CHRONIVO_BUILD_DIR:-build-package}
if [ -f "$build_dir/CMakeCache.txt" ]; then
  cmake --build "$build_dir"
else
  chronivo_build "$build_dir" Release -DCHRONIVO_TESTS=OFF -DCHRONIVO_BENCH=OFF
fi
rm -rf "$build_dir/package"
(cd "$build_dir" && cpack -G DEB -B "$PWD/package")
deb=$(ls "$build_dir"/package/*.deb)
realpath "$deb"
