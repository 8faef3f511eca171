#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway PostgreSQL server, runs every test, then builds the
# Debian package and checks it.
# With --sanitize first, the suite then runs once more on a build with the address and undefined-behaviour
# sanitizers. Other arguments go to ctest (for example -R Station); CHRONIVO_BUILD_DIR picks another build folder.
set -euo pipefail
sanitize=0
if [ "${1:-}" = --sanitize ]; then
  sanitize=1
  shift
fi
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

if [ $sanitize -eq 1 ]; then
  sanitize_dir=${CHRONIVO_SANITIZE_BUILD_DIR:-build-sanitize}
  chronivo_build "$sanitize_dir" RelWithDebInfo -DCHRONIVO_ASAN=ON -DCHRONIVO_UBSAN=ON -DCHRONIVO_BENCH=OFF
  # Qt and the font libraries keep memory to the end of the process on purpose: leaks are not checked.
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$sanitize_dir" --output-on-failure -j 2 "$@"
fi
