#!/usr/bin/env bash
# The leaderboard service beside Redis doing the same sorted-set work, on this
# machine's loopback, at 50 and 200 clients. Redis is needed by this comparison
# only, so it is installed here and not by scripts/setup.
#   bench/leaderboard_vs_redis.sh [BUILD_DIR]      (default: build)
set -euo pipefail

build="${1:-build}"
requests=20000   # per Redis command and client count

if ! command -v redis-server >/dev/null || ! command -v redis-benchmark >/dev/null; then
  echo "leaderboard_vs_redis: installing redis-server and redis-tools" >&2
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends redis-server redis-tools >/dev/null
fi

echo "== our service (cpp-httplib + SQLite WAL, synchronous FULL): login, then write + read top ten, per client"
"$build/bench/bench_leaderboard" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null |
  grep -E "median" | sed -E 's/ +/ /g'

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

run_redis() {  # $1: label, rest: redis-server options
  local label="$1"; shift
  local dir port pid
  dir="$(mktemp -d)"; port="$(free_port)"
  redis-server --port "$port" --bind 127.0.0.1 --dir "$dir" --daemonize no "$@" >"$dir/log" 2>&1 &
  pid=$!
  for _ in $(seq 50); do redis-cli -p "$port" ping >/dev/null 2>&1 && break; sleep 0.1; done
  for clients in 50 200; do
    for cmd in "ZADD lb __rand_int__ player:__rand_int__" "ZREVRANGE lb 0 9 WITHSCORES"; do
      # CSV: "test","rps","avg_latency_ms","min_latency_ms","p50_latency_ms","p95_latency_ms","p99_latency_ms","max_latency_ms"
      # shellcheck disable=SC2086
      line="$(redis-benchmark -p "$port" -c "$clients" -n "$requests" -r 100000 --csv $cmd | tail -1)"
      echo "$label clients=$clients ${cmd%% *}: $line"
    done
  done
  kill "$pid"; wait "$pid" 2>/dev/null || true
  rm -rf "$dir"
}

echo "== redis $(redis-server --version | grep -o 'v=[0-9.]*'), in memory only (--save '' --appendonly no)"
run_redis memory --save '' --appendonly no
echo "== redis, every write on the disk before it answers (--appendonly yes --appendfsync always)"
run_redis durable --save '' --appendonly yes --appendfsync always
