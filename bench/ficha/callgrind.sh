#!/bin/sh
# Instructions per heavy open: the Ficha's lookup and totals against the raw
# statements, counted by callgrind (Debian's valgrind package) over the same
# opens bench_ficha times. Counts do not depend on the machine's load.
#
#   bench/ficha/callgrind.sh [build/bin/bench_ficha] [opens]
set -eu
bench=${1:-build/bin/bench_ficha}
opens=${2:-5}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
TZ=${TZ:-:/etc/localtime} valgrind --tool=callgrind --collect-atstart=no \
    --callgrind-out-file="$dir/cg" "$bench" "$opens" >"$dir/out" 2>"$dir/err" || {
    cat "$dir/err" >&2
    exit 1
}
total() {
    for f in "$dir"/cg.*; do
        if grep -q "^desc: Trigger: Client Request: $1\$" "$f"; then
            sed -n 's/^\(summary\|totals\): *\([0-9]*\).*/\2/p' "$f" | head -n 1
            return
        fi
    done
    echo "no callgrind dump for $1" >&2
    exit 1
}
ficha=$(total ficha)
raw=$(total raw)
awk -v f="$ficha" -v r="$raw" -v n="$opens" 'BEGIN {
    printf "instructions per open: ficha %.2f M, raw %.2f M, ratio %.3f (target <= 1.30)\n",
           f / n / 1e6, r / n / 1e6, f / r
}'
