#!/usr/bin/env bash
# Builds the fuzz target with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/ and runs it for SECONDS seconds
# (default 60) on a copy of the committed corpus fuzz/corpus/ and of the test
# fixtures, so the committed corpus stays small. Exits non-zero on any finding
# (a crash, a sanitizer report, a failed check, a timeout or the memory limit);
# the input that caused it is left in build-fuzz/findings/.
#
#   fuzz/run.sh          # about a minute
#   fuzz/run.sh 3600     # an hour
set -euo pipefail

seconds="${1:-60}"
case "$seconds" in
  ''|*[!0-9]*) echo "usage: fuzz/run.sh [SECONDS]" >&2; exit 2 ;;
esac

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
jobs="$(nproc 2>/dev/null || echo 2)"

cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNATJOIN_FUZZ=ON -DNATJOIN_TESTS=OFF -DNATJOIN_SANITIZE=ON >/dev/null
cmake --build "$build" --target natjoin_fuzz -j "$jobs"
fuzzer="$build/fuzz/natjoin_fuzz"
[ -x "$fuzzer" ] || { echo "fuzz/run.sh: $fuzzer was not built" >&2; exit 2; }

work="$(mktemp -d "${TMPDIR:-/tmp}/natjoin-fuzz.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cp "$root"/fuzz/corpus/* "$work/"
# The test fixtures and the shipped examples seed it too.
for seeds in "$root/tests/data" "$root/examples"; do
  [ -d "$seeds" ] || continue
  find "$seeds" -type f -name '*.txt' -size -4097c -print0 |
    while IFS= read -r -d '' f; do cp "$f" "$work/seed-$(cksum < "$f" | cut -d' ' -f1).txt"; done
done
mkdir -p "$build/findings"

status=0
# An input runs in about a millisecond: -timeout only finds one that hangs,
# however busy the machine.
"$fuzzer" "$work" \
  -max_total_time="$seconds" -max_len=4096 -timeout=60 -rss_limit_mb=2048 \
  -dict="$root/fuzz/natjoin.dict" -print_final_stats=1 \
  -artifact_prefix="$build/findings/" || status=$?

if [ "$status" -ne 0 ]; then
  echo "fuzz/run.sh: finding, libFuzzer exit status $status; see $build/findings/" >&2
  exit 1
fi
echo "fuzz/run.sh: no finding in $seconds s"
