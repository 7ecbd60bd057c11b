# Sourced by scripts/test: a throw-away PostgreSQL 15 server for the database tests.
# pg_test_server_start creates a cluster in a temp dir (as the postgres user when run as root,
# because initdb refuses root), listens on loopback only with password authentication, and
# exports KYRVEX_TEST_POSTGRESQL (connection text) and PGPASSWORD. pg_test_server_stop ends it
# and removes the dir; scripts/test calls it from an EXIT trap so it runs when tests fail too.

PG_TEST_BIN=${PG_TEST_BIN:-/usr/lib/postgresql/15/bin}
PG_TEST_DIR=""

_pg_test_as_owner() {
  if [[ $(id -u) -eq 0 ]]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

pg_test_server_start() {
  PG_TEST_DIR=$(mktemp -d /tmp/kyrvex-pg.XXXXXX)
  local password
  password=$(head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
  printf '%s\n' "$password" >"$PG_TEST_DIR/pwfile"
  chmod 700 "$PG_TEST_DIR"
  chmod 600 "$PG_TEST_DIR/pwfile"
  if [[ $(id -u) -eq 0 ]]; then
    chown -R postgres: "$PG_TEST_DIR"
  fi

  _pg_test_as_owner "$PG_TEST_BIN/initdb" -D "$PG_TEST_DIR/data" -U kyrvex -E UTF8 --locale=C.UTF-8 \
    --auth-local=scram-sha-256 --auth-host=scram-sha-256 --pwfile="$PG_TEST_DIR/pwfile" >"$PG_TEST_DIR/initdb.log" 2>&1 \
    || { cat "$PG_TEST_DIR/initdb.log" >&2; return 1; }

  # A free loopback port: try a few in a high range, bounded.
  local port started=0
  for attempt in $(seq 1 20); do
    port=$((20000 + RANDOM % 20000))
    if _pg_test_as_owner "$PG_TEST_BIN/pg_ctl" -D "$PG_TEST_DIR/data" -l "$PG_TEST_DIR/server.log" -w -t 60 \
         -o "-c listen_addresses=127.0.0.1 -p $port -k $PG_TEST_DIR -c fsync=off -c max_connections=200" \
         start >/dev/null 2>&1; then
      started=1
      break
    fi
  done
  if ((!started)); then
    echo "pg-test-server: could not start PostgreSQL" >&2
    cat "$PG_TEST_DIR/server.log" >&2 || true
    return 1
  fi

  export PGPASSWORD=$password
  export KYRVEX_TEST_POSTGRESQL="postgresql://kyrvex@127.0.0.1:$port/postgres"
  echo "pg-test-server: PostgreSQL running on 127.0.0.1:$port"
}

pg_test_server_stop() {
  [[ -n $PG_TEST_DIR && -d $PG_TEST_DIR ]] || return 0
  if [[ -f $PG_TEST_DIR/data/postmaster.pid ]]; then
    _pg_test_as_owner "$PG_TEST_BIN/pg_ctl" -D "$PG_TEST_DIR/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$PG_TEST_DIR"
  PG_TEST_DIR=""
}
