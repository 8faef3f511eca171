#!/usr/bin/env bash
# Installs what is missing, builds and starts Chronivo on the embedded database.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
chronivo_install_deps
chronivo_build build Release
exec build/bin/chronivo
