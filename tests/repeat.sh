#!/usr/bin/env bash
# Runs test suites again and again, to find a test that fails only now and
# then, and lists every test that failed in any run.
#
#   bash tests/repeat.sh [--load] N [SUITE...]
#
# SUITE is a stage of tests/run.sh that has tests of its own: release, sql,
# asan, tsan, wine or web (default: all six). Each is built once, as tests/run.sh
# builds it, and its tests then run N times. --load keeps every processor
# busy with another load meanwhile, as on a busy machine. The log of each run
# is kept in build-repeat/SUITE-RUN.log. Exits 1 when any run failed.
#
#   bash tests/repeat.sh --load 10 web
#   bash tests/repeat.sh --load 5 release asan tsan wine
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# shellcheck source=run.sh
source tests/run.sh

usage() { sed -n '2,15s/^# \{0,1\}//p' "$0"; }

load=0
if [ "${1:-}" = "--load" ]; then
  load=1
  shift
fi
runs="${1:-}"
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { usage >&2; exit 2; }
shift
suites=("$@")
[ ${#suites[@]} -gt 0 ] || suites=(release sql asan tsan wine web)
for suite in "${suites[@]}"; do
  case "$suite" in
    release | sql | asan | tsan | wine | web) ;;
    *) echo "repeat.sh: no suite $suite" >&2; usage >&2; exit 2 ;;
  esac
done

bash tests/deps.sh "${suites[@]}"
# The web page and the SQL scripts are tested against the release build.
if [[ " ${suites[*]} " =~ " "(web|sql)" " && " ${suites[*]} " != *" release "* ]]; then
  echo "== build release (the web page and the SQL scripts are tested against it)"
  bash tests/deps.sh release
  build_release
fi
for suite in "${suites[@]}"; do
  echo "== build $suite"
  "build_$suite"
done

busy=()
stop_load() {
  [ ${#busy[@]} -eq 0 ] || kill "${busy[@]}" 2>/dev/null || true
}
trap stop_load EXIT
if [ "$load" -eq 1 ]; then
  for _ in $(seq "$jobs"); do
    (while :; do :; done) &
    busy+=($!)
  done
  echo "== every processor kept busy by ${#busy[@]} loops"
fi

# The names of the tests that failed, one a line, from a run's log: ctest's
# list, Python's unittest (FAIL:/ERROR:) and node's test runner (not ok).
failed_tests() {
  sed -n -E \
    -e 's/^ *[0-9]+ - ([^ ]+) \((Failed|Timeout|SEGFAULT|Exception|Not Run).*$/ctest \1/p' \
    -e 's/^(FAIL|ERROR): (.*)$/\2/p' \
    -e 's/^ *not ok [0-9]+ - (.*)$/\1/p' "$1" | sort -u
}

mkdir -p build-repeat
failures=build-repeat/failures.txt
: >"$failures"
started=$(date +%s)
for suite in "${suites[@]}"; do
  for run in $(seq "$runs"); do
    log="build-repeat/$suite-$run.log"
    t0=$(date +%s)
    if "test_$suite" >"$log" 2>&1; then
      echo "$suite run $run/$runs: passed ($(($(date +%s) - t0)) s)"
    else
      echo "$suite run $run/$runs: FAILED ($(($(date +%s) - t0)) s), log $log"
      names=$(failed_tests "$log")
      [ -n "$names" ] || names="(no test named; see the log)"
      while IFS= read -r name; do
        printf '%s\t%s\t%s\n' "$suite" "$name" "$run" >>"$failures"
      done <<<"$names"
    fi
  done
done

echo "== $(($(date +%s) - started)) s for ${suites[*]}, $runs runs each$([ "$load" -eq 1 ] && echo ", under load")"
if [ ! -s "$failures" ]; then
  echo "no test failed in any run"
  exit 0
fi
echo "tests that failed (suite, test, the runs it failed in):"
awk -F'\t' '{ key = $1 "\t" $2; runs[key] = runs[key] (runs[key] ? "," : "") $3 }
  END { for (k in runs) print k "\truns " runs[k] }' "$failures" | sort
exit 1
