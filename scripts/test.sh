#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway PostgreSQL server and runs every test.
# Arguments go to ctest (for example -R Station); CHRONIVO_BUILD_DIR picks another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
chronivo_install_deps
build_dir=${CHRONIVO_BUILD_DIR:-build-test}
chronivo_build "$build_dir" RelWithDebInfo

pgbin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
pgroot=$(mktemp -d /tmp/chronivo-pg.XXXXXX)
port=$((20000 + RANDOM % 20000))
as_pg=()
if [ "$(id -u)" -eq 0 ]; then
  # The server refuses to run as root.
  chown postgres "$pgroot"
  as_pg=(runuser -u postgres --)
fi
stop_pg() {
  "${as_pg[@]}" "$pgbin/pg_ctl" -D "$pgroot/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$pgroot"
}
trap stop_pg EXIT

"${as_pg[@]}" "$pgbin/initdb" -D "$pgroot/data" -U chronivo_test --auth=trust -E UTF8 >/dev/null
cat > "$pgroot/pg_hba.conf" <<HBA
host all chronivo_auth 127.0.0.1/32 scram-sha-256
host all all 127.0.0.1/32 trust
local all all trust
HBA
"${as_pg[@]}" cp "$pgroot/pg_hba.conf" "$pgroot/data/pg_hba.conf"
"${as_pg[@]}" "$pgbin/pg_ctl" -D "$pgroot/data" -w -l "$pgroot/server.log" \
  -o "-c listen_addresses=127.0.0.1 -p $port -k $pgroot -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
  start >/dev/null
auth_password="s;cret pw'x"
"${as_pg[@]}" psql -q -h 127.0.0.1 -p "$port" -U chronivo_test -d postgres \
  -c "CREATE ROLE chronivo_auth LOGIN PASSWORD 's;cret pw''x'"

export CHRONIVO_TEST_PG="127.0.0.1:$port" CHRONIVO_TEST_PG_USER=chronivo_test CHRONIVO_REQUIRE_PG=1
export CHRONIVO_TEST_PG_AUTH_USER=chronivo_auth CHRONIVO_TEST_PG_AUTH_PASSWORD="$auth_password"
ctest --test-dir "$build_dir" --output-on-failure -j 2 "$@"
