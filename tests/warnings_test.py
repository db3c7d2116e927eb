#!/usr/bin/env python3
"""Warnings: input that natjoin accepts but that seldom means what its writer
wanted is named on standard error, one line each, at the line where it stands,
and nothing else of the run changes.

Each case is a fixture in data/warnings/: NAME.txt is the input, NAME.stdout
and NAME.result are the console report and the output file that the program wrote
for it before it had any warning (no .result: the run is refused). The table
gives, for each input, the warnings it must get: the line each names (None for
the line that counts the warnings not shown) and a piece of its text.

Run: NATJOIN=build/natjoin python3 tests/warnings_test.py
(a Windows program, NATJOIN ending in .exe, runs under NATJOIN_EMULATOR).
"""
import os
import random
import re
import subprocess
import unittest

from natjoin_futas import DATA, EMULATOR, NATJOIN, NatjoinCase, as_written, read, run

DATA = DATA / "warnings"

ROWS = "ertek van, de a(z)"
CASES = [
    # fixture, exit status, [(line, a piece of the warning's text)]
    ("clean_emp_dep", 0, []),
    # 1. A data row whose number of values is not the number of attributes.
    ("value_with_blank", 0, [(3, "az adatsorban 1 " + ROWS + " emp relacionak 3 attributuma"),
                             (7, "az adatsorban 1 " + ROWS + " dep relacionak 2 attributuma")]),
    ("semicolons", 0, [(3, "1 " + ROWS), (4, "1 " + ROWS)]),
    ("quoted_comma", 0, [(3, "2 " + ROWS + " p relacionak 3")]),
    ("trailing_and_missing", 0, [(3, "3 " + ROWS + " p relacionak 2"), (5, "1 " + ROWS)]),
    ("summary_after_three", 0, [(3, ROWS), (4, ROWS), (6, ROWS),
                                (None, "a(z) p relacio eltero ertekszamu sorai kozul a fentiek,"
                                       " es meg 3 hasonlo sor")]),
    # 2. No common attribute: a cross product.
    ("no_common_attribute", 0,
     [(5, "a(z) emp relacio es a(z) proj relacio kozott nincs kozos attributum: az eredmeny a"
          " ket oldal Descartes-szorzata, 6 sor")]),
    # 3. One name, two types (and so no common attribute either).
    ("same_name_other_type", 0,
     [(5, "nincs kozos attributum"),
      (5, "a(z) id attributum tipusa a ket oldalon mas (id int, illetve id char(5))")]),
    ("types_summary", 0,
     [(4, "a(z) a attributum tipusa a ket oldalon mas (a int, illetve a char(1))"),
      (4, "a(z) b attributum"), (4, "a(z) c attributum"),
      (None, "a(z) r relacio tipusban eltero attributumai kozul a fentiek, es meg 2 hasonlo sor")]),
    # 4. An attribute twice in the result: the headers are not in ascending order.
    ("not_ascending", 0, [(5, "a(z) dept int attributum ketszer szerepel az eredmenyben")]),
    ("twice_summary", 0,
     [(4, "a(z) a int attributum ketszer"), (4, "a(z) b int"), (4, "a(z) c int"),
      (None, "a(z) r relacio ketszer szereplo attributumai kozul a fentiek, es meg 2 hasonlo sor")]),
    # 5. A block whose name is not the join line's name in its place.
    ("block_name_differs", 0,
     [(2, "a relacioblokk neve workers, de a join sorban ezen a helyen emp all")]),
    ("blank_before_parenthesis", 0, [(4, "a relacioblokknak nincs neve")]),
    # 6. Empty attribute names; a row then has fewer values, and the empty
    # name is common to both and comes twice.
    ("empty_attribute_names", 0,
     [(2, "ures attributumnev a fejlecben (2. oszlop)"), (3, "2 " + ROWS + " r relacionak 3"),
      (4, "ures attributumnev a fejlecben (3. oszlop)"),
      (4, "a(z) (ures nevu) attributum ketszer szerepel")]),
    # 7. Not single-byte or UTF-8 text. A byte-order mark takes three of the
    # five characters that the join line skips, so the first name differs too;
    # a UTF-16 file would make every row look wrong, and that one warning says why.
    ("utf8_bom", 0, [(1, "UTF-8 bajtsorrend-jellel (BOM) kezdodik"),
                     (2, "a relacioblokk neve emp, de a join sorban ezen a helyen IN(emp all")]),
    ("utf16", 0, [(1, "a fajlban NUL bajtok vannak")]),
    # 8. A comma inside a type's parentheses: the header gets one attribute
    # more, and every row one value too few.
    ("type_comma", 0,
     [(2, 'vesszo egy tipus zarojelei kozott: a fejlecbol "amount decimal(10" es "2)" ket '
          'attributum lett'),
      (3, "3 " + ROWS + " t relacionak 4"), (4, "3 " + ROWS + " t relacionak 4")]),
    # 9. An integer attribute whose values are equal only as whole numbers
    # (07 has a byte-equal partner and is not named); the fourth is counted.
    ("integer_near_miss", 0,
     [(9, "a(z) dept int attributumban a(z) emp relacio 010 erteke csak egesz szamkent "
          "egyenlo a(z) dep relacio 10 ertekevel, bajtonkent nem"),
      (9, "a(z) emp relacio +30 erteke csak egesz szamkent egyenlo a(z) dep relacio 30"),
      (9, "a(z) emp relacio -0 erteke csak egesz szamkent egyenlo a(z) dep relacio 0 "),
      (None, "a(z) dep relacio csak egesz szamkent egyezo ertekei kozul a fentiek, es meg 1 "
             "hasonlo sor")]),
    # A warning, then a refusal: the refusal is the last line.
    ("warning_then_refusal", 2, [(2, "a relacioblokk neve workers")]),
]

WARNING = re.compile(rb"^natjoin: in\.txt(?::(\d+))?: figyelmeztetes: (.*)$")


class Warnings(NatjoinCase):

    def run_case(self, name):
        """The run on fixture `name`: its console report and standard error as
        written, and the output file's bytes (None when there is none)."""
        self.put("in.txt", read(DATA / (name + ".txt")))
        proc = run(["in.txt", "out.txt"], cwd=self.dir, stdin=subprocess.DEVNULL)
        out = self.path("out.txt")
        return proc, read(out) if os.path.exists(out) else None

    def test_each_trap_is_named_at_its_line(self):
        for name, status, expected in CASES:
            with self.case(name):
                proc, out = self.run_case(name)
                self.assertEqual(proc.returncode, status, proc.stderr)
                lines = proc.stderr.replace(b"\r\n", b"\n").splitlines()
                if status != 0:
                    refusal = lines.pop()
                    self.assertRegex(refusal, rb"^natjoin: in\.txt:\d+: ")
                    self.assertNotIn(b"figyelmeztetes", refusal)
                got = []
                for line in lines:
                    m = WARNING.match(line)
                    self.assertIsNotNone(m, line)
                    got.append((int(m.group(1)) if m.group(1) else None,
                                m.group(2).decode("latin-1")))
                self.assertEqual([n for n, _ in got], [n for n, _ in expected], got)
                for (_, text), (_, piece) in zip(got, expected):
                    self.assertIn(piece, text)
                # Nothing else changes: the console report and the output file
                # are what they were before there were warnings.
                self.assertEqual(proc.stdout, as_written(read(DATA / (name + ".stdout"))))
                before = DATA / (name + ".result")
                self.assertEqual(out, as_written(read(before)) if before.exists() else None)



# --- the integer near-miss warning against a plain join written here ---------

INTEGER_TYPES = ("int", "integer", "smallint", "bigint")


def whole(v):
    """The canonical form of `v` as a whole number (an optional sign, 1 to 64
    digits), or None."""
    m = re.fullmatch(r"([+-]?)([0-9]{1,64})", v)
    if not m:
        return None
    digits = m.group(2).lstrip("0") or "0"
    return ("-" if m.group(1) == "-" and digits != "0" else "") + digits


def plain_join(left, right):
    """The natural join of two relations, each (names, [(name, type)],
    rows): every pair of rows that agrees under every pair of equal
    attributes, the columns merged by stored name as natjoin merges them.
    Also the common pairs and the rows of each side without a partner."""
    lnames, lattrs, lrows = left
    rnames, rattrs, rrows = right
    stored = lambda a: (a[0] + a[1]).encode("latin-1")
    pairs = [(j, k) for j in range(len(lattrs)) for k in range(len(rattrs))
             if stored(lattrs[j]) == stored(rattrs[k])]
    matched = [(a, b) for a in range(len(lrows)) for b in range(len(rrows))
               if all(lrows[a][j] == rrows[b][k] for j, k in pairs)]
    # the merge: (side, column)
    cols, i, k = [], 0, 0
    while i < len(lattrs) or k < len(rattrs):
        if k == len(rattrs) or (i < len(lattrs) and stored(lattrs[i]) < stored(rattrs[k])):
            cols.append((0, i)); i += 1
        elif i == len(lattrs) or stored(lattrs[i]) > stored(rattrs[k]):
            cols.append((1, k)); k += 1
        else:
            cols.append((1, k)); i += 1; k += 1
    attrs = [(lattrs if s == 0 else rattrs)[c] for s, c in cols]
    rows = [[(lrows[a] if s == 0 else rrows[b])[c] for s, c in cols] for a, b in matched]
    lone = ([a for a in range(len(lrows)) if all(x != a for x, _ in matched)],
            [b for b in range(len(rrows)) if all(y != b for _, y in matched)])
    return (lnames + rnames, attrs, rows), pairs, lone


def near_misses(left, right, pairs, lone):
    """What natjoin warns of for one join: (attribute, side's names, value,
    other side's names, partner) per whole number, then how many in all."""
    found, count = [], 0
    for j, k in pairs:
        if lattr_type(left, j).lower() not in INTEGER_TYPES:
            continue
        warned = set()
        for side in (0, 1):
            this, other = (left, right) if side == 0 else (right, left)
            col, ocol = (j, k) if side == 0 else (k, j)
            values = [r[ocol] for r in other[2]]
            for r in lone[side]:
                v = this[2][r][col]
                c = whole(v)
                if v in values or c is None:
                    continue
                w = next((x for x in values if whole(x) == c), None)
                if w is None or c in warned:
                    continue
                warned.add(c)
                count += 1
                if count <= 3:
                    found.append((" ".join(left[1][j]), this[0], v, other[0], w))
    return found, count


def lattr_type(rel, j):
    return rel[1][j][1]


def random_chain(rng):
    """An input of 2 to 4 relations on a few attributes, most of them integer,
    with values near one another as whole numbers, headers now and then out of
    order, and one name now and then of two types."""
    def value():
        n = str(rng.randint(0, 5))
        return rng.choice([n, n, n, "0" + n, "+" + n, "-" + n, "-0" + n, "00" + n, "", "x"])
    rels = []
    for i in range(rng.randint(2, 4)):
        names = rng.sample("abcd", rng.randint(1, 3))
        if rng.random() < 0.7:
            names.sort()
        attrs = [(n, rng.choice(["int", "int", "INT", "bigint", "char(2)"])) for n in names]
        rows = [[value() for _ in attrs] for _ in range(rng.randint(0, 9))]
        rels.append(("r%d" % i, attrs, rows))
    text = "JOIN(%s)\n" % ",".join(r[0] for r in rels)
    for name, attrs, rows in rels:
        text += "%s(%s)\n" % (name, ", ".join("%s %s" % a for a in attrs))
        text += "".join(",".join(r) + "\n" for r in rows)
    # The values as natjoin reads the rows: the byte after a comma belongs to
    # the next value, so two commas end one value, not an empty one; and an
    # empty line (one empty value) is no row at all.
    return text, [(name, attrs, [as_read(",".join(r), len(attrs)) for r in rows if ",".join(r)])
                  for name, attrs, rows in rels]


def as_read(row, n):
    """The `n` values of a data row as natjoin reads it."""
    values, value, after_comma = [], "", False
    for ch in row:
        if ch == "," and not after_comma:
            values.append(value)
            value, after_comma = "", True
        else:
            value, after_comma = value + ch, False
    values.append(value)
    return (values + [""] * n)[:n]


NEAR = re.compile(r"figyelmeztetes: a\(z\) (.+) attributumban (.+) (\S*) erteke csak egesz "
                  r"szamkent egyenlo (.+) (\S*) ertekevel, bajtonkent nem")
COUNTED = re.compile(r"figyelmeztetes: .* csak egesz szamkent egyezo ertekei kozul a fentiek, "
                     r"es meg (\d+) hasonlo sor")


def named(names):
    return ("a(z) %s relacio" % names[0] if len(names) == 1
            else "az eddigi eredmeny (%s)" % ", ".join(names))


class IntegerNearMisses(NatjoinCase):

    def test_random_chains_against_a_plain_join(self):
        # Fewer under an emulator, where each run starts a Windows program.
        rng = random.Random(21)
        for n in range(40 if EMULATOR else 300):
            text, rels = random_chain(rng)
            expected = []
            cur = ([rels[0][0]], rels[0][1], rels[0][2])
            for name, attrs, rows in rels[1:]:
                right = ([name], attrs, rows)
                result, pairs, lone = plain_join(cur, right)
                found, count = near_misses(cur, right, pairs, lone)
                expected += [(a, named(s), v, named(o), w) for a, s, v, o, w in found]
                if count > 3:
                    expected.append(count - 3)
                cur = result
            self.put("in.txt", text.encode("latin-1"))
            proc = run(["in.txt", "out.txt"], cwd=self.dir, stdin=subprocess.DEVNULL)
            got = []
            for line in proc.stderr.decode("latin-1").splitlines():
                m = NEAR.search(line)
                if m:
                    got.append(m.groups())
                elif COUNTED.search(line):
                    got.append(int(COUNTED.search(line).group(1)))
            self.assertEqual(got, expected, "input %d:\n%s" % (n, text))


if __name__ == "__main__":
    if not os.access(NATJOIN, os.X_OK):
        raise SystemExit("warnings_test.py: set NATJOIN to the built program (%s)" % NATJOIN)
    unittest.main()
