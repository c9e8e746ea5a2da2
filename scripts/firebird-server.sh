#!/usr/bin/env bash
# Starts or stops Debian's Firebird 3 server by hand (no systemd), listening on
# 127.0.0.1:3050, for the server-mode tests and for a workstation demo.
#
#   scripts/firebird-server.sh start    # idempotent; waits until the port answers
#   scripts/firebird-server.sh stop     # idempotent
#   scripts/firebird-server.sh status   # exit 0 when it runs and the password works
#
# The SYSDBA password comes from KOLVAR_FIREBIRD_PASSWORD; when that is unset the
# test setting "kolvar-test" is used. It is given to isql-fb on its standard
# input and to fbsvcmgr through ISC_PASSWORD, never on a command line.
#
# The server runs as user firebird: a database it opens must be readable and
# writable by that user (put server-mode test databases in a folder with mode
# 0777, or chown them to firebird).
set -euo pipefail

PASSWORD="${KOLVAR_FIREBIRD_PASSWORD:-kolvar-test}"
RUN_DIR=/var/run/firebird3.0
PID_FILE="$RUN_DIR/firebird.pid"
GUARD_PID_FILE="$RUN_DIR/fbguard.pid"
SECURITY_DB=/var/lib/firebird/3.0/system/security3.fdb
PORT=3050
HOST=127.0.0.1

die() { echo "firebird-server: $*" >&2; exit 1; }

port_answers() {
    (exec 3<>"/dev/tcp/$HOST/$PORT") 2>/dev/null
}

# fbguard writes the server's pid into firebird.pid; the guard's own pid is
# kept in fbguard.pid by start-stop-daemon. When that file is lost, the guard is
# the parent of the server.
is_guard() {
    [ -n "$1" ] && [ "$(readlink "/proc/$1/exe" 2>/dev/null)" = /usr/sbin/fbguard ]
}

guard_pid() {
    local pid=""
    [ -s "$GUARD_PID_FILE" ] && pid=$(cat "$GUARD_PID_FILE")
    if is_guard "$pid"; then echo "$pid"; return 0; fi
    if [ -s "$PID_FILE" ]; then
        pid=$(awk '/^PPid:/ {print $2}' "/proc/$(cat "$PID_FILE")/status" 2>/dev/null || true)
        if is_guard "$pid"; then echo "$pid"; return 0; fi
    fi
    return 1
}

# Asks the server's service manager for its version with the SYSDBA password:
# fails when the server is down or the password is not the one it knows.
password_works() {
    ISC_USER=SYSDBA ISC_PASSWORD="$PASSWORD" \
        fbsvcmgr "$HOST/$PORT:service_mgr" -info_server_version >/dev/null 2>&1
}

need_root() {
    [ "$(id -u)" -eq 0 ] || die "must run as root (the server is started as user firebird)"
}

# Sets the SYSDBA password in the security database while the server is down.
# isql-fb opens the file with the embedded engine as user firebird, so the file
# and its lock files stay owned by that user.
set_password() {
    local escaped=${PASSWORD//\'/\'\'}
    printf "create or alter user sysdba password '%s';\ncommit;\n" "$escaped" |
        runuser -u firebird -- isql-fb -q -b -user SYSDBA "$SECURITY_DB" >/dev/null ||
        die "could not set the SYSDBA password in $SECURITY_DB"
    chown firebird:firebird "$SECURITY_DB"
    chmod 0660 "$SECURITY_DB"
}

wait_for_port() {
    local i
    for i in $(seq 1 100); do
        if port_answers; then return 0; fi
        sleep 0.1
    done
    return 1
}

stop_server() {
    local pid i
    if pid=$(guard_pid); then
        # The guard stops its server and leaves; it does not restart it.
        kill -TERM "$pid" 2>/dev/null || true
        for i in $(seq 1 100); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        if kill -0 "$pid" 2>/dev/null; then
            kill -KILL "$pid" 2>/dev/null || true
        fi
    fi
    rm -f "$GUARD_PID_FILE"
    for i in $(seq 1 100); do
        port_answers || return 0
        sleep 0.1
    done
    die "the server still answers on $HOST:$PORT after stopping (started outside this script?)"
}

start_server() {
    need_root
    if port_answers; then
        if password_works; then
            return 0
        fi
        # Running with another password: restart with ours.
        stop_server
    fi
    mkdir -p "$RUN_DIR"
    chown firebird:firebird "$RUN_DIR"
    chmod 0770 "$RUN_DIR"
    rm -f "$PID_FILE" "$GUARD_PID_FILE"
    set_password
    start-stop-daemon --start --quiet --background --make-pidfile --pidfile "$GUARD_PID_FILE" \
        --chuid firebird --exec /usr/sbin/fbguard -- -forever -pidfile "$PID_FILE" ||
        die "fbguard did not start"
    wait_for_port || die "the server does not answer on $HOST:$PORT"
    local i
    for i in $(seq 1 50); do
        if password_works; then return 0; fi
        sleep 0.1
    done
    die "the server runs but SYSDBA cannot log in"
}

case "${1:-}" in
    start) start_server ;;
    stop) need_root; stop_server ;;
    status) port_answers && password_works ;;
    *) echo "usage: $0 start|stop|status" >&2; exit 2 ;;
esac
