#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway PostgreSQL server, runs every test, then builds the
# Debian package and checks it.
# Arguments go to ctest (for example -R Station); CHRONIVO_BUILD_DIR picks another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
. scripts/pg.sh
chronivo_install_deps
build_dir=${CHRONIVO_BUILD_DIR:-build-test}
chronivo_build "$build_dir" RelWithDebInfo
trap chronivo_stop_pg EXIT
chronivo_start_pg
export CHRONIVO_REQUIRE_PG=1
ctest --test-dir "$build_dir" --output-on-failure -j 2 "$@"
# The Debian package of this build: its files, dependencies, and the unpacked program starting.
package_log=$build_dir/package.log
CHRONIVO_BUILD_DIR=$build_dir scripts/package.sh >"$package_log" 2>&1 || { cat "$package_log"; exit 1; }
scripts/check-package.sh "$(tail -n 1 "$package_log")"
