# A PostgreSQL server of a test's own, for the shell tests: Debian's binaries,
# initdb into a folder of the test (as postgres when the tests run as root),
# a free port on 127.0.0.1 and the socket in that folder; the admin comes in
# by the socket without a password, every other login over TCP with one.
# Source after desktop.sh.
pg_bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
pg_dir=""
port=""
pg_available() { [[ -n "$pg_bin" && -x "$pg_bin/initdb" ]]; }
run_pg() { # run_pg TOOL ARGS...
    if ((EUID == 0)); then
        setpriv --reuid=postgres --regid=postgres --init-groups "$pg_bin/$@"
    else
        "$pg_bin/$@"
    fi
}
pg_init() { # pg_init FOLDER: made and started, with an empty database "kazukko"
    pg_dir="$1"
    mkdir -p "$pg_dir"
    if ((EUID == 0)); then
        chmod 711 "$(dirname "$pg_dir")" # postgres passes through to its own folder
        chown postgres: "$pg_dir"
    fi
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    run_pg initdb -D "$pg_dir/data" -U admin --auth-local=trust --auth-host=scram-sha-256 \
        -E UTF8 --locale=C.UTF-8 >"$pg_dir/../initdb.log" 2>&1 || fail "initdb: $(cat "$pg_dir/../initdb.log")"
    printf "port = %s\nlisten_addresses = '127.0.0.1'\nunix_socket_directories = '%s'\nfsync = off\n" \
        "$port" "$pg_dir" >>"$pg_dir/data/postgresql.conf"
    pg_start
    admin_sql "CREATE DATABASE kazukko" postgres
}
pg_start() { run_pg pg_ctl -D "$pg_dir/data" -l "$pg_dir/server.log" -w start >/dev/null; }
pg_stop() { run_pg pg_ctl -D "$pg_dir/data" -m fast -w stop >/dev/null; }
pg_cleanup() {
    [[ -n "$pg_dir" && -f "$pg_dir/data/postmaster.pid" ]] && pg_stop
    return 0
}
admin_sql() { # admin_sql SQL [DATABASE]
    "$pg_bin/psql" -X -q -A -t -v ON_ERROR_STOP=1 -h "$pg_dir" -p "$port" -U admin -d "${2:-kazukko}" -c "$1"
}
class_ini() { # class_ini CONFIG_HOME HOST USER: the class file of a login
    mkdir -p "$1/kazukko"
    printf '[Class]\nhost=%s\nport=%s\ndbname=kazukko\nuser=%s\n' "$2" "$port" "$3" \
        >"$1/kazukko/class.ini"
}
