#!/usr/bin/env bash
# The PostgreSQL that a ctest run's leaderboard tests share (a ctest fixture).
#   postgres-fixture.sh setup STATE     starts one; STATE gets its "dir=" and
#                                       "url=", or "skip=" and why it could not
#   postgres-fixture.sh cleanup STATE   stops it and removes its folder
# Setup never fails: where PostgreSQL cannot start, the tests read the reason
# and skip, saying so.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
pg="$here/../../scripts/pg-temp"
state="${2:?usage: postgres-fixture.sh setup|cleanup STATE}"

case "${1:-}" in
  setup)
    if [ -f "$state" ]; then "$0" cleanup "$state"; fi  # a run that ended without its cleanup
    if out="$("$pg" start --fast 2>"$state.err")"; then
      echo "$out" >"$state"
      echo "postgres-fixture: $(grep '^url=' "$state")"
    else
      echo "skip=$(tr '\n' ' ' <"$state.err")" >"$state"
      echo "postgres-fixture: PostgreSQL did not start; its tests will be skipped: $(cat "$state.err")"
    fi
    rm -f "$state.err"
    ;;
  cleanup)
    dir="$(sed -n 's/^dir=//p' "$state" 2>/dev/null)"
    if [ -n "$dir" ]; then "$pg" stop "$dir"; fi
    rm -f "$state"
    ;;
  *) echo "usage: postgres-fixture.sh setup|cleanup STATE" >&2; exit 2 ;;
esac
