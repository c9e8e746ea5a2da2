#!/bin/sh
# Instructions per receipt: the Ficha's receipt with all six methods against
# the floor's raw statements, counted by callgrind (Debian's valgrind package)
# over the same acts bench_recebimento times. Counts do not depend on the
# machine's load, so they show a change where the times are too noisy.
#
#   bench/recebimento/callgrind.sh [build/bin/bench_recebimento] [receipts] [keep-dir]
#
# With a third argument the callgrind files are kept there for callgrind_annotate.
set -eu
bench=${1:-build/bin/bench_recebimento}
runs=${2:-5}
if [ $# -ge 3 ]; then
    dir=$3
    mkdir -p "$dir"
else
    dir=$(mktemp -d)
    trap 'rm -rf "$dir"' EXIT
fi
TZ=${TZ:-:/etc/localtime} valgrind --tool=callgrind --collect-atstart=no \
    --callgrind-out-file="$dir/cg" "$bench" "$runs" >"$dir/out" 2>"$dir/err" || {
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
receipt=$(total receipt)
raw=$(total raw)
awk -v f="$receipt" -v r="$raw" -v n="$runs" 'BEGIN {
    printf "instructions per receipt: ficha %.2f M, raw %.2f M, ratio %.3f (target <= 1.5)\n",
           f / n / 1e6, r / n / 1e6, f / r
}'
