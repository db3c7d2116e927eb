#!/usr/bin/env bash
# Benchmarks natjoin against the sqlite3 shell and Miller; see bench/README.md.
#
#   bench/run.sh [--runs N] [--seed S] [--keep]   full run: check, time, print the table
#   bench/run.sh --smoke                          small scenarios, one run each, check only
#
# NATJOIN=/path/to/natjoin skips the build and uses that program instead.
set -euo pipefail

usage() {
  sed -n '2,7s/^# \{0,1\}//p' "$0"
}

smoke=0
runs=5
seed=1
keep=0
while [[ $# -gt 0 ]]; do
  case "$1" in
    --smoke) smoke=1 ;;
    --runs) runs="${2:?--runs needs a number}"; shift ;;
    --seed) seed="${2:?--seed needs a number}"; shift ;;
    --keep) keep=1 ;;
    -h|--help) usage; exit 0 ;;
    *) echo "bench: unknown argument: $1" >&2; usage >&2; exit 2 ;;
  esac
  shift
done
if ! [[ "$runs" =~ ^[1-9][0-9]*$ && "$seed" =~ ^[0-9]+$ ]]; then
  echo "bench: --runs needs a positive number and --seed a number" >&2
  exit 2
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bench="$root/bench"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/natjoin-bench.XXXXXX")"
if [[ $keep -eq 1 ]]; then
  echo "bench: keeping the scenarios and outputs in $tmp" >&2
else
  trap 'rm -rf "$tmp"' EXIT
fi

apt_updated=0
# Makes sure that COMMAND exists, installing Debian's PACKAGE when running as root.
ensure() {
  local cmd="$1" pkg="$2"
  command -v "$cmd" >/dev/null 2>&1 && return 0
  if [[ $(id -u) -ne 0 ]] || ! command -v apt-get >/dev/null 2>&1; then
    echo "bench: $cmd is missing and cannot be installed here (needs root and apt-get)" >&2
    return 1
  fi
  echo "bench: $cmd is missing; installing the Debian package $pkg with apt-get" >&2
  if [[ $apt_updated -eq 0 ]]; then
    apt_updated=1
    DEBIAN_FRONTEND=noninteractive apt-get update -qq </dev/null >"$tmp/apt.log" 2>&1 || true
  fi
  if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$pkg" </dev/null >>"$tmp/apt.log" 2>&1; then
    tail -n 5 "$tmp/apt.log" >&2
    echo "bench: installing $pkg failed" >&2
    return 1
  fi
  command -v "$cmd" >/dev/null 2>&1
}

ensure python3 python3 || { echo "bench: python3 is needed" >&2; exit 1; }
if [[ $smoke -eq 0 && ! -x /usr/bin/time ]]; then
  # GNU time measures the peak memory and page faults of each tool.
  ensure /usr/bin/time time || { echo "bench: GNU time (/usr/bin/time) is needed" >&2; exit 1; }
fi
if [[ $smoke -eq 0 ]]; then
  # callgrind counts natjoin's instructions.
  ensure valgrind valgrind || echo "bench: no valgrind: no instruction counts" >&2
fi
peers=()
if ensure sqlite3 sqlite3; then peers+=(sqlite3); fi
if ensure mlr miller; then peers+=(mlr); fi
if [[ ${#peers[@]} -lt 2 ]]; then
  if [[ $smoke -eq 0 ]]; then
    echo "bench: the full benchmark needs both sqlite3 and mlr" >&2
    exit 1
  fi
  echo "bench: smoke run without the missing peer(s); checking against: ${peers[*]:-none}" >&2
fi

# natjoin in release mode, and the true floor, in a build folder of their own.
targets=(natjoin_padlo)
[[ -n "${NATJOIN:-}" ]] || targets+=(natjoin)
ensure cmake cmake || exit 1
echo "bench: building ${targets[*]} (Release) in build-bench/" >&2
if ! { cmake -S "$root" -B "$root/build-bench" -DCMAKE_BUILD_TYPE=Release -DNATJOIN_TESTS=OFF &&
       cmake --build "$root/build-bench" --target "${targets[@]}" -j "$(nproc)"; } >"$tmp/build.log" 2>&1; then
  tail -n 30 "$tmp/build.log" >&2
  echo "bench: the build failed" >&2
  exit 1
fi
padlo="$root/build-bench/natjoin_padlo"
if [[ -n "${NATJOIN:-}" ]]; then
  natjoin="$NATJOIN"
  echo "bench: using $natjoin" >&2
else
  natjoin="$root/build-bench/natjoin"
fi

scenarios=(key2 fanout2 cross wide chain9 miss2 miss2c miss3 miss3c widemiss widemissc)
gen_args=()
[[ $smoke -eq 1 ]] && gen_args=(--rows 100)
dirs=()
for s in "${scenarios[@]}"; do
  python3 "$bench/gen.py" "$s" "$seed" "$tmp/data/$s" "${gen_args[@]}"
  dirs+=("$tmp/data/$s")
done

measure_args=(--natjoin "$natjoin" --padlo "$padlo" --work "$tmp/work" --runs "$runs"
              --peers "$(IFS=,; echo "${peers[*]}")")
if [[ $smoke -eq 1 ]]; then
  measure_args+=(--smoke)
else
  measure_args+=(--example "$root/examples/emp_dep.txt")
  echo "bench: seed $seed, $runs timed runs per tool and scenario" >&2
fi
python3 "$bench/measure.py" "${measure_args[@]}" "${dirs[@]}" </dev/null
