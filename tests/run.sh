#!/usr/bin/env bash
# Builds natjoin and runs every test: the unit and end-to-end suites in a
# release build and again under AddressSanitizer and UndefinedBehaviorSanitizer
# (warnings as errors in both), the program under ThreadSanitizer with the
# end-to-end suites, the Windows program cross-built with mingw-w64
# with its unit and end-to-end tests under wine, a bounded fuzzing run, the
# benchmark's smoke mode, and the web page built with emscripten and tested in
# headless Chromium against the release build. FUZZ_SECONDS sets the fuzzing
# time (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tests/deps.sh

jobs=$(nproc 2>/dev/null || echo 2)

echo "== release build and tests"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DNATJOIN_WERROR=ON -DNATJOIN_TESTS=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs" </dev/null
(cd build && cpack >/dev/null)
dpkg-deb -c build/natjoin-*-Linux-*.deb | grep '/usr/bin/natjoin$' >/dev/null
# The manual page installs and renders without a warning.
rm -rf build/installed && cmake --install build --prefix build/installed >/dev/null
man_warnings=$(groff -ww -man -Tutf8 build/installed/share/man/man1/natjoin.1 2>&1 >/dev/null)
[ -z "$man_warnings" ] || { echo "natjoin.1: $man_warnings" >&2; exit 1; }

echo "== sanitizer build and tests"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNATJOIN_WERROR=ON \
  -DNATJOIN_SANITIZE=ON -DNATJOIN_TESTS=ON >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" </dev/null

echo "== thread sanitizer build: the report printed beside the run"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNATJOIN_WERROR=ON \
  -DNATJOIN_TSAN=ON -DNATJOIN_TESTS=OFF >/dev/null
cmake --build build-tsan -j"$jobs" --target natjoin
# A race found ends the run with status 66 and a report on standard error,
# which every suite checks.
for suite in e2e_test.py warnings_test.py "reliability_test.py SlowConsole Capacities"; do
  # shellcheck disable=SC2086
  TSAN_OPTIONS=halt_on_error=1:exitcode=66 NATJOIN="$PWD/build-tsan/natjoin" \
    python3 tests/$suite </dev/null
done

echo "== Windows build (mingw-w64) and tests under wine"
cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DNATJOIN_WERROR=ON -DNATJOIN_TESTS=ON >/dev/null
cmake --build build-win -j"$jobs"
# A wine prefix of the build's own, and one wineserver kept running for all
# the runs: without it every start of wine takes about a second.
export WINEPREFIX="$PWD/build-win/wineprefix" WINEDEBUG=-all LC_ALL=C.UTF-8
mkdir -p "$WINEPREFIX"
wineserver -p
wine cmd /c exit >/dev/null 2>&1 </dev/null || true
status=0
ctest --test-dir build-win --output-on-failure </dev/null || status=$?
wineserver -k || true
[ "$status" -eq 0 ] || exit "$status"
(cd build-win && cpack >/dev/null)
python3 -c 'import sys, zipfile
names = {n.split("/")[-1] for n in zipfile.ZipFile(sys.argv[1]).namelist()}
sys.exit(0 if {"natjoin.exe", "README.md", "emp_dep.txt"} <= names else "zip: " + str(names))' \
  build-win/natjoin-*-Windows-*.zip

if [ -f fuzz/run.sh ]; then
  echo "== fuzzing for ${FUZZ_SECONDS:-60} s"
  bash fuzz/run.sh "${FUZZ_SECONDS:-60}" </dev/null
fi

if [ -f bench/run.sh ]; then
  echo "== benchmark smoke run"
  NATJOIN="$PWD/build/natjoin" bash bench/run.sh --smoke </dev/null
fi

echo "== web page build and tests"
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DNATJOIN_WERROR=ON >/dev/null
cmake --build build-web -j"$jobs"
(cd web && npm ci --no-audit --no-fund --loglevel=error </dev/null)
NATJOIN="$PWD/build/natjoin" NATJOIN_PAGE="$PWD/build-web/natjoin.html" \
  node --test web/test/page_test.js </dev/null
