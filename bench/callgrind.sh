#!/bin/sh
# Instructions per act of a screen benchmark against its floor's raw
# statements, counted by callgrind (Debian's valgrind package) over the same
# acts the benchmark times. Counts do not depend on the machine's load, so
# they show a change where the times are too noisy.
#
#   bench/callgrind.sh ficha|recebimento [runs] [keep-dir] [benchmark binary]
#
#   ficha        heavy opens of bench_ficha (target ratio <= 1.30)
#   recebimento  six-method receipts of bench_recebimento (target ratio <= 1.5)
#
# With a keep-dir the callgrind files are kept there for callgrind_annotate.
set -eu
case ${1:-} in
ficha) bench=build/bin/bench_ficha act=ficha unit=open target=1.30 ;;
recebimento) bench=build/bin/bench_recebimento act=receipt unit=receipt target=1.5 ;;
*)
    echo "usage: $0 ficha|recebimento [runs] [keep-dir] [benchmark binary]" >&2
    exit 2
    ;;
esac
runs=${2:-5}
bench=${4:-$bench}
if [ -n "${3:-}" ]; then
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
screen=$(total "$act")
raw=$(total raw)
awk -v f="$screen" -v r="$raw" -v n="$runs" -v u="$unit" -v t="$target" 'BEGIN {
    printf "instructions per %s: ficha %.2f M, raw %.2f M, ratio %.3f (target <= %s)\n",
           u, f / n / 1e6, r / n / 1e6, f / r, t
}'
