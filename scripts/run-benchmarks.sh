#!/bin/sh
# Runs every bench program of BUILD/bench, each writing its JSON beside the others, then the
# summary table. Under pg_virtualenv (as `make bench` starts it) the programs find a private
# PostgreSQL server in libpq's environment and measure on it too, beside SQLite.
#   scripts/run-benchmarks.sh BUILD [benchmark options...]
build=$1
shift
results=$build/bench/results
rm -rf "$results" && mkdir -p "$results"
for b in "$build"/bench/bench_*; do
    [ -f "$b" ] && [ -x "$b" ] || continue
    n=$(basename "$b")
    echo "== $n"
    QT_QPA_PLATFORM=offscreen "$b" --benchmark_format=console \
        --benchmark_out="$results/$n.json" --benchmark_out_format=json "$@" ||
        echo "$n failed"
done
"$build"/bench/quilon_bench_summary "$results"/*.json
