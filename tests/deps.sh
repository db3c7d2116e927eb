#!/usr/bin/env bash
# Installs from Debian's packages what the named stages of tests/run.sh need
# and this machine lacks; with no stage named, what every stage needs. Does
# nothing when everything is there.
#
#   bash tests/deps.sh                  # every stage
#   bash tests/deps.sh release asan     # only what those two need
set -euo pipefail

ALL=(release sql asan tsan wine fuzz bench web packages)
stages=("$@")
[ ${#stages[@]} -gt 0 ] || stages=("${ALL[@]}")

need=()
have() { command -v "$1" >/dev/null 2>&1; }
pkg_missing() { ! dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
hungarian=0

# Every stage builds the program and runs Python suites or scripts.
have cmake || need+=(cmake)
have g++ || need+=(g++)
have make || need+=(make)
have python3 || need+=(python3)

for stage in "${stages[@]}"; do
  case "$stage" in
    release | asan)
      # the unit tests; the installed manual page is rendered
      pkg_missing libgtest-dev && need+=(libgtest-dev)
      have groff || need+=(groff-base)
      ;;
    sql)
      # the databases that run the SQL scripts: the sqlite3 shell, a
      # PostgreSQL server and its psql, and Node.js and npm for DuckDB
      have sqlite3 || need+=(sqlite3)
      { have psql && ls /usr/lib/postgresql/*/bin/initdb >/dev/null 2>&1; } || need+=(postgresql)
      have node || need+=(nodejs)
      have npm || need+=(npm)
      ;;
    tsan) ;;
    packages)
      # the .deb: its dependencies computed from the libraries, and Debian's
      # checks; the Windows build; the page, built with emscripten, and
      # Chromium with the web stage's driver to run the page in each package
      have dpkg-deb || need+=(dpkg)
      have dpkg-shlibdeps || need+=(dpkg-dev)
      have lintian || need+=(lintian)
      have groff || need+=(groff-base)
      have x86_64-w64-mingw32-g++-posix || need+=(g++-mingw-w64-x86-64-posix)
      pkg_missing googletest && need+=(googletest)
      have emcc || need+=(emscripten)
      have zopfli || need+=(zopfli)
      have node || need+=(nodejs)
      have npm || need+=(npm)
      [ -x /usr/bin/chromium ] || need+=(chromium)
      ;;
    wine)
      # the Windows build and its tests, GoogleTest built from its sources,
      # and a Hungarian console
      have x86_64-w64-mingw32-g++-posix || need+=(g++-mingw-w64-x86-64-posix)
      have wine || need+=(wine wine64)
      pkg_missing googletest && need+=(googletest)
      pkg_missing locales && need+=(locales)
      hungarian=1
      ;;
    fuzz)
      # libFuzzer and the sanitizer runtimes for clang
      have clang++ || need+=(clang)
      ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 ||
        need+=(libclang-rt-dev)
      ;;
    bench)
      # the benchmark's peers and its memory figures
      have sqlite3 || need+=(sqlite3)
      have mlr || need+=(miller)
      [ -x /usr/bin/time ] || need+=(time)
      ;;
    web)
      # emscripten builds the page, and npm brings its bundler and its test
      # drivers, which drive Chromium and Firefox ESR; zopfli packs its core
      have emcc || need+=(emscripten)
      have zopfli || need+=(zopfli)
      have node || need+=(nodejs)
      have npm || need+=(npm)
      [ -x /usr/bin/chromium ] || need+=(chromium)
      [ -x /usr/bin/firefox-esr ] || need+=(firefox-esr)
      ;;
    *)
      echo "deps.sh: no stage $stage (${ALL[*]})" >&2
      exit 2
      ;;
  esac
done

if [ ${#need[@]} -gt 0 ]; then
  mapfile -t need < <(printf '%s\n' "${need[@]}" | sort -u)
  echo "installing from Debian's packages: ${need[*]}" >&2
  if [ "$(id -u)" -ne 0 ]; then
    echo "not root: install these packages first: ${need[*]}" >&2
    exit 1
  fi
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
fi

# The locale that the Windows console suite gives wine.
if [ $hungarian -eq 1 ] && ! locale -a 2>/dev/null | grep -qix 'hu_HU.utf8'; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "not root: make the hu_HU.UTF-8 locale first (locale-gen)" >&2
    exit 1
  fi
  echo "making the hu_HU.UTF-8 locale" >&2
  sed -i 's/^# *\(hu_HU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^hu_HU.UTF-8 UTF-8' /etc/locale.gen || echo 'hu_HU.UTF-8 UTF-8' >>/etc/locale.gen
  locale-gen >/dev/null
fi
