# Starts a throwaway PostgreSQL server of our own (its own data folder and port) and exports where it is:
# CHRONIVO_TEST_PG="127.0.0.1:port", CHRONIVO_TEST_PG_USER, and a role that must give its password
# (CHRONIVO_TEST_PG_AUTH_USER / CHRONIVO_TEST_PG_AUTH_PASSWORD). The server offers TLS with a certificate for
# 127.0.0.1 signed by a CA of its own (CHRONIVO_TEST_PG_CA); CHRONIVO_TEST_PG_OTHER_CA is a CA that did not sign
# it. chronivo_stop_pg stops it and removes it.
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
  chronivo_make_test_certs "$pgroot/tls"
  "${as_pg[@]}" "$pgbin/initdb" -D "$pgroot/data" -U chronivo_test --auth=trust -E UTF8 >/dev/null
  # The suite's own login needs no password; every other one proves its password with SCRAM.
  printf '%s\n' "host all chronivo_test 127.0.0.1/32 trust" "host all all 127.0.0.1/32 scram-sha-256" \
    "local all all trust" | "${as_pg[@]}" tee "$pgroot/data/pg_hba.conf" >/dev/null
  "${as_pg[@]}" "$pgbin/pg_ctl" -D "$pgroot/data" -w -l "$pgroot/server.log" \
    -o "-c listen_addresses=127.0.0.1 -p $port -k $pgroot -c fsync=${CHRONIVO_PG_FSYNC:-off} -c max_connections=200 \
       -c ssl=on -c ssl_cert_file=$pgroot/tls/server.crt -c ssl_key_file=$pgroot/tls/server.key" \
    start >/dev/null
  "${as_pg[@]}" psql -q -h 127.0.0.1 -p "$port" -U chronivo_test -d postgres \
    -c "CREATE ROLE chronivo_auth LOGIN PASSWORD 's;cret pw''x'"
  export CHRONIVO_TEST_PG="127.0.0.1:$port" CHRONIVO_TEST_PG_USER=chronivo_test
  export CHRONIVO_TEST_PG_CA="$pgroot/tls/ca.crt" CHRONIVO_TEST_PG_OTHER_CA="$pgroot/tls/other-ca.crt"
  export CHRONIVO_TEST_PG_AUTH_USER=chronivo_auth CHRONIVO_TEST_PG_AUTH_PASSWORD="s;cret pw'x"
}

# A CA, a server certificate it signs for 127.0.0.1, and a second CA that signs nothing.
chronivo_make_test_certs() {
  local dir=$1
  mkdir -p "$dir"
  (
    cd "$dir"
    openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj "/CN=Chronivo Test CA" -keyout ca.key -out ca.crt
    openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" -keyout server.key -out server.csr
    printf 'subjectAltName=IP:127.0.0.1\n' >server.ext
    openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days 30 -extfile server.ext \
      -out server.crt
    openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj "/CN=Another CA" -keyout other-ca.key -out other-ca.crt
  ) >/dev/null 2>&1
  chmod 600 "$dir/server.key"
  [ ${#as_pg[@]} -eq 0 ] || chown -R postgres "$dir"
}

chronivo_stop_pg() {
  [ -n "${pgroot:-}" ] || return 0
  "${as_pg[@]}" "$pgbin/pg_ctl" -D "$pgroot/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$pgroot"
}
