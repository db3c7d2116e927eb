#!/usr/bin/env bash
# Installs from Debian's packages whatever the build and the tests need and
# this machine lacks. Does nothing when everything is there.
set -euo pipefail

need=()
have() { command -v "$1" >/dev/null 2>&1; }
pkg_missing() { ! dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

have cmake || need+=(cmake)
have g++ || need+=(g++)
have make || need+=(make)
have python3 || need+=(python3)
have clang++ || need+=(clang)
have groff || need+=(groff-base)
have dpkg-deb || need+=(dpkg)
# the .deb: its dependencies computed from the libraries, and Debian's checks
have dpkg-shlibdeps || need+=(dpkg-dev)
have lintian || need+=(lintian)
pkg_missing libgtest-dev && need+=(libgtest-dev)
# libFuzzer and the sanitizer runtimes for clang
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 ||
  need+=(libclang-rt-dev)
# the Windows build and its tests: mingw-w64 and wine
have x86_64-w64-mingw32-g++-posix || need+=(g++-mingw-w64-x86-64-posix)
have wine || need+=(wine wine64)
pkg_missing googletest && need+=(googletest)
# the benchmark's peers and its memory figures
have sqlite3 || need+=(sqlite3)
have mlr || need+=(miller)
[ -x /usr/bin/time ] || need+=(time)
# the web page: emscripten builds it; Node.js and npm bring its test driver,
# which drives Chromium
have emcc || need+=(emscripten)
have node || need+=(nodejs)
have npm || need+=(npm)
[ -x /usr/bin/chromium ] || need+=(chromium)

# the Windows console suite: a Hungarian console under wine
pkg_missing locales && need+=(locales)

if [ ${#need[@]} -gt 0 ]; then
  echo "installing from Debian's packages: ${need[*]}" >&2
  if [ "$(id -u)" -ne 0 ]; then
    echo "not root: install these packages first: ${need[*]}" >&2
    exit 1
  fi
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
fi

# The locale that the Windows console suite gives wine.
if ! locale -a 2>/dev/null | grep -qix 'hu_HU.utf8'; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "not root: make the hu_HU.UTF-8 locale first (locale-gen)" >&2
    exit 1
  fi
  echo "making the hu_HU.UTF-8 locale" >&2
  sed -i 's/^# *\(hu_HU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^hu_HU.UTF-8 UTF-8' /etc/locale.gen || echo 'hu_HU.UTF-8 UTF-8' >>/etc/locale.gen
  locale-gen >/dev/null
fi
