#!/usr/bin/env python3
"""What `natjoin --check` costs beside a run of its input: figures, and each
against the target of three times the run's instructions.

    bench/check.py [--natjoin PATH] [--smoke] [SCENARIO ...]

For each scenario of gen.py (default: key2 wide chain9), natjoin's
instructions (callgrind, all threads) for `natjoin IN OUT` and for
`natjoin --check IN ANSWER` with one answer made from the run's own result
block, in the shapes where the check does its work:

    right      the result block itself
    dropped    one row left out
    changed    100 rows with a value changed
    wrong      every row with a value changed
    reordered  no header, the columns in another order (right otherwise)
    reordered_wrong  the same, 100 rows changed

With --smoke (the test command's bench stage): small scenarios, and only
that each answer gets its verdict.
"""
import argparse
import pathlib
import random
import shutil
import subprocess
import sys
import tempfile

from figures import instructions

HERE = pathlib.Path(__file__).resolve().parent
TARGET = 3.0
SHAPES = ("right", "dropped", "changed", "wrong", "reordered", "reordered_wrong")


def result_block(natjoin, work, inp):
    out = work / "out.txt"
    subprocess.run([natjoin, str(inp), str(out)], check=True, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    text = out.read_bytes()
    copy = inp.read_bytes()
    return text[len(copy) + 2:].decode("latin-1").split("\n")[:-1]


def changed(row, rng):
    values = row.split(",")
    k = rng.randrange(len(values))
    values[k] = values[k] + "x"
    return ",".join(values)


def answer(shape, block, rng):
    """The answer of `shape` made of the result block's lines (the header first)."""
    header, rows = block[0], list(block[1:])
    if shape == "dropped":
        rows.pop(rng.randrange(len(rows)))
    elif shape in ("changed", "reordered_wrong"):
        for r in rng.sample(range(len(rows)), min(100, len(rows))):
            rows[r] = changed(rows[r], rng)
    elif shape == "wrong":
        rows = [changed(r, rng) for r in rows]
    if shape.startswith("reordered"):
        n = len(rows[0].split(",")) if rows else 0
        order = list(range(n))
        while n > 1 and order == sorted(order):
            rng.shuffle(order)
        rows = [",".join(r.split(",")[k] for k in order) for r in rows]
        return "\n".join(rows) + "\n"
    return "\n".join([header] + rows) + "\n"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--natjoin", default=str(HERE.parent / "build" / "natjoin"))
    ap.add_argument("--smoke", action="store_true")
    ap.add_argument("scenarios", nargs="*", default=["key2", "wide", "chain9"])
    a = ap.parse_args()
    if not a.smoke and not shutil.which("valgrind"):
        sys.exit("check.py: valgrind is needed")
    work = pathlib.Path(tempfile.mkdtemp(prefix="natjoin-check-"))
    worst = 0.0
    try:
        if not a.smoke:
            print("| scenario | run M | " + " | ".join(SHAPES) + " |")
            print("|---|---|" + "---|" * len(SHAPES))
        for s in a.scenarios:
            d = work / s
            d.mkdir()
            args = ["--rows", "300"] if a.smoke else []
            subprocess.run([sys.executable, str(HERE / "gen.py"), s, "1", str(d)] + args, check=True)
            inp = d / "input.txt"
            block = result_block(a.natjoin, d, inp)
            rng = random.Random(s)
            run = None if a.smoke else instructions([a.natjoin, str(inp), str(d / "out.txt")])[1]
            cells = []
            for shape in SHAPES:
                ans = d / (shape + ".txt")
                ans.write_text(answer(shape, block, rng), encoding="latin-1", newline="\n")
                argv = [a.natjoin, "--check", "--hints", "all", str(inp), str(ans)]
                proc = subprocess.run(argv, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                      stderr=subprocess.DEVNULL)
                right = shape in ("right", "reordered")
                if proc.returncode != (0 if right else 1):
                    sys.exit(f"check.py: {s} {shape}: status {proc.returncode}\n"
                             + proc.stdout.decode("latin-1")[:2000])
                if a.smoke:
                    continue
                n = instructions(argv)[1]
                worst = max(worst, n / run)
                cells.append(f"{n / 1e6:.1f} ({n / run:.2f})")
            if not a.smoke:
                print(f"| {s} | {run / 1e6:.1f} | " + " | ".join(cells) + " |")
        if a.smoke:
            print("check.py: every answer got its verdict")
        else:
            print(f"\nthe costliest check: {worst:.2f} times its run (target {TARGET})")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
