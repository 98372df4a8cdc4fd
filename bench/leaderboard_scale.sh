#!/usr/bin/env bash
# The leaderboard scaled out: SQLite, one and three servers over one
# PostgreSQL, at 50 and 200 clients, and the top-ten read at 1,000 and
# 1,000,000 players (bench_leaderboard_scale, medians of 5); then Redis doing
# the same sorted-set work (bench/leaderboard_vs_redis.sh, which installs it).
#   bench/leaderboard_scale.sh [BUILD_DIR]      (default: build)
set -euo pipefail
build="${1:-build}"
here="$(cd "$(dirname "$0")" && pwd)"

echo "== machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== lifeguard-leaderboard processes (cpp-httplib) over SQLite and over PostgreSQL $(
  ls -d /usr/lib/postgresql/*/ 2>/dev/null | sort -V | tail -1 | xargs basename 2>/dev/null || echo '?')"
"$build/bench/bench_leaderboard_scale" --benchmark_filter=BM_ScaleOutLoad --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "median|ERROR" | sed -E 's/ +/ /g'
echo "== the top-ten read alone (the store's call, no HTTP)"
"$build/bench/bench_leaderboard_scale" --benchmark_filter=BM_TopTen 2>/dev/null | grep -E "BM_|ERROR" | sed -E 's/ +/ /g'
echo "== load $(cut -d' ' -f1-3 /proc/loadavg)"
"$here/leaderboard_vs_redis.sh" "$build"
