#!/usr/bin/env bash
# Runs a test program against a PostgreSQL server of its own, which the tests stop and start through
# CHRONIVO_TEST_PG_CONTROL (stop | start | restart) without disturbing the tests that share the suite's server.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/deps.sh"
. "$root/scripts/pg.sh"
trap chronivo_stop_pg EXIT
chronivo_start_pg
control=$pgroot/control
cat >"$control" <<SCRIPT
#!/usr/bin/env bash
exec ${as_pg[*]} $pgbin/pg_ctl -D $pgroot/data -w -m immediate -l $pgroot/server.log \\
  -o "-c listen_addresses=127.0.0.1 -p ${CHRONIVO_TEST_PG##*:} -k $pgroot -c fsync=off -c max_connections=200" "\$1" >/dev/null
SCRIPT
chmod 755 "$control"
export CHRONIVO_TEST_PG_CONTROL=$control CHRONIVO_REQUIRE_PG=1
"$@"
