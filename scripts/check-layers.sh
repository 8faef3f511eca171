#!/usr/bin/env bash
# Fails when a source file includes a header of a folder above its own layer:
# core <- data, ui <- station, admin, employees, timerecords, reports, payroll <- app.
# A subsystem folder never includes a sibling subsystem's header.
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}
declare -A allowed=(
  [core]="core"
  [data]="core data"
  [ui]="core ui"
  [station]="core data ui station"
  [admin]="core data ui admin"
  [employees]="core data ui employees"
  [timerecords]="core data ui timerecords"
  [reports]="core data ui reports"
  [payroll]="core data ui payroll"
)
faults=0
while IFS= read -r -d '' file; do
  folder=${file#"$src"/}
  folder=${folder%%/*}
  [ -n "${allowed[$folder]+x}" ] || continue
  while IFS= read -r line; do
    target=$(sed -E 's/^#include "([^/"]+)\/.*/\1/' <<<"$line")
    if [[ " ${allowed[$folder]} " != *" $target "* ]]; then
      echo "${file#"$src"/}: $line (a $folder file may include: ${allowed[$folder]})"
      faults=$((faults + 1))
    fi
  done < <(grep -E '^#include "[^/"]+/' "$file" || true)
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
echo "include layers: $faults fault(s)"
[ "$faults" -eq 0 ]
