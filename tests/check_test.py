#!/usr/bin/env python3
"""End-to-end tests of `natjoin --check`: a teacher's check of a folder of
answer files against one exercise. Every verdict, finding and summary line
below was worked out by hand from the exercise (tests/data/check): emp and dep
joined on dept int give five rows.

Run: NATJOIN=build/natjoin python3 tests/check_test.py

A Windows program runs under wine (see natjoin_futas.py): its standard output
is text, CR LF line ends; the CSV summary has CR LF line ends everywhere.
"""
import csv
import io
import os
import shutil
import subprocess
import unittest

import natjoin_futas
from natjoin_futas import DATA, WINDOWS, NatjoinCase, read

ANSWERS = ["a1_right.txt", "a2_no_header.txt", "a3_rows.txt", "a4_columns.txt",
           "a5_unreadable.txt", "a6_missing.txt"]

# What --check says of each answer, in Hungarian (the default); the missing
# file's line ends with the system's own words, which are checked apart.
VERDICTS_HU = [
    b"a1_right.txt: helyes",
    b"a2_no_header.txt: helyes",
    b"a3_rows.txt: hibas, elteresek: 3",
    b"  hianyzik: (20, 2, Bela, South), az eredmenyben ennyiszer szerepel: 1",
    b"    a bemenet ezen soraibol all: a(z) emp (1. relacio) 2. sora (a bemenet 4. sora); "
    b"a(z) dep (2. relacio) 2. sora (a bemenet 8. sora)",
    b"  nincs az eredmenyben: (20, 2, Bela, North) (a valasz 7. sora)",
    b"    a hozza legkozelebbi bemeneti sorok: a(z) emp (1. relacio) 2. sora (a bemenet 4. sora); "
    b"a(z) dep (2. relacio) 1. sora (a bemenet 7. sora)",
    b"    a(z) 1. join elejti oket: dept int a bal oldalon 20, a jobb oldalon 10",
    b"  a(z) (10, 1, Anna, East) sor darabszama a valaszban 2, az eredmenyben 1",
    b"a4_columns.txt: hibas, elteresek: 3",
    b"  hianyzik a(z) name char(10) attributum: az eredmenyben szerepel",
    b"  hianyzik a(z) title char(10) attributum: az eredmenyben szerepel",
    b"  a(z) titel char(10) attributum (nev es tipus egyutt) egyik relacioban sincs meg",
    b"a5_unreadable.txt: olvashatatlan, a(z) 3. sorban: a sornak 3 erteke van, a fejlecnek 4 attributuma",
]
MISSING_HU = b"a6_missing.txt: olvashatatlan: a valaszfajl nem nyithato meg: "
SUMMARY_HU = [
    b"",
    b"Osszesites:",
    b"a1_right.txt: helyes",
    b"a2_no_header.txt: helyes",
    b"a3_rows.txt: hibas (hianyzo sor: 1, felesleges sor: 1, mas darabszamu sor: 1, oszlop: 0)",
    b"a4_columns.txt: hibas (hianyzo sor: 0, felesleges sor: 0, mas darabszamu sor: 0, oszlop: 3)",
    b"a5_unreadable.txt: olvashatatlan (3. sor)",
    b"a6_missing.txt: olvashatatlan (a fajl nem olvashato)",
    b"6 valaszbol 2 helyes",
]
CSV_ROWS = [
    ["valasz", "itelet", "hianyzo", "folosleges", "darabszam", "oszlop"],
    ["a1_right.txt", "helyes", "0", "0", "0", "0"],
    ["a2_no_header.txt", "helyes", "0", "0", "0", "0"],
    ["a3_rows.txt", "hibas", "1", "1", "1", "0"],
    ["a4_columns.txt", "hibas", "0", "0", "0", "3"],
    ["a5_unreadable.txt", "olvashatatlan", "", "", "", ""],
    ["a6_missing.txt", "olvashatatlan", "", "", "", ""],
]


class Check(NatjoinCase):

    def setUp(self):
        super().setUp()
        shutil.copy(DATA / "check" / "exercise.txt", self.path("exercise.txt"))
        for name in os.listdir(DATA / "check" / "answers"):
            shutil.copy(DATA / "check" / "answers" / name, self.path(name))

    def check(self, *args, env=None):
        return self.run_natjoin("--check", *args, env=env)

    def test_a_folder_of_answers_each_judged_then_summed_up(self):
        proc = self.check("--summary", "summary.csv", "exercise.txt", *ANSWERS)
        self.assertEqual((proc.returncode, proc.stderr), (1, b""))
        lines = proc.stdout.split(b"\n")
        self.assertEqual(lines[-1], b"")
        n = len(VERDICTS_HU)
        self.assertEqual(lines[:n], VERDICTS_HU)
        self.assertTrue(lines[n].startswith(MISSING_HU), lines[n])
        self.assertGreater(len(lines[n]), len(MISSING_HU))
        self.assertEqual(lines[n + 1:-1], SUMMARY_HU)
        # The summary as CSV (RFC 4180, CR LF), read back; its file names are
        # UTF-8, so it starts with the byte-order mark a spreadsheet looks for.
        data = read(self.path("summary.csv"))
        self.assertTrue(data.startswith(b"\xef\xbb\xbf"), data[:20])
        self.assertEqual(data.count(b"\r\n"), len(CSV_ROWS))
        self.assertEqual(list(csv.reader(io.StringIO(data.decode("utf-8-sig"), newline=""))), CSV_ROWS)

    def test_exit_status_zero_only_when_every_answer_is_right(self):
        for answers, status in [(["a1_right.txt"], 0), (["a1_right.txt", "a2_no_header.txt"], 0),
                                (["a1_right.txt", "a3_rows.txt"], 1), (["a5_unreadable.txt"], 1),
                                (["a6_missing.txt"], 1)]:
            with self.subTest(answers=answers):
                proc = self.check("exercise.txt", *answers)
                self.assertEqual((proc.returncode, proc.stderr), (status, b""))
                # One answer: its verdict, no summary.
                if len(answers) == 1:
                    self.assertNotIn(b"Osszesites", proc.stdout)

    def test_hint_levels_tell_more_or_less(self):
        proc = self.check("--hints", "verdict", "exercise.txt", "a3_rows.txt")
        self.assertEqual((proc.returncode, proc.stdout), (1, b"a3_rows.txt: hibas\n"))
        proc = self.check("--hints", "rows", "exercise.txt", "a3_rows.txt")
        self.assertEqual(proc.returncode, 1)
        lines = proc.stdout.split(b"\n")
        # A missing row's values are not given away; the rows it is made of are.
        self.assertEqual(lines[1], b"  hianyzik egy sor, az eredmenyben ennyiszer szerepel: 1")
        self.assertEqual(lines[2], VERDICTS_HU[4])
        self.assertEqual(lines[3:-1], VERDICTS_HU[5:9])
        self.assertNotIn(b"South", proc.stdout)
        all_ = self.check("--hints", "all", "exercise.txt", "a3_rows.txt")
        self.assertEqual(all_.stdout.split(b"\n")[:-1], VERDICTS_HU[2:9])

    def test_in_english(self):
        proc = self.check("exercise.txt", "a3_rows.txt", "a5_unreadable.txt",
                          env=dict(os.environ, NATJOIN_LANG="en"))
        self.assertEqual(proc.returncode, 1)
        self.assertEqual(proc.stdout.split(b"\n"), [
            b"a3_rows.txt: wrong, differences: 3",
            b"  missing: (20, 2, Bela, South), times in the result: 1",
            b"    it is made of row 2 of emp (relation 1, input line 4); row 2 of dep (relation 2, input line 8)",
            b"  not in the result: (20, 2, Bela, North) (line 7 of the answer)",
            b"    the input rows nearest to it: row 2 of emp (relation 1, input line 4); "
            b"row 1 of dep (relation 2, input line 7)",
            b"    join 1 drops them: dept int is 20 on the left and 10 on the right",
            b"  the row (10, 1, Anna, East): times in the answer: 2, in the result: 1",
            b"a5_unreadable.txt: unreadable at line 3: the row has 3 values, the header 4 attributes",
            b"",
            b"Summary:",
            b"a3_rows.txt: wrong (missing rows: 1, extra rows: 1, rows counted otherwise: 1, columns: 0)",
            b"a5_unreadable.txt: unreadable (line 3)",
            b"right: 0 of 2 answers",
            b"",
        ])

    def test_the_input_is_refused_or_warned_of_as_in_a_run(self):
        self.put("bad.txt", b"JOIN(a,b)\na(k int)\n1\n")
        proc = self.check("bad.txt", "a1_right.txt")
        self.assertEqual((proc.returncode, proc.stdout), (2, b""))
        self.assertEqual(proc.stderr.count(b"\n"), 1)
        self.assertTrue(proc.stderr.startswith(b"natjoin: bad.txt:"), proc.stderr)
        proc = self.check("nothing.txt", "a1_right.txt")
        self.assertEqual((proc.returncode, proc.stdout), (1, b""))
        self.assertTrue(proc.stderr.startswith(b"natjoin: nothing.txt: az inputfajl nem nyithato meg"))
        # A warning of the input, and the check goes on.
        self.put("warned.txt", read(self.path("exercise.txt")).replace(b"Bela", b"Be la"))
        proc = self.check("warned.txt", "a1_right.txt")
        self.assertRegex(proc.stderr, rb"^natjoin: warned.txt:4: figyelmeztetes: ")
        self.assertEqual(proc.stdout.split(b"\n")[0], b"a1_right.txt: hibas, elteresek: 2")

    def test_what_it_refuses(self):
        cases = [
            # arguments, status, standard error
            (["exercise.txt"], 2, b"natjoin: exercise.txt: nincs megadva valaszfajl\n"),
            (["--hints", "some", "exercise.txt", "a1_right.txt"], 2,
             b"natjoin: ismeretlen szint: some (verdict, rows vagy all lehet)\n"),
            (["--summary"], 2, b"natjoin: a(z) --summary utan nincs ertek\n"),
            (["--summary", "a1_right.txt", "exercise.txt", "a1_right.txt"], 3,
             b"natjoin: a1_right.txt: az osszesites CSV-fajlja az inputfajl vagy egy valaszfajl, "
             b"nem irom felul\n"),
            (["--summary", "exercise.txt", "exercise.txt", "a1_right.txt"], 3,
             b"natjoin: exercise.txt: az osszesites CSV-fajlja az inputfajl vagy egy valaszfajl, "
             b"nem irom felul\n"),
        ]
        before = {n: read(self.path(n)) for n in ("exercise.txt", "a1_right.txt")}
        for args, status, stderr in cases:
            with self.subTest(args=args):
                proc = self.check(*args)
                self.assertEqual((proc.returncode, proc.stdout, proc.stderr), (status, b"", stderr))
        for name, data in before.items():
            self.assertEqual(read(self.path(name)), data)


if __name__ == "__main__":
    unittest.main()
