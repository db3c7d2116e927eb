#!/usr/bin/env python3
"""Runs natjoin and its peers on generated scenarios, checks them, times them.

    measure.py --natjoin PATH --work DIR [--runs N] [--smoke] [--peers sqlite3,mlr]
               [--example FILE] SCENARIO_DIR...

Every SCENARIO_DIR is one folder written by gen.py (input.txt and one CSV per
relation); its base name is the scenario's name. For each scenario the tools run
once and must give the same multiset of result rows; then, unless --smoke, each
tool runs N more times, the tools taking turns, and the table shows the median
wall time and the peak resident memory of each.

Tools, each one process started from here:
  natjoin  `natjoin input.txt OUT`, standard input and output on /dev/null
  sqlite3  `sqlite3 -batch -bail :memory:` with a script on standard input that
           imports the CSVs (`.import --csv`) and writes
           `SELECT * FROM r1 NATURAL JOIN r2 ...` to a CSV file
  mlr      `mlr --icsv --ocsv join -j KEYS -f r1.csv then join -j KEYS -f r3.csv ... r2.csv`;
           Miller has no cross join, so a join without common attributes joins on
           a constant column (`put` on the stream, and a copy of the joined file
           that holds the column, made before any timing), then cuts it
  floor    the true floor, `natjoin_padlo input.txt CONSOLE TAIL FILE` (bench/padlo.c):
           maps the input and writes exactly natjoin's console report and output
           file (CONSOLE and TAIL made by natjoin beforehand), nothing else
  cat      `cat input.txt TAIL > FILE`: reads the input and writes natjoin's output
           file, without the console report

Wall time is taken around a direct spawn of the process (posix_spawn) and its
end, so the harness's own start-up is not in it; each tool's output file is
removed beforehand, so every run writes a new file. natjoin, the two floors and
sqlite3 take turns in every round; Miller's runs, ten times longer, come after
them, so that they do not disturb the others. Peak resident memory and page
faults come from the checking run, under GNU time (`/usr/bin/time -f "%M %R"`);
natjoin's instructions from one run under `valgrind --tool=callgrind`, a figure
that stays the same on a busy machine: on its busiest thread (the console report
is printed on a second one) and on all of its threads. Exits 1 when a tool fails or the results
differ.
"""

import argparse
import csv
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from figures import csv_name, instructions, read_time, time_argv

PEERS = ("sqlite3", "mlr")
CONST = "bench_const"  # the constant column of Miller's cross join


class Failure(Exception):
    pass


TIME = "/usr/bin/time"


def spawn_time(argv, stdin=None, stdout=None):
    """Runs one process, spawned directly; returns (wall seconds, exit status)."""
    fin = os.open(stdin or os.devnull, os.O_RDONLY)
    fout = os.open(stdout or os.devnull, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    ferr = os.open(os.devnull, os.O_WRONLY)
    try:
        actions = [(os.POSIX_SPAWN_DUP2, fin, 0), (os.POSIX_SPAWN_DUP2, fout, 1),
                   (os.POSIX_SPAWN_DUP2, ferr, 2)]
        path = argv[0] if os.sep in argv[0] else shutil.which(argv[0])
        t0 = time.perf_counter()
        pid = os.posix_spawn(path, argv, os.environ, file_actions=actions)
        _, status = os.waitpid(pid, 0)
        t1 = time.perf_counter()
    finally:
        for fd in (fin, fout, ferr):
            os.close(fd)
    return t1 - t0, os.waitstatus_to_exitcode(status)


def run(argv, stdin=None, stdout=None, rss=False):
    """Runs one process; returns (wall seconds, (peak RSS in KB, page faults) or None,
    exit status, stderr).

    The wall time is taken around the process's start and end. With `rss` the
    process runs under GNU time instead, which reports its peak resident memory:
    the child's own ru_maxrss would count this Python process's memory too, since
    exec starts from the peak of the process that it replaces.
    """
    with open(stdin or os.devnull, "rb") as fin, open(stdout or os.devnull, "wb") as fout, \
            tempfile.TemporaryFile() as ferr, tempfile.NamedTemporaryFile() as fmem:
        if rss:
            argv = time_argv(fmem.name, TIME) + argv
        t0 = time.perf_counter()
        code = subprocess.run(argv, stdin=fin, stdout=fout, stderr=ferr).returncode
        t1 = time.perf_counter()
        ferr.seek(0)
        err = ferr.read().decode(errors="replace")
        kb = read_time(fmem.name) if rss else None
        return t1 - t0, kb, code, err


def natjoin_result(input_path, out_path):
    """The column names and rows of the result block that natjoin appended."""
    with open(input_path, "rb") as f:
        inp = f.read()
    with open(out_path, "rb") as f:
        out = f.read()
    prefix = inp + b"\n\n"
    if not out.startswith(prefix):
        raise Failure("natjoin's output file does not start with a copy of the input")
    lines = out[len(prefix):].decode("latin-1").split("\n")
    head = lines[0]
    if not (head.startswith("result(") and head.endswith(")")) or lines[-1] != "":
        raise Failure("natjoin's output file has no result block after the copy")
    names = [csv_name(*c.rsplit(" ", 1)) for c in head[len("result("):-1].split(", ")]
    return names, [line.split(",") for line in lines[1:-1]]


def csv_result(path):
    with open(path, newline="", encoding="latin-1") as f:
        rows = list(csv.reader(f))
    return (rows[0], rows[1:]) if rows else ([], [])


def canonical(names, rows, tool):
    """Rows as lines with the columns in name order, sorted: a multiset of rows."""
    if len(set(names)) != len(names):
        raise Failure("%s: repeated column names %s" % (tool, names))
    order = sorted(range(len(names)), key=lambda c: names[c])
    lines = []
    for row in rows:
        if len(row) != len(names):
            raise Failure("%s: a row of %d values under %d columns" % (tool, len(row), len(names)))
        lines.append(",".join(row[c] for c in order))
    lines.sort()
    return sorted(names), lines


def compare(base, other, tool):
    (bn, br), (on, orows) = base, other
    if not br and not orows:
        return
    if bn != on:
        raise Failure("%s: columns differ from natjoin's\n  natjoin: %s\n  %s: %s"
                      % (tool, ",".join(bn), tool, ",".join(on)))
    if br != orows:
        first = next((i for i, (a, b) in enumerate(zip(br, orows)) if a != b), min(len(br), len(orows)))
        raise Failure("%s: %d rows against natjoin's %d; first difference in sorted order:\n"
                      "  natjoin: %s\n  %s: %s"
                      % (tool, len(orows), len(br), br[first] if first < len(br) else "(none)",
                         tool, orows[first] if first < len(orows) else "(none)"))


def csv_columns(path):
    with open(path, newline="", encoding="latin-1") as f:
        return next(csv.reader(f))


class Scenario:
    def __init__(self, folder, work, natjoin, peers, padlo):
        self.name = os.path.basename(os.path.normpath(folder))
        self.input = os.path.join(folder, "input.txt")
        with open(self.input, "rb") as f:
            join_line = f.readline().decode("latin-1").strip()
        self.relations = join_line[join_line.index("(") + 1:join_line.rindex(")")].split(",")
        self.csvs = [os.path.join(folder, r + ".csv") for r in self.relations]
        self.work = os.path.join(work, self.name)
        os.makedirs(self.work, exist_ok=True)
        self.out = {t: os.path.join(self.work, t + ".out")
                    for t in ("natjoin", "floor", "cat") + PEERS}
        self.padlo = padlo
        self.tools = {"natjoin": ([natjoin, self.input, self.out["natjoin"]], None, None)}
        if "sqlite3" in peers:
            self.tools["sqlite3"] = (["sqlite3", "-batch", "-bail", ":memory:"],
                                     self.sqlite_script(), None)
        if "mlr" in peers:
            self.tools["mlr"] = (self.mlr_argv(), None, self.out["mlr"])

    def sqlite_script(self):
        path = os.path.join(self.work, "join.sql")
        with open(path, "w") as f:
            for rel, csv_path in zip(self.relations, self.csvs):
                f.write(".import --csv '%s' %s\n" % (csv_path, rel))
            f.write(".headers on\n.mode csv\n.output '%s'\n" % self.out["sqlite3"])
            f.write("SELECT * FROM %s;\n" % " NATURAL JOIN ".join(self.relations))
        return path

    def mlr_argv(self):
        # The main stream is relation 2; relation 1 joins it from the left, and
        # every later relation joins the running result.
        argv = ["mlr", "--icsv", "--ocsv"]
        cols = set(csv_columns(self.csvs[0]))
        for i in range(1, len(self.csvs)):
            other = self.csvs[0] if i == 1 else self.csvs[i]
            right = csv_columns(self.csvs[i])
            keys = sorted(cols & set(right))
            if argv[-1] != "--ocsv":
                argv.append("then")
            if keys:
                argv += ["join", "-j", ",".join(keys), "-f", other]
            else:
                argv += ["put", "$%s=1" % CONST, "then", "join", "-j", CONST,
                         "-f", self.with_const(other), "then", "cut", "-x", "-f", CONST]
            cols |= set(right)
        argv.append(self.csvs[1])
        return argv

    def with_const(self, csv_path):
        """A copy of the CSV with the constant column added (made once, before any timing)."""
        path = os.path.join(self.work, "const-" + os.path.basename(csv_path))
        with open(csv_path, newline="") as fin, open(path, "w", newline="") as fout:
            rows = csv.reader(fin)
            out = csv.writer(fout, lineterminator="\n")
            out.writerow(next(rows) + [CONST])
            out.writerows(row + ["1"] for row in rows)
        return path

    def run_tool(self, tool, rss=False):
        argv, stdin, stdout = self.tools[tool]
        # Every tool writes a new file: replacing an old one costs time of its own
        # (the file system frees the old blocks and may flush the new ones).
        if os.path.exists(self.out[tool]):
            os.remove(self.out[tool])
        wall, kb, code, err = run(argv, stdin, stdout, rss)
        if code != 0:
            raise Failure("%s failed with exit status %d on %s:\n%s"
                          % (tool, code, self.name, err.strip()[-2000:]))
        return wall, kb

    def time_tool(self, tool):
        """One timed run, spawned directly."""
        argv, stdin, stdout = self.tools[tool]
        if os.path.exists(self.out[tool]):
            os.remove(self.out[tool])
        wall, code = spawn_time(argv, stdin, stdout)
        if code != 0:
            raise Failure("%s failed with exit status %d on %s" % (tool, code, self.name))
        return wall

    def check(self, rss):
        """Runs every tool once and compares the results; returns the result's row count.

        With `rss` the tools run under GNU time and `self.kb` keeps their peak memory.
        """
        self.kb = {tool: self.run_tool(tool, rss)[1] for tool in self.tools}
        # Once more with the console kept: the floor writes it.
        console = os.path.join(self.work, "natjoin.console")
        argv, _, _ = self.tools["natjoin"]
        if run(argv, stdout=console)[2] != 0:
            raise Failure("natjoin failed on %s" % self.name)
        self.console_bytes = os.path.getsize(console)
        base = canonical(*natjoin_result(self.input, self.out["natjoin"]), "natjoin")
        for tool in PEERS:
            if tool in self.tools:
                compare(base, canonical(*csv_result(self.out[tool]), tool), tool)
        # The floors write what natjoin wrote: the input's bytes, then the rest
        # of the output file; the true floor the console report too.
        block = os.path.join(self.work, "block.txt")
        with open(self.out["natjoin"], "rb") as f:
            f.seek(os.path.getsize(self.input))
            data = f.read()
        with open(block, "wb") as f:
            f.write(data)
        self.tools["cat"] = (["cat", self.input, block], None, self.out["cat"])
        if self.padlo:
            self.tools["floor"] = ([self.padlo, self.input, console, block, self.out["floor"]],
                                   None, None)
        return len(base[1])


def median_ms(samples):
    return 1000 * statistics.median(samples)


def fmt(v, unit=""):
    if v is None:
        return "-"
    if unit == "x":
        return "%.1fx" % v
    if unit == "ms":
        return "%.1f" % v
    return "%d" % v


def mb(n):
    return "%.1f" % (n / 1e6)


# Targets per scenario: instructions (millions), and wall time as a multiple
# of the true floor.
INSTR_TARGET = {"key2": 12, "wide": 40, "chain9": 60, "widemiss": 30}
# The integer check's cost: each scenario with rows without a partner on an
# int key against its twin, the same bytes with the key typed char(9)
# (gen.py's TWINS), on the busiest thread.
INTEGER_CHECK_TARGET = 1.05
FLOOR_TARGET = {"key2": 3, "wide": 3, "chain9": 4}
FAULT_TARGET = 300


def main(argv):
    global TIME
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--natjoin", required=True)
    ap.add_argument("--padlo", help="the true floor, natjoin_padlo")
    ap.add_argument("--work", required=True)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--smoke", action="store_true")
    ap.add_argument("--peers", default=",".join(PEERS))
    ap.add_argument("--example")
    ap.add_argument("--time", default=TIME, help="GNU time, for peak memory and page faults")
    ap.add_argument("scenarios", nargs="+")
    args = ap.parse_args(argv)
    peers = [p for p in args.peers.split(",") if p]
    TIME = args.time

    scenarios = [Scenario(d, args.work, args.natjoin, peers, args.padlo) for d in args.scenarios]
    try:
        rows = {}
        for s in scenarios:
            rows[s.name] = s.check(rss=not args.smoke)
            print("same result rows: %-8s %5d rows  natjoin%s" % (
                s.name, rows[s.name], "".join(" = " + p for p in PEERS if p in s.tools)),
                flush=True)
        if args.smoke:
            return 0

        table = []
        for s in scenarios:
            instr = instructions(s.tools["natjoin"][0])
            # natjoin, the floors and sqlite3 take turns; Miller's long runs after.
            wall = {t: [] for t in s.tools}
            turns = [t for t in ("natjoin", "floor", "cat", "sqlite3") if t in s.tools]
            for _ in range(args.runs):
                for tool in turns:
                    wall[tool].append(s.time_tool(tool))
            if "mlr" in s.tools:
                for _ in range(args.runs):
                    wall["mlr"].append(s.time_tool("mlr"))
            table.append((s, {t: median_ms(v) for t, v in wall.items() if v}, s.kb, instr))

        example = None
        if args.example:
            out = os.path.join(args.work, "example.out")
            example = run([args.natjoin, args.example, out], rss=True)[1]
    except Failure as e:
        print("bench: " + str(e), file=sys.stderr)
        return 1

    def ratio(a, b):
        return fmt(a / b, "x") if a is not None and b else "-"

    head = ("scenario", "rows", "natjoin ms", "floor ms", "natjoin/floor", "cat ms",
            "sqlite3 ms", "sqlite3/natjoin", "mlr ms", "mlr/natjoin", "M instr", "M all", "faults",
            "natjoin KB", "sqlite3 KB", "mlr KB", "in MB", "out MB", "console MB")
    lines = []
    for s, ms, kb, instr in table:
        nat = ms["natjoin"]
        lines.append((s.name, str(rows[s.name]), fmt(nat, "ms"), fmt(ms.get("floor"), "ms"),
                      ratio(nat, ms.get("floor")), fmt(ms.get("cat"), "ms"),
                      fmt(ms.get("sqlite3"), "ms"), ratio(ms.get("sqlite3"), nat),
                      fmt(ms.get("mlr"), "ms"), ratio(ms.get("mlr"), nat),
                      "%.1f" % (instr[0] / 1e6) if instr else "-",
                      "%.1f" % (instr[1] / 1e6) if instr else "-", fmt(kb["natjoin"][1]),
                      fmt(kb["natjoin"][0]), fmt(kb["sqlite3"][0]) if "sqlite3" in kb else "-",
                      fmt(kb["mlr"][0]) if "mlr" in kb else "-",
                      mb(os.path.getsize(s.input)), mb(os.path.getsize(s.out["natjoin"])),
                      mb(s.console_bytes)))
    widths = [max(len(r[c]) for r in [head] + lines) for c in range(len(head))]
    print()
    print("Median wall time of %d runs per tool, spawned directly (natjoin, the floors and"
          " sqlite3 taking turns, Miller after them);" % args.runs)
    print("natjoin's instructions (callgrind: on its busiest thread, and on all) and page faults; peak resident memory (KB) from"
          " one run under GNU time;")
    print("sizes of natjoin's input file, output file and console report (to /dev/null when"
          " timed; the true floor writes it too, cat does not).")
    for r in [head] + lines:
        print("  ".join(v.ljust(w) if c == 0 else v.rjust(w) for c, (v, w) in enumerate(zip(r, widths))))
    if example is not None:
        print("\nnatjoin on %s: %d KB peak resident memory, %d page faults"
              % (args.example, example[0], example[1]))

    print("\nTargets:")
    for s, ms, kb, instr in table:
        nat = ms["natjoin"]
        missed = []
        if s.name in INSTR_TARGET and instr and instr[0] > INSTR_TARGET[s.name] * 1e6:
            missed.append("more than %d M instructions on a thread (%.1f M)"
                          % (INSTR_TARGET[s.name], instr[0] / 1e6))
        if kb["natjoin"][1] > FAULT_TARGET:
            missed.append("more than %d page faults (%d)" % (FAULT_TARGET, kb["natjoin"][1]))
        if s.name in FLOOR_TARGET and "floor" in ms and nat > FLOOR_TARGET[s.name] * ms["floor"]:
            missed.append("more than %dx the true floor (%.1fx)"
                          % (FLOOR_TARGET[s.name], nat / ms["floor"]))
        for p in PEERS:
            if p in ms and ms[p] <= nat:
                missed.append("not faster than %s" % p)
        if "sqlite3" in kb and kb["natjoin"][0] > kb["sqlite3"][0]:
            missed.append("more memory than sqlite3 (%d KB > %d KB)"
                          % (kb["natjoin"][0], kb["sqlite3"][0]))
        print("  %-8s %s" % (s.name, "; ".join(missed) if missed else "all met"))
    if example is not None:
        print("  %-8s %s" % ("emp_dep", "met (<= 5 MB)" if example[0] <= 5 * 1024
                             else "peak memory above 5 MB (%d KB)" % example[0]))
    instr_of = {s.name: instr for s, _, _, instr in table}
    print("\nThe integer check's cost: instructions against the twin with the key typed char(9),"
          " where the letter-case check works instead (busiest thread, all threads):")
    for a in sorted(instr_of):
        b = a + "c"
        if not (instr_of.get(a) and instr_of.get(b)):
            continue
        busiest, every = instr_of[a][0] / instr_of[b][0], instr_of[a][1] / instr_of[b][1]
        print("  %-9s %.3f  %.3f  %s" % (a, busiest, every,
                                          "met (<= %.2f)" % INTEGER_CHECK_TARGET
                                          if busiest <= INTEGER_CHECK_TARGET else
                                          "more than %.2f" % INTEGER_CHECK_TARGET))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
