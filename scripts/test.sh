#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway PostgreSQL server and runs every test.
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
