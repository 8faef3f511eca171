#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer and the address and undefined-behaviour sanitizers, then runs
# each for a fixed time on a working copy of its seed corpus (tests/fuzz/corpus). A crash leaves its input in
# <build>/findings/<target>/ and fails the script.
# Usage: scripts/fuzz.sh [seconds per target, default 60] [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
chronivo_packages+=(clang libclang-rt-dev)
chronivo_install_deps
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(datetext location settings unscramble wrap reportdates timeentry)
build=${CHRONIVO_FUZZ_BUILD_DIR:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCHRONIVO_FUZZ=ON \
  -DCHRONIVO_ASAN=ON -DCHRONIVO_UBSAN=ON -DCHRONIVO_BENCH=OFF >/dev/null
cmake --build "$build" --target "${targets[@]/%/_fuzz}"
export TZ=America/Chicago LC_ALL=C.UTF-8
status=0
for t in "${targets[@]}"; do
  work=$build/corpus/$t findings=$build/findings/$t
  mkdir -p "$work" "$findings"
  cp -n tests/fuzz/corpus/$t/* "$work/" 2>/dev/null || true
  log=$build/findings/$t.log
  if "$build/tests/fuzz/${t}_fuzz" -max_total_time="$seconds" -max_len=4096 -artifact_prefix="$findings/" \
    -print_final_stats=1 "$work" >"$log" 2>&1; then
    echo "$t: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') executions, no findings"
  else
    echo "$t: FAILED, see $log and $findings"
    status=1
  fi
done
exit $status
