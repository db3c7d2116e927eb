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
    ("not_ascending", 0, [(5, "a(z) dept int attributum ketszer szerepel az eredmenyben, mert a fejlecek "
                              "attributumai nem nev szerint novekvo sorrendben allnak: ha a(z) emp relacio "
                              "fejleceben nev szerint rendezi oket, egyszer szerepel")]),
    ("twice_summary", 0,
     [(4, "a(z) a int attributum ketszer"), (4, "a(z) b int"), (4, "a(z) c int"),
      (None, "a(z) r relacio ketszer szereplo attributumai kozul a fentiek, es meg 2 hasonlo sor")]),
    # 5. A block whose name is not the join line's name in its place.
    ("block_name_differs", 0,
     [(2, "a relacioblokk neve workers, de a join sorban ezen a helyen emp all")]),
    ("blank_before_parenthesis", 0, [(4, "a relacioblokknak nincs neve")]),
    # 6. Empty attribute names; a row then has fewer values, and the empty
    # name is common to both and comes twice.
    # Two warnings of one line each quote the line.
    ("empty_attribute_names", 0,
     [(2, "ures attributumnev a fejlecben (2. oszlop)"), (3, "2 " + ROWS + " r relacionak 3"),
      (4, 'ures attributumnev a fejlecben (3. oszlop): dupla vesszo, vagy vesszo a zaro zarojel elott? '
          '(a sor: "s(a int, c int,)")'),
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
    # Each at the line of its row.
    ("integer_near_miss", 0,
     [(3, "a(z) dept int attributumban a(z) emp relacio 010 erteke csak egesz szamkent "
          "egyenlo a(z) dep relacio 10 ertekevel, bajtonkent nem"),
      (5, "a(z) emp relacio +30 erteke csak egesz szamkent egyenlo a(z) dep relacio 30"),
      (6, "a(z) emp relacio -0 erteke csak egesz szamkent egyenlo a(z) dep relacio 0 "),
      (None, "a(z) dep relacio csak egesz szamkent egyezo ertekei kozul a fentiek, es meg 1 "
             "hasonlo sor")]),
    # 10. Values that differ only in letter case (Db1 is db1's spelling, told
    # once; the right side's rows are the same spellings); the fourth, a
    # UTF-8 letter, is counted.
    ("case_near_miss", 0,
     [(3, "a(z) dept char(5) attributumban a(z) emp relacio db1 erteke csak kis- es "
          "nagybetukben ter el a(z) dep relacio DB1 erteketol"),
      (4, "a(z) emp relacio DB2 erteke csak kis- es nagybetukben ter el a(z) dep relacio db2"),
      (7, "a(z) emp relacio QB erteke csak kis- es nagybetukben ter el a(z) dep relacio qb"),
      (None, "a(z) dep relacio csak kis- es nagybetukben eltero ertekei kozul a fentiek, es meg 1 "
             "hasonlo sor")]),
    # 11. Attribute names that differ only in letter case: two attributes,
    # and so a cross product; a name with two types has its own warning.
    ("name_case", 0,
     [(5, "nincs kozos attributum"),
      (5, "a(z) Dept attributum tipusa a ket oldalon mas (Dept INT, illetve Dept int)"),
      (5, "a(z) Sid int es a(z) sid int attributum neve csak kis- es nagybetukben ter el")]),
    # 12. The five characters that the join line skips are not JOIN(, in any
    # letter case.
    ("not_join", 0, [(1, 'a fajl elso ot karaktere "JOIN ", nem JOIN(')]),
    ("join_lower_case", 0, []),
    # A warning, then a refusal: the refusal is the last line.
    ("warning_then_refusal", 2, [(2, "a relacioblokk neve workers")]),
    # In the order of the lines: the join's warning of line 3 before the
    # reader's of lines 4 and 7, which it found first.
    ("line_order", 0, [(3, "010 erteke csak egesz szamkent egyenlo"), (4, "1 " + ROWS + " emp"),
                       (7, "1 " + ROWS + " dep")]),
    # A value that holds a parenthesis begins a block: a word that leaves no
    # parenthesis open is no header's. The block it begins takes the join
    # line's second place, and the real one is not loaded.
    ("value_with_parenthesis", 0,
     [(3, 'a(z) "1,Math(BSc)" szo uj relacioblokkot kezd, mert nyito zarojel van benne, es az elozo blokk '
          'itt veget er: ha ez adatsor, irja az ertekeit zarojel nelkul'),
      (3, 'a relacioblokk neve 1,Math, de a join sorban ezen a helyen dep all'),
      (3, 'kozott nincs kozos attributum'),
      (4, "2 " + ROWS + " 1,Math relacionak 1"),
      (5, "a(z) dep relacioblokk, es ami utana all, nem toltodik be: a join sor 2 relaciot nevez meg, es a "
          "fajl elso 2 blokkja toltodik be")]),
    # A block past the join line's last name.
    ("block_beyond_join_line", 0, [(6, "a(z) c relacioblokk, es ami utana all, nem toltodik be")]),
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



# --- the near-miss warnings against a plain join written here -----------------

INTEGER_TYPES = ("int", "integer", "smallint", "bigint")


def whole(v):
    """The canonical form of `v` as a whole number (an optional sign, 1 to 64
    digits), or None."""
    m = re.fullmatch(r"([+-]?)([0-9]{1,64})", v)
    if not m:
        return None
    digits = m.group(2).lstrip("0") or "0"
    return ("-" if m.group(1) == "-" and digits != "0" else "") + digits


def stored(a):
    return (a[0] + a[1]).encode("latin-1")


def plain_join(left, right):
    """The natural join of two relations, each (names, [(name, type)], rows,
    lines, header line), a row's lines being the input line of each of its
    values: every pair of rows that agrees under every pair of equal
    attributes, the columns merged by stored name as natjoin merges them.
    Also the common pairs and the rows of each side without a partner."""
    lnames, lattrs, lrows, llines, _ = left
    rnames, rattrs, rrows, rlines, rheader = right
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
    lines = [[(llines[a] if s == 0 else rlines[b])[c] for s, c in cols] for a, b in matched]
    lone = ([a for a in range(len(lrows)) if all(x != a for x, _ in matched)],
            [b for b in range(len(rrows)) if all(y != b for _, y in matched)])
    return (lnames + rnames, attrs, rows, lines, rheader), pairs, lone


def misses(left, right, pairs, lone, integer):
    """What natjoin warns of for one join: the values of rows without a
    partner that no value of the other side equals byte for byte but one
    equals as a whole number (`integer`: every pair of an integer type) or but
    for letter case (each attribute of another type once); each (line, attribute, side's
    names, value, other side's names, partner) of the first three, and how
    many in all."""
    found, count, told = [], 0, set()
    for j, k in pairs:
        if integer and left[1][j][1].lower() not in INTEGER_TYPES:
            continue
        if not integer:
            if left[1][j][1].lower() in INTEGER_TYPES or stored(left[1][j]) in told:
                continue
            told.add(stored(left[1][j]))
        warned = set()
        for side in (0, 1):
            this, other = (left, right) if side == 0 else (right, left)
            col, ocol = (j, k) if side == 0 else (k, j)
            values = [r[ocol] for r in other[2]]
            for r in lone[side]:
                v = this[2][r][col]
                key = whole(v) if integer else v.lower()
                if v in values or key is None:
                    continue
                w = next((x for x in values if (whole(x) if integer else x.lower()) == key), None)
                if w is None or key in warned:
                    continue
                warned.add(key)
                count += 1
                if count <= 3:
                    found.append((this[3][r][col], " ".join(left[1][j]), this[0], v, other[0], w))
    return found, count


def name_pairs(left, right):
    """The left and right attributes whose stored names differ only in
    letter case (not one name with two types), each pair once."""
    found = []
    for a in left[1]:
        for b in right[1]:
            if stored(a) == stored(b) or stored(a).lower() != stored(b).lower():
                continue
            if a[0] == b[0]:
                continue
            if (a, b) not in found:
                found.append((a, b))
    return found


def random_chain(rng):
    """An input of 2 to 4 relations on a few attributes, most of them integer,
    some named alike but for letter case, with values near one another as
    whole numbers or but for letter case, headers now and then out of order,
    one name now and then of two types, and a join line now and then that
    does not start with JOIN(."""
    def value(typ):
        n = str(rng.randint(0, 5))
        if typ.startswith("char"):
            return rng.choice([n, "x", "X", "ab", "Ab", "aB", "AB", "b", ""])
        return rng.choice([n, n, n, "0" + n, "+" + n, "-" + n, "-0" + n, "00" + n, "", "x"])
    rels = []
    for i in range(rng.randint(2, 4)):
        names = rng.sample("abcdA", rng.randint(1, 3))
        if rng.random() < 0.7:
            names.sort()
        attrs = [(n, rng.choice(["int", "int", "INT", "bigint", "char(2)", "char(2)"])) for n in names]
        rows = [[value(a[1]) for a in attrs] for _ in range(rng.randint(0, 9))]
        rels.append(("r%d" % i, attrs, rows))
    start = rng.choice(["JOIN(", "JOIN(", "JOIN(", "join(", "Join(", "JOIN[", "JOINS"])
    text = start + "%s)\n" % ",".join(r[0] for r in rels)
    line = 1
    read = []
    for name, attrs, rows in rels:
        text += "%s(%s)\n" % (name, ", ".join("%s %s" % a for a in attrs))
        line += 1
        header = line
        text += "".join(",".join(r) + "\n" for r in rows)
        # The values as natjoin reads the rows: the byte after a comma belongs
        # to the next value, so two commas end one value, not an empty one;
        # and an empty line (one empty value) is no row at all.
        kept = [(as_read(",".join(r), len(attrs)), line + 1 + i) for i, r in enumerate(rows) if ",".join(r)]
        line += len(rows)
        read.append(([name], attrs, [r for r, _ in kept], [[n] * len(attrs) for _, n in kept], header))
    return text, start, read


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


WARNED = re.compile(r"^natjoin: in\.txt(?::(\d+))?: figyelmeztetes: (.*)$")
KINDS = [
    ("integer", re.compile(r"^a\(z\) (.+) attributumban (.+) (\S*) erteke csak egesz szamkent egyenlo "
                           r"(.+) (\S*) ertekevel, bajtonkent nem")),
    ("case", re.compile(r"^a\(z\) (.+) attributumban (.+) (\S*) erteke csak kis- es nagybetukben ter el "
                        r"(.+) (\S*) erteketol")),
    ("names", re.compile(r"^a\(z\) (.+) es a\(z\) (.+) attributum neve csak kis- es nagybetukben ter el")),
    ("start", re.compile(r'^a fajl elso ot karaktere "(.*)", nem JOIN\(')),
    ("counted", re.compile(r"^.* csak (?:egesz szamkent egyezo ertekei|kis- es nagybetukben eltero "
                           r"(?:ertekei|nevu attributumai)) kozul a fentiek, es meg (\d+) hasonlo sor")),
]


def named(names):
    return ("a(z) %s relacio" % names[0] if len(names) == 1
            else "az eddigi eredmeny (%s)" % ", ".join(names))


class NearMisses(NatjoinCase):

    def test_random_chains_against_a_plain_join(self):
        # Fewer under an emulator, where each run starts a Windows program.
        rng = random.Random(21)
        told = {kind: 0 for kind, _ in KINDS}
        for n in range(40 if EMULATOR else 300):
            text, start, rels = random_chain(rng)
            expected = []
            if start.lower() != "join(":
                expected.append(("start", 1, start))
            cur = rels[0]
            for right in rels[1:]:
                result, pairs, lone = plain_join(cur, right)
                found = name_pairs(cur, right)
                expected += [("names", right[4], " ".join(a), " ".join(b)) for a, b in found[:3]]
                if len(found) > 3:
                    expected.append(("counted", None, str(len(found) - 3)))
                for integer in (True, False):
                    found, count = misses(cur, right, pairs, lone, integer)
                    expected += [("integer" if integer else "case", line, a, named(s), v, named(o), w)
                                 for line, a, s, v, o, w in found]
                    if count > 3:
                        expected.append(("counted", None, str(count - 3)))
                cur = result
            # In the order of the lines, a line that counts right after the
            # last one it counts.
            keys = []
            for e in expected:
                keys.append(e[1] if e[1] is not None else (keys[-1] if keys else 0))
            expected = [e for _, e in sorted(zip(keys, expected), key=lambda p: p[0])]
            self.put("in.txt", text.encode("latin-1"))
            proc = run(["in.txt", "out.txt"], cwd=self.dir, stdin=subprocess.DEVNULL)
            got = []
            for line in proc.stderr.decode("latin-1").splitlines():
                m = WARNED.match(line)
                if not m:
                    continue
                for kind, pattern in KINDS:
                    k = pattern.match(m.group(2))
                    if k:
                        got.append((kind, int(m.group(1)) if m.group(1) else None, *k.groups()))
                        told[kind] += 1
                        break
            self.assertEqual(got, expected, "input %d:\n%s" % (n, text))
        # Each kind was met: the generator's own check, made where all 300
        # inputs run (40 under an emulator may miss the rarer kinds).
        if not EMULATOR:
            self.assertTrue(all(v > 0 for v in told.values()), told)


if __name__ == "__main__":
    if not os.access(NATJOIN, os.X_OK):
        raise SystemExit("warnings_test.py: set NATJOIN to the built program (%s)" % NATJOIN)
    unittest.main()
