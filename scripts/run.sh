#!/usr/bin/env bash
# Installs what is missing, builds the programs Chronivo ships (no tests, benchmarks or fuzz targets) and
# starts Chronivo on the embedded database.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
chronivo_install_deps
chronivo_build build Release -DCHRONIVO_TESTS=OFF -DCHRONIVO_BENCH=OFF -DCHRONIVO_FUZZ=OFF
exec build/bin/chronivo
