#!/usr/bin/env python3
"""Writes one benchmark scenario: a natjoin input file and the same relations as CSV.

    gen.py SCENARIO SEED OUTDIR [--rows N]

OUTDIR receives `input.txt` (natjoin's input: the join line, then one relation
block per relation) and `<relation>.csv` for every relation on the join line, in
the same order. A CSV column is named `<attribute>_<type>` with the type's
parentheses dropped (`dept_int`, `name_char10`), so two CSV columns have the same
name exactly when natjoin sees the same attribute (name and type together).

Every relation's attributes are written in ascending byte order of natjoin's
stored name (name and type run together, `deptint` < `namechar(10)`), so
natjoin's result holds each common attribute once, in ascending order. Values
are positive integers and short lower-case words that start with a letter: no
commas, blanks, quotes or parentheses, nothing a CSV reader would re-format.

Scenarios (N = --rows, 9999 by default, the most a relation or a join result may hold):
  key2     two relations of N rows, 5 columns each, joined on one unique int key
  fanout2  N rows against about sqrt(N) rows (100 for N = 9999), a key with that many values
  cross    two relations of about sqrt(N) rows (99 and 101), no common attribute: N result rows
  wide     two relations of N rows and 25 columns, a 3-column composite key, and one
           attribute name used with two different types (x int / x char(6)), not joined on
  chain9   nine relations of N rows, each joined to the next on one key; every
           intermediate result has N rows
  miss2    two relations of N rows, 5 columns each, on one int key that about 30% of
           each side's rows find no partner for; a few of them near misses (010 on
           one side, 10 on the other), which natjoin warns of
  miss3    two relations of N rows and 3 columns on one int key: a third of the
           left's rows find no partner, the right's keys stand twice each, and a
           few of the right's are written 0N or +N
  widemiss wide with about 1000 rows of each side that find no partner, a few of
           them near misses on the int key k1
  miss2c, miss3c, widemissc
           the bytes of miss2, miss3 and widemiss with every int attribute that
           two relations share typed char(9): the same joins without the integer
           check, to set its cost against
"""

import argparse
import math
import os
import random
import sys

from figures import csv_name

SCENARIOS = ("key2", "fanout2", "cross", "wide", "chain9", "miss2", "miss3", "widemiss")
# A twin: a scenario's bytes with its shared int attributes typed char(9).
TWINS = tuple(s + "c" for s in ("miss2", "miss3", "widemiss"))
LETTERS = "abcdefghijklmnopqrstuvwxyz"
ALNUM = LETTERS + "0123456789"


class Relation:
    """A relation: its name, its attributes as (name, type) and its rows of value texts."""

    def __init__(self, name, attrs):
        self.name = name
        self.attrs = list(attrs)
        self.rows = []

    def column(self, attr_name, attr_type):
        return self.attrs.index((attr_name, attr_type))


def stored(attr):
    """natjoin's stored form of an attribute: name and type run together."""
    return attr[0] + attr[1]


def char_len(attr_type):
    return int(attr_type[len("char("):-1])


class Values:
    """Random values for the columns that carry no key."""

    def __init__(self, rng):
        self.rng = rng

    def word(self, max_len):
        n = self.rng.randint(min(3, max_len), max_len)
        return self.rng.choice(LETTERS) + "".join(self.rng.choice(ALNUM) for _ in range(n - 1))

    def value(self, attr_type):
        if attr_type == "int":
            return str(self.rng.randint(1, 999999))
        return self.word(char_len(attr_type))

    def distinct_ints(self, count):
        return [str(v) for v in self.rng.sample(range(1, 10 * count + 1000), count)]


def fill(rel, keyed, vals, count):
    """Adds `count` rows to `rel`: column values from `keyed` (attr -> list), others random."""
    for r in range(count):
        rel.rows.append([keyed[a][r] if a in keyed else vals.value(a[1]) for a in rel.attrs])


def payload(prefix, count):
    """`count` attributes named prefix + letter, types alternating int and char(N)."""
    types = ("int", "char(8)", "int", "char(12)", "char(5)")
    return [(prefix + LETTERS[i], types[i % len(types)]) for i in range(count)]


def shuffled(rng, seq):
    out = list(seq)
    rng.shuffle(out)
    return out


def scenario_key2(rng, vals, n):
    key = ("id", "int")
    r1 = Relation("emp", [key] + payload("l", 4))
    r2 = Relation("dep", [key] + payload("r", 4))
    keys = vals.distinct_ints(n)
    fill(r1, {key: keys}, vals, n)
    fill(r2, {key: shuffled(rng, keys)}, vals, n)
    return [r1, r2]


def scenario_fanout2(rng, vals, n):
    key = ("grp", "int")
    groups = max(1, round(math.sqrt(n)))
    r1 = Relation("item", [key, ("fid", "int")] + payload("f", 3))
    r2 = Relation("grp", [key] + payload("g", 3))
    group_keys = vals.distinct_ints(groups)
    fill(r1, {key: shuffled(rng, [group_keys[i % groups] for i in range(n)]),
              ("fid", "int"): vals.distinct_ints(n)}, vals, n)
    fill(r2, {key: shuffled(rng, group_keys)}, vals, groups)
    return [r1, r2]


def scenario_cross(rng, vals, n):
    s = max(2, round(math.sqrt(n + 1)))
    r1 = Relation("xa", payload("a", 4))
    r2 = Relation("xb", payload("b", 4))
    fill(r1, {}, vals, s - 1)
    fill(r2, {}, vals, s + 1)
    return [r1, r2]


def scenario_wide(rng, vals, n):
    keys = [("k1", "int"), ("k2", "int"), ("k3", "char(6)")]
    # Enough distinct key triples, though each key column alone repeats a lot.
    a = max(2, math.ceil(n ** (1 / 3)) + 1)
    words = set()
    while len(words) < a:
        words.add(vals.word(6))
    triples = rng.sample([(str(i + 1), str(j + 1), w)
                          for i in range(a) for j in range(a) for w in sorted(words)], n)
    # x int on the left, x char(6) on the right: same name, different attribute.
    # Their values overlap as text, so joining on them would lose rows.
    r1 = Relation("wl", keys + [("x", "int")] + payload("l", 21))
    r2 = Relation("wr", keys + [("x", "char(6)")] + payload("r", 21))
    right = shuffled(rng, triples)
    fill(r1, {keys[c]: [t[c] for t in triples] for c in range(3)}
         | {("x", "int"): [str(rng.randint(1, 50)) for _ in range(n)]}, vals, n)
    fill(r2, {keys[c]: [t[c] for t in right] for c in range(3)}
         | {("x", "char(6)"): [str(rng.randint(1, 50)) for _ in range(n)]}, vals, n)
    return [r1, r2]


def scenario_chain9(rng, vals, n):
    # Relation i (1..9) shares key k<i-1> with relation i-1 and key k<i> with relation i+1.
    rels = []
    link = [None] + [vals.distinct_ints(n) for _ in range(8)] + [None]  # link[1..8]
    for i in range(1, 10):
        keyed = {}
        attrs = []
        for k in (i - 1, i):
            if 1 <= k <= 8:
                attr = ("k%d" % k, "int")
                attrs.append(attr)
                keyed[attr] = link[k]
        attrs += payload("p%d" % i, 5 - len(attrs))
        rel = Relation("r%d" % i, attrs)
        # Each relation lists its rows in an order of its own.
        order = shuffled(rng, range(n))
        fill(rel, {a: [v[j] for j in order] for a, v in keyed.items()}, vals, n)
        rels.append(rel)
    return rels


def near_misses(rng, rows, column, count):
    """Writes the key of `count` rows of `rows` as a whole number spelled
    another way (a leading zero, or a plus sign): the same number, other bytes."""
    for r in rng.sample(range(len(rows)), min(count, len(rows))):
        rows[r][column] = rng.choice(("0", "+", "00")) + rows[r][column]


def scenario_miss2(rng, vals, n):
    # About 70% of the keys on both sides, 15% on one side only, 15% on the other.
    key = ("id", "int")
    r1 = Relation("emp", [key] + payload("l", 4))
    r2 = Relation("dep", [key] + payload("r", 4))
    keys = vals.distinct_ints(n + n * 3 // 10)
    shared, only1, only2 = keys[:n - n * 3 // 10], keys[n - n * 3 // 10:n], keys[n:]
    fill(r1, {key: shuffled(rng, shared + only1)}, vals, n)
    fill(r2, {key: shuffled(rng, shared + only2)}, vals, n)
    near_misses(rng, r1.rows, 0, 6)
    near_misses(rng, r2.rows, 0, 6)
    return [r1, r2]


def scenario_miss3(rng, vals, n):
    # The right's keys each stand twice; a third of the left's have none there.
    key = ("id", "int")
    r1 = Relation("ord", [key] + payload("o", 2))
    r2 = Relation("cus", [key] + payload("c", 2))
    keys = vals.distinct_ints(n)
    shared = keys[:n - n // 3]
    fill(r1, {key: shuffled(rng, keys)}, vals, n)
    fill(r2, {key: shuffled(rng, [shared[i % len(shared)] for i in range(n)])}, vals, n)
    near_misses(rng, r2.rows, 0, 6)
    return [r1, r2]


def as_char(rels):
    """The twin: every int attribute that two relations share typed char(9)."""
    shared = {a for r in rels for a in r.attrs
              if a[1] == "int" and sum(a in q.attrs for q in rels) > 1}
    for rel in rels:
        rel.attrs = [(a[0], "char(9)") if a in shared else a for a in rel.attrs]
    return rels


def scenario_widemiss(rng, vals, n):
    r1, r2 = scenario_wide(rng, vals, n)
    # About 1000 of each side's rows get a key triple that the other side lacks.
    lost = max(1, n // 10)
    k1 = r1.column("k1", "int")
    for rows, mark in ((r1.rows, "9"), (r2.rows, "8")):
        for r in rng.sample(range(len(rows)), lost):
            rows[r][k1] = mark + rows[r][k1]
    near_misses(rng, r1.rows, k1, 5)
    return [r1, r2]


def sort_attributes(rel):
    """Puts the columns in ascending byte order of the stored attribute names."""
    order = sorted(range(len(rel.attrs)), key=lambda c: stored(rel.attrs[c]).encode())
    rel.attrs = [rel.attrs[c] for c in order]
    rel.rows = [[row[c] for c in order] for row in rel.rows]


def write(rels, outdir):
    os.makedirs(outdir, exist_ok=True)
    with open(os.path.join(outdir, "input.txt"), "w", newline="\n") as f:
        f.write("JOIN(%s)\n" % ",".join(r.name for r in rels))
        for rel in rels:
            f.write("%s(%s)\n" % (rel.name, ", ".join("%s %s" % a for a in rel.attrs)))
            f.writelines(",".join(row) + "\n" for row in rel.rows)
    for rel in rels:
        with open(os.path.join(outdir, rel.name + ".csv"), "w", newline="\n") as f:
            f.write(",".join(csv_name(*a) for a in rel.attrs) + "\n")
            f.writelines(",".join(row) + "\n" for row in rel.rows)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("scenario", choices=SCENARIOS + TWINS)
    ap.add_argument("seed", type=int)
    ap.add_argument("outdir")
    ap.add_argument("--rows", type=int, default=9999,
                    help="rows of the large relations and of every join result (1-9999)")
    args = ap.parse_args(argv)
    if not 1 <= args.rows <= 9999:
        ap.error("--rows must be 1 to 9999")
    # A twin has its scenario's random values.
    twin = args.scenario in TWINS
    base = args.scenario[:-1] if twin else args.scenario
    rng = random.Random("%s/%d/%d" % (base, args.seed, args.rows))
    rels = globals()["scenario_" + base](rng, Values(rng), args.rows)
    for rel in rels:
        sort_attributes(rel)
    if twin:
        as_char(rels)
    write(rels, args.outdir)


if __name__ == "__main__":
    main(sys.argv[1:])
