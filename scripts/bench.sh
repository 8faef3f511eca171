#!/usr/bin/env bash
# Builds the benchmarks and runs them against the embedded file and a throwaway PostgreSQL server that
# writes to disk like a real one (fsync on). Arguments name the bench programs (default: all).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
. scripts/pg.sh
chronivo_install_deps
chronivo_build build-bench Release -DCHRONIVO_TESTS=OFF
trap chronivo_stop_pg EXIT
CHRONIVO_PG_FSYNC=on chronivo_start_pg
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=($(cd build-bench/bench && ls | grep -E '_bench$'))
# Every program runs to the end, whatever an earlier one found; the failures are named last.
failed=()
for p in "${programs[@]}"; do
  echo "== $p"
  "build-bench/bench/$p" || failed+=("$p")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "== failed: ${failed[*]}"
  exit 1
fi
