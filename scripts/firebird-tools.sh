#!/usr/bin/env bash
# Runs one of Firebird's tools (isql-fb, gbak, gfix, nbackup...) on the
# system's database files of this machine with the same embedded engine set-up
# as the system's programs, so the tool and the clerks' screens can have the
# files open at once:
#
#   scripts/firebird-tools.sh isql-fb -user SYSDBA ~/zelqua/kolvar/DB_KOLVAR.GDB
#   scripts/firebird-tools.sh gbak -b -user SYSDBA ~/zelqua/kolvar/DB_KOLVAR.GDB /backup/kolvar.fbk
#
# FIREBIRD is the system's own Firebird root (build/firebird, SuperClassic
# mode), FIREBIRD_LOCK the lock folder of this user (/tmp/kolvar-firebird-<uid>),
# each only when not already set: the same rule as fb/engine.h. Run it as the
# user the clerks' screens run as; root has a lock folder of its own.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 TOOL [ARGUMENTS...]" >&2; exit 2; }
here=$(cd "$(dirname "$0")/.." && pwd)
export FIREBIRD="${FIREBIRD:-$here/build/firebird}"
[ -f "$FIREBIRD/firebird.conf" ] || { echo "$0: $FIREBIRD/firebird.conf is missing: build the system first" >&2; exit 1; }
if [ -z "${FIREBIRD_LOCK:-}" ]; then
    FIREBIRD_LOCK="/tmp/kolvar-firebird-$(id -u)"
    mkdir -p -m 0700 "$FIREBIRD_LOCK"
    if [ -L "$FIREBIRD_LOCK" ] || [ "$(stat -c %u "$FIREBIRD_LOCK")" != "$(id -u)" ] ||
        [ -n "$(find "$FIREBIRD_LOCK" -maxdepth 0 -perm /022)" ]; then
        echo "$0: $FIREBIRD_LOCK is not a private folder of this user; remove it or set FIREBIRD_LOCK" >&2
        exit 1
    fi
    export FIREBIRD_LOCK
fi
exec "$@"
