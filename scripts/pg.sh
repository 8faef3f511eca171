# Starts a throwaway PostgreSQL server of our own (its own data folder and port) and exports where it is:
# CHRONIVO_TEST_PG="127.0.0.1:port", CHRONIVO_TEST_PG_USER, and a role that must give its password
# (CHRONIVO_TEST_PG_AUTH_USER / CHRONIVO_TEST_PG_AUTH_PASSWORD). chronivo_stop_pg stops it and removes it.
# Sourced by test.sh and bench.sh.
chronivo_start_pg() {
  pgbin=/usr/lib/postgresql/${chronivo_pg_major:-15}/bin
  pgroot=$(mktemp -d /tmp/chronivo-pg.XXXXXX)
  local port=$((20000 + RANDOM % 20000))
  as_pg=()
  if [ "$(id -u)" -eq 0 ]; then
    # The server refuses to run as root.
    chown postgres "$pgroot"
    as_pg=(runuser -u postgres --)
  fi
  "${as_pg[@]}" "$pgbin/initdb" -D "$pgroot/data" -U chronivo_test --auth=trust -E UTF8 >/dev/null
  printf '%s\n' "host all chronivo_auth 127.0.0.1/32 scram-sha-256" "host all all 127.0.0.1/32 trust" \
    "local all all trust" | "${as_pg[@]}" tee "$pgroot/data/pg_hba.conf" >/dev/null
  "${as_pg[@]}" "$pgbin/pg_ctl" -D "$pgroot/data" -w -l "$pgroot/server.log" \
    -o "-c listen_addresses=127.0.0.1 -p $port -k $pgroot -c fsync=${CHRONIVO_PG_FSYNC:-off} -c max_connections=200" \
    start >/dev/null
  "${as_pg[@]}" psql -q -h 127.0.0.1 -p "$port" -U chronivo_test -d postgres \
    -c "CREATE ROLE chronivo_auth LOGIN PASSWORD 's;cret pw''x'"
  export CHRONIVO_TEST_PG="127.0.0.1:$port" CHRONIVO_TEST_PG_USER=chronivo_test
  export CHRONIVO_TEST_PG_AUTH_USER=chronivo_auth CHRONIVO_TEST_PG_AUTH_PASSWORD="s;cret pw'x"
}

chronivo_stop_pg() {
  [ -n "${pgroot:-}" ] || return 0
  "${as_pg[@]}" "$pgbin/pg_ctl" -D "$pgroot/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$pgroot"
}
