#!/usr/bin/env bash
# Starts or stops Debian's Firebird 3 server by hand (no systemd), listening on
# 127.0.0.1:3050, for the server-mode tests and for a workstation demo.
#
#   scripts/firebird-server.sh start    # idempotent; waits until the port answers
#   scripts/firebird-server.sh stop     # idempotent
#   scripts/firebird-server.sh status   # exit 0 when it runs and the password works
#   scripts/firebird-server.sh password # only makes sure the settings file holds a password
#
# The SYSDBA password is KOLVAR_FIREBIRD_PASSWORD when that is set (the test
# command sets a throwaway one); otherwise "password" of section [firebird] of
# the system's settings file ($KOLVAR_SETTINGS, else
# $KOLVAR_ROOT/kolvar/config/kolvar.ini, KOLVAR_ROOT being ~/zelqua when unset),
# which the programs of the system read too. When neither has one, a random
# password is generated and stored there (the file is created owner-only,
# mode 0600, owned by the owner of its folder). The password is given to
# isql-fb on its standard input and to fbsvcmgr through ISC_PASSWORD, never on
# a command line, and never printed.
#
# The server runs as user firebird: a database it opens must be readable and
# writable by that user (put server-mode test databases in a folder with mode
# 0777, or chown them to firebird).
set -euo pipefail

PASSWORD=""
RUN_DIR=/var/run/firebird3.0
PID_FILE="$RUN_DIR/firebird.pid"
GUARD_PID_FILE="$RUN_DIR/fbguard.pid"
SECURITY_DB=/var/lib/firebird/3.0/system/security3.fdb
PORT=3050
HOST=127.0.0.1

die() { echo "firebird-server: $*" >&2; exit 1; }

settings_file() {
    if [ -n "${KOLVAR_SETTINGS:-}" ]; then
        echo "$KOLVAR_SETTINGS"
    else
        echo "${KOLVAR_ROOT:-$HOME/zelqua}/kolvar/config/kolvar.ini"
    fi
}

# "password" of section [firebird] of the settings file, quotes removed; empty
# when the file, the section or the key is missing.
stored_password() {
    local file=$1
    [ -r "$file" ] || return 0
    awk '
        /^[ \t]*\[/ { section = tolower($0); gsub(/[ \t\[\]]/, "", section); next }
        section == "firebird" && /^[ \t]*password[ \t]*=/ {
            sub(/^[^=]*=[ \t]*/, ""); sub(/[ \t\r]*$/, "")
            if ($0 ~ /^".*"$/) $0 = substr($0, 2, length($0) - 2)
            print; exit
        }' "$file"
}

# Writes password=$2 into section [firebird] of the settings file $1 (a new
# file is created owner-only, owned by the owner of its folder; an existing
# one keeps its owner and mode, and must already be owner-only).
store_password() {
    local file=$1 value=$2 dir tmp
    dir=$(dirname "$file")
    mkdir -p "$dir"
    if [ -e "$file" ]; then
        [ -z "$(find "$file" -maxdepth 0 -perm /077)" ] ||
            die "$file can be read by others (chmod 600 it first); no password was stored"
    fi
    tmp=$(mktemp "$dir/.kolvar.ini.XXXXXX")
    chmod 0600 "$tmp"
    if [ -e "$file" ]; then
        awk -v value="$value" '
            /^[ \t]*\[/ {
                if (section == "firebird" && !done) { print "password=" value; done = 1 }
                section = tolower($0); gsub(/[ \t\[\]]/, "", section)
                print; next
            }
            section == "firebird" && /^[ \t]*password[ \t]*=/ { if (!done) print "password=" value; done = 1; next }
            { print }
            END {
                if (!done) {
                    if (section != "firebird") print "[firebird]"
                    print "password=" value
                }
            }' "$file" >"$tmp"
        chown --reference="$file" "$tmp"
    else
        printf '[firebird]\npassword=%s\n' "$value" >"$tmp"
        chown --reference="$dir" "$tmp"
    fi
    mv -f "$tmp" "$file"
}

# Chooses the SYSDBA password (see the top of this file) into PASSWORD.
resolve_password() {
    local file
    if [ -n "${KOLVAR_FIREBIRD_PASSWORD:-}" ]; then
        PASSWORD=$KOLVAR_FIREBIRD_PASSWORD
        return 0
    fi
    file=$(settings_file)
    # The programs of the system ignore a settings file others can read.
    if [ -e "$file" ] && [ -n "$(find "$file" -maxdepth 0 -perm /077)" ]; then
        die "$file can be read by others; the system ignores it (chmod 600 it)"
    fi
    PASSWORD=$(stored_password "$file")
    [ -n "$PASSWORD" ] && return 0
    [ "${1:-}" = generate ] || return 0
    PASSWORD=$(head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 24)
    [ ${#PASSWORD} -ge 16 ] || die "could not generate a password"
    store_password "$file" "$PASSWORD"
    echo "firebird-server: a new SYSDBA password was stored in $file" >&2
}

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
    start) resolve_password generate; start_server ;;
    stop) need_root; stop_server ;;
    status) resolve_password; [ -n "$PASSWORD" ] && port_answers && password_works ;;
    password) resolve_password generate ;;
    *) echo "usage: $0 start|stop|status|password" >&2; exit 2 ;;
esac
