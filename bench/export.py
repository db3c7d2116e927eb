#!/usr/bin/env python3
"""What `natjoin --sql` and `natjoin --csv` cost, beside a run, and what the
script costs sqlite3 to run: figures only, no verdict.

    bench/export.py [--natjoin PATH] [--runs N] [SCENARIO ...]

For each scenario of gen.py (default: key2 wide chain9 miss2 widemiss):
natjoin's instructions (callgrind, all threads), page faults and peak memory
(GNU time) for `natjoin IN OUT`, `natjoin --sql IN OUT.sql` and `natjoin
--csv IN OUT.csv`; the script's size; and the median wall time of N runs of
`natjoin IN OUT` beside `sqlite3 :memory: < OUT.sql` (the database loading
the script's tables and running its SELECT), as a ratio from the same run.
"""
import argparse
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from figures import instructions, read_time, time_argv

HERE = pathlib.Path(__file__).resolve().parent


def faults_and_memory(cmd, work):
    out = str(work / "time.out")
    subprocess.run(time_argv(out) + cmd, check=True, stdout=subprocess.DEVNULL)
    kb, faults = read_time(out)
    return faults, kb


def wall(cmd, runs, stdin=None):
    times = []
    for _ in range(runs):
        with open(stdin, "rb") if stdin else open(os.devnull, "rb") as f:
            start = time.perf_counter()
            subprocess.run(cmd, check=True, stdin=f, stdout=subprocess.DEVNULL)
            times.append(time.perf_counter() - start)
    return statistics.median(times)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--natjoin", default=str(HERE.parent / "build" / "natjoin"))
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("scenarios", nargs="*", default=["key2", "wide", "chain9", "miss2", "widemiss"])
    a = ap.parse_args()
    for tool in ("valgrind", "sqlite3", "/usr/bin/time"):
        if not shutil.which(tool):
            sys.exit(f"export.py: {tool} is needed")
    work = pathlib.Path(tempfile.mkdtemp(prefix="natjoin-export-"))
    try:
        print("| scenario | M instr: run / --sql / --csv | faults: run / --sql / --csv "
              "| peak MB: run / --sql / --csv | script MB | ms: natjoin run / sqlite3 on the script |")
        print("|---|---|---|---|---|---|")
        for s in a.scenarios:
            d = work / s
            subprocess.run([sys.executable, str(HERE / "gen.py"), s, "1", str(d)], check=True)
            inp = str(d / "input.txt")
            cmds = [[a.natjoin, inp, str(d / "out.txt")],
                    [a.natjoin, "--sql", inp, str(d / "out.sql")],
                    [a.natjoin, "--csv", inp, str(d / "out.csv")]]
            ins = [instructions(c)[1] / 1e6 for c in cmds]
            fm = [faults_and_memory(c, work) for c in cmds]
            script = d / "out.sql"
            t_run = wall(cmds[0], a.runs)
            t_sql = wall(["sqlite3", ":memory:"], a.runs, stdin=script)
            print(f"| {s} | {ins[0]:.1f} / {ins[1]:.1f} / {ins[2]:.1f} "
                  f"| {fm[0][0]} / {fm[1][0]} / {fm[2][0]} "
                  f"| {fm[0][1] / 1024:.1f} / {fm[1][1] / 1024:.1f} / {fm[2][1] / 1024:.1f} "
                  f"| {script.stat().st_size / 1e6:.1f} | {t_run * 1e3:.1f} / {t_sql * 1e3:.1f} "
                  f"({t_sql / t_run:.1f}x) |")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
