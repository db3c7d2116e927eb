#!/usr/bin/env bash
# Builds natjoin and runs every test: the unit and end-to-end suites in a
# release build and again under AddressSanitizer and UndefinedBehaviorSanitizer
# (warnings as errors in both), the program under ThreadSanitizer with the
# end-to-end suites, the Windows program cross-built with mingw-w64
# with its unit and end-to-end tests under wine, a bounded fuzzing run, the
# benchmark's smoke mode, and the web page built with emscripten and tested in
# headless Chromium and Firefox ESR against the release build. The sql stage
# runs the release build's SQL scripts in sqlite3, PostgreSQL (a throwaway
# cluster of its own) and DuckDB and compares them, and its CSV, with the
# result block. The packages stage, last, makes the .deb and the Windows .zip,
# each with the web page, and checks them: lintian, their files, and the page
# in each the page the web stage tested, running the example in headless
# Chromium.
# FUZZ_SECONDS sets the fuzzing time (default 60).
#
#   bash tests/run.sh            # every stage, in this order
#   bash tests/run.sh wine web   # only those stages (the sql and web stages
#                                # need the release build of the first, the
#                                # packages stage the web stage's page)
#
# Each stage is a build_STAGE and a test_STAGE function; tests/repeat.sh
# builds once and runs the test half again and again.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

STAGES=(release sql asan tsan wine fuzz bench web packages)
jobs=$(nproc 2>/dev/null || echo 2)

build_release() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DNATJOIN_WERROR=ON -DNATJOIN_TESTS=ON >/dev/null
  cmake --build build -j"$jobs"
}

test_release() {
  ctest --test-dir build --output-on-failure -j"$jobs" </dev/null
}

# The standalone program installs with its licence and its manual page, which
# renders without a warning.
check_release_install() {
  rm -rf build/installed && cmake --install build --prefix build/installed >/dev/null
  [ -f build/installed/share/doc/natjoin/LICENSE ] || { echo "LICENSE not installed" >&2; return 1; }
  local man_warnings
  man_warnings=$(zcat build/installed/share/man/man1/natjoin.1.gz | groff -ww -man -Tutf8 2>&1 >/dev/null)
  [ -z "$man_warnings" ] || { echo "natjoin.1: $man_warnings" >&2; return 1; }
}

# The SQL scripts of the release build in three databases, DuckDB from
# tests/sql/package-lock.json.
build_sql() {
  (cd tests/sql && npm ci --no-audit --no-fund --loglevel=error </dev/null)
}

test_sql() {
  NATJOIN="$PWD/build/natjoin" python3 tests/sql_test.py </dev/null
}

build_asan() {
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNATJOIN_WERROR=ON \
    -DNATJOIN_SANITIZE=ON -DNATJOIN_TESTS=ON >/dev/null
  cmake --build build-asan -j"$jobs"
}

test_asan() {
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j"$jobs" </dev/null
}

build_tsan() {
  cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNATJOIN_WERROR=ON \
    -DNATJOIN_TSAN=ON -DNATJOIN_TESTS=OFF >/dev/null
  cmake --build build-tsan -j"$jobs" --target natjoin
}

# The report printed beside the run. A race found ends the run with status 66
# and a report on standard error, which every suite checks.
test_tsan() {
  local suite status=0
  for suite in e2e_test.py warnings_test.py "reliability_test.py SlowConsole Capacities"; do
    # shellcheck disable=SC2086
    TSAN_OPTIONS=halt_on_error=1:exitcode=66 NATJOIN="$PWD/build-tsan/natjoin" \
      python3 tests/$suite </dev/null || status=1
  done
  return "$status"
}

build_wine() {
  cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
    -DNATJOIN_WERROR=ON -DNATJOIN_TESTS=ON -DNATJOIN_PAGE_BUILD="$PWD/build-web" >/dev/null
  cmake --build build-win -j"$jobs"
}

# A wine prefix of the build's own, and one wineserver kept running for all
# the runs: without it every start of wine takes about a second. The first
# start makes the prefix; the tests begin only once a trivial program has run.
# Wine's own error lines stay on (the suites take them off what they compare
# and show them in the log), so that a failure of wine says why. The variables
# it exports are meant for test_wine's own shell only. When wine does not
# start, the server it began is stopped.
wine_start() {
  export WINEPREFIX="$PWD/build-win/wineprefix" WINEDEBUG=-all,err+all LC_ALL=C.UTF-8
  mkdir -p "$WINEPREFIX"
  wineserver -p
  wine cmd /c exit >build-win/wine-start.log 2>&1 </dev/null || true
  local try
  for try in 1 2 3 4 5; do
    if wine build-win/natjoin.exe --version </dev/null 2>>build-win/wine-start.log | grep -q natjoin; then
      return 0
    fi
    echo "wine start: try $try did not run natjoin.exe --version" >&2
  done
  cat build-win/wine-start.log >&2
  wineserver -k || true
  return 1
}

# What the suites note of wine (its own error lines, a start made once more)
# is shown whether the tests pass or not. It runs in a shell of its own, so
# that wine's variables (WINEPREFIX, WINEDEBUG, LC_ALL) and NATJOIN_LOG reach
# no later stage, nor a later suite of tests/repeat.sh.
test_wine() (
  local status=0
  wine_start || return 1
  export NATJOIN_LOG="$PWD/build-win/wine-notes.log"
  : >"$NATJOIN_LOG"
  ctest --test-dir build-win --output-on-failure </dev/null || status=$?
  wineserver -k || true
  if [ -s build-win/wine-notes.log ]; then
    echo "== what the suites noted of wine:"
    cat build-win/wine-notes.log
  fi
  return "$status"
)

build_fuzz() { :; }

test_fuzz() {
  bash fuzz/run.sh "${FUZZ_SECONDS:-60}" </dev/null
}

build_bench() { :; }

test_bench() {
  NATJOIN="$PWD/build/natjoin" bash bench/run.sh --smoke </dev/null
  python3 bench/check.py --smoke --natjoin "$PWD/build/natjoin" </dev/null
}

# The page's build installs the pinned packages of web/package-lock.json
# (esbuild, and the tests' browser drivers) when they are missing or old.
build_web() {
  emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DNATJOIN_WERROR=ON >/dev/null
  cmake --build build-web -j"$jobs" </dev/null
}

# A file at a time (node --test runs files side by side otherwise): each
# browser test file starts a browser of its own.
test_web() {
  NATJOIN="$PWD/build/natjoin" NATJOIN_PAGE="$PWD/build-web/natjoin.html" \
    node --test --test-concurrency=1 web/test/protocol_test.js \
    web/test/run_test.js web/test/sql_test.js web/test/explain_test.js \
    web/test/answer_test.js web/test/exercise_test.js web/test/editor_test.js \
    web/test/chain_test.js web/test/language_test.js web/test/access_test.js \
    web/test/firefox_test.js </dev/null
}

# The packages: the .deb, of a build linked dynamically and hardened as
# Debian's policy asks, and the Windows .zip, of the wine stage's build; each
# builds the web page with emscripten on its way. Both are checked against
# the page that the web stage tested.
build_packages() {
  cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DNATJOIN_WERROR=ON -DNATJOIN_STATIC=OFF \
    -DNATJOIN_TESTS=OFF -DNATJOIN_PAGE_BUILD="$PWD/build-web" >/dev/null
  cmake --build build-deb -j"$jobs"
  build_wine
}

test_packages() {
  rm -f build-deb/*.deb build-win/*.zip
  (cd build-deb && cpack >/dev/null)
  (cd build-win && cpack >/dev/null)
  local tested="$PWD/build-web/natjoin.html"
  NATJOIN="$PWD/build/natjoin" python3 tests/packages_check.py deb build-deb/natjoin_*_amd64.deb --page "$tested"
  NATJOIN="$PWD/build/natjoin" python3 tests/packages_check.py zip build-win/natjoin-*-Windows-*.zip --page "$tested"
  # Without emscripten a package is refused, saying why, before anything is
  # installed into it.
  cmake -S . -B build-nopage -DCMAKE_BUILD_TYPE=Release -DNATJOIN_STATIC=OFF -DNATJOIN_TESTS=OFF \
    -DNATJOIN_EMCMAKE=/nonexistent/emcmake >/dev/null
  if (cd build-nopage && cpack >cpack.log 2>&1); then
    echo "packages: a .deb was made without emscripten, so without its page" >&2
    return 1
  fi
  # CMake folds the message's lines.
  tr -s ' \n' ' ' <build-nopage/cpack.log |
    grep -q "the page is built with emscripten (emcmake), which this machine lacks" || {
    cat build-nopage/cpack.log >&2
    return 1
  }
}

main() {
  local stages=("$@") stage
  [ ${#stages[@]} -gt 0 ] || stages=("${STAGES[@]}")
  for stage in "${stages[@]}"; do
    [[ " ${STAGES[*]} " == *" $stage "* ]] || { echo "run.sh: no stage $stage (${STAGES[*]})" >&2; exit 2; }
  done
  bash tests/deps.sh "${stages[@]}"
  local started=$SECONDS begun
  for stage in "${stages[@]}"; do
    echo "== $stage: build and tests"
    begun=$SECONDS
    "build_$stage"
    "test_$stage"
    case "$stage" in
      release) check_release_install ;;
    esac
    echo "== $stage: done in $((SECONDS - begun)) s"
  done
  echo "== every stage passed in $((SECONDS - started)) s"
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
  main "$@"
fi
