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
from natjoin_futas import DATA, EMULATOR, HERE, WINDOWS, NatjoinCase, read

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
    b"a5_unreadable.txt: olvashatatlan, a(z) 3. sorban: a sornak 3 erteke van, a fejlecnek 4 attributuma: "
    b"\"10,1,Anna\"",
]
MISSING_HU = b"a6_missing.txt: olvashatatlan: a valaszfajl nem nyithato meg: "
SUMMARY_HU = [
    b"",
    b"Osszesites:",
    b"a1_right.txt: helyes (pontszam: 100)",
    b"a2_no_header.txt: helyes (pontszam: 100)",
    b"a3_rows.txt: hibas (pontszam: 66, hianyzo: 1, folosleges: 1, darabszam: 1, oszlop: 0)",
    b"a4_columns.txt: hibas (pontszam: 0, hianyzo: 0, folosleges: 0, darabszam: 0, oszlop: 3)",
    b"a5_unreadable.txt: olvashatatlan (pontszam: 0, sor: 3)",
    b"a6_missing.txt: olvashatatlan (pontszam: 0, a fajl nem olvashato)",
    b"6 valaszbol 2 helyes",
]
# The gradebook: a3 has 4 of its 6 rows in common with the result's 5.
CSV_ROWS = [
    ["valasz", "itelet", "pontszam", "hianyzo", "folosleges", "darabszam", "oszlop", "sor", "tevhit"],
    ["a1_right.txt", "helyes", "100", "0", "0", "0", "0", "", ""],
    ["a2_no_header.txt", "helyes", "100", "0", "0", "0", "0", "", ""],
    ["a3_rows.txt", "hibas", "66", "1", "1", "1", "0", "", ""],
    ["a4_columns.txt", "hibas", "0", "0", "0", "0", "3", "", ""],
    ["a5_unreadable.txt", "olvashatatlan", "0", "", "", "", "", "3", ""],
    ["a6_missing.txt", "olvashatatlan", "0", "", "", "", "", "", ""],
]
CSV_ROWS_EN = [["answer", "verdict", "score", "missing", "extra", "count", "columns", "line", "misconception"]] + [
    [r[0], {"helyes": "right", "hibas": "wrong", "olvashatatlan": "unreadable"}[r[1]], *r[2:]]
    for r in CSV_ROWS[1:]]

# Where the answers of a folder are named by their paths inside it.
SEP = "\\" if WINDOWS else "/"


def read_csv(data):
    """A CSV file read back as a spreadsheet's import would: UTF-8 with its
    byte-order mark taken off, RFC 4180."""
    return list(csv.reader(io.StringIO(data.decode("utf-8-sig"), newline="")))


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
        self.assertEqual(read_csv(data), CSV_ROWS)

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
        # Where the nearest rows part: the attribute, not the input's values.
        self.assertEqual(lines[3:-1], [*VERDICTS_HU[5:7], b"    a(z) 1. join elejti oket, mert ezekben ternek el: dept int",
                                       VERDICTS_HU[8]])
        self.assertNotIn(b"South", proc.stdout)
        all_ = self.check("--hints", "all", "exercise.txt", "a3_rows.txt")
        self.assertEqual(all_.stdout.split(b"\n")[:-1], VERDICTS_HU[2:9])
        # The kinds: how many rows of each kind, and the column findings.
        kinds = self.check("--hints", "kinds", "exercise.txt", "a3_rows.txt", "a4_columns.txt")
        self.assertEqual(kinds.stdout.split(b"\n")[:8], [
            b"a3_rows.txt: hibas, elteresek: 3",
            b"  hianyzo sor: 1, folosleges sor: 1, mas darabszamu sor: 1",
            b"a4_columns.txt: hibas, elteresek: 3",
            b"  hianyzo sor: 0, folosleges sor: 0, mas darabszamu sor: 0",
            *VERDICTS_HU[10:13],
            b"",
        ])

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
            b"a5_unreadable.txt: unreadable at line 3: the row has 3 values, the header 4 attributes: \"10,1,Anna\"",
            b"",
            b"Summary:",
            b"a3_rows.txt: wrong (score: 66, missing: 1, extra: 1, count: 1, columns: 0)",
            b"a5_unreadable.txt: unreadable (score: 0, line: 3)",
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
             b"natjoin: ismeretlen szint: some (verdict, kinds, rows vagy all lehet)\n"),
            (["--hint", "rows", "exercise.txt", "a1_right.txt"], 2,
             b"natjoin: ismeretlen kapcsolo: --hint (--lang, --hints es --summary lehet; "
             b"a -- utan csak fajlnevek allnak)\n"),
            (["--lang", "de", "exercise.txt", "a1_right.txt"], 2,
             b"natjoin: ismeretlen nyelv: de (hu vagy en lehet)\n"),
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

    def test_options_stand_anywhere_before_the_file_names(self):
        expected = self.check("--lang", "en", "--hints", "rows", "--summary", "s.csv",
                              "exercise.txt", "a3_rows.txt", "a1_right.txt")
        self.assertEqual(expected.returncode, 1)
        self.assertIn(b"right: 1 of 2 answers", expected.stdout)
        for args in [
            ["--summary", "s.csv", "--hints", "rows", "--lang", "en", "exercise.txt", "a3_rows.txt", "a1_right.txt"],
            ["--hints", "rows", "--lang", "en", "--summary", "s.csv", "--", "exercise.txt", "a3_rows.txt",
             "a1_right.txt"],
        ]:
            with self.subTest(args=args):
                proc = self.check(*args)
                self.assertEqual((proc.returncode, proc.stdout, proc.stderr), (1, expected.stdout, b""))
        # Before --check too.
        proc = self.run_natjoin("--lang", "en", "--hints", "rows", "--check", "--summary", "s.csv",
                                "exercise.txt", "a3_rows.txt", "a1_right.txt")
        self.assertEqual((proc.returncode, proc.stdout, proc.stderr), (1, expected.stdout, b""))
        # After --, a name that starts with -- is a file's.
        shutil.copy(self.path("a1_right.txt"), self.path("--hints"))
        proc = self.check("--", "exercise.txt", "--hints")
        self.assertEqual((proc.returncode, proc.stdout), (0, b"--hints: helyes\n"))

    def test_a_class_folder_of_learners_subfolders(self):
        # As a course site's "download all submissions" gives them: a folder
        # per learner; beside them what a system leaves (hidden files), an
        # empty folder, and the gradebook of the run before.
        answers = {
            "Kovács Anna_1001_assignsubmission_file_/emp_dep - Kovács Anna.txt": "a1_right.txt",
            "Nagy Béla_1002_assignsubmission_file_/emp_dep - Nagy Béla.txt": "a3_rows.txt",
            "Nagy Béla_1002_assignsubmission_file_/notes/second try.txt": "a2_no_header.txt",
            "Tóth Cili_1003_assignsubmission_file_/valasz.txt": "a5_unreadable.txt",
        }
        for name, source in answers.items():
            os.makedirs(os.path.dirname(self.path("class", name)), exist_ok=True)
            shutil.copy(self.path(source), self.path("class", name))
        self.put("class/.DS_Store", b"\x00\x01")
        os.makedirs(self.path("class", ".git"))
        self.put("class/.git/HEAD", b"ref: refs/heads/main\n")
        os.makedirs(self.path("class", "Üres Dóra_1004_assignsubmission_file_"))
        self.put("class/grades.csv", b"answer,verdict\r\n")
        proc = self.check("--lang", "en", "--hints", "verdict", "--summary", "class/grades.csv",
                          "exercise.txt", "class")
        self.assertEqual((proc.returncode, proc.stderr), (1, b""))
        names = [n.replace("/", SEP) for n in sorted(answers)]
        self.assertEqual(proc.stdout.decode("utf-8").split("\n")[:4], [
            names[0] + ": right",
            names[1] + ": wrong",
            names[2] + ": right",
            names[3] + ": unreadable at line 3: the row has 3 values, the header 4 attributes: \"10,1,Anna\"",
        ])
        self.assertEqual(read_csv(read(self.path("class", "grades.csv")))[1:], [
            [names[0], "right", "100", "0", "0", "0", "0", "", ""],
            [names[1], "wrong", "66", "1", "1", "1", "0", "", ""],
            [names[2], "right", "100", "0", "0", "0", "0", "", ""],
            [names[3], "unreadable", "0", "", "", "", "", "3", ""],
        ])
        # A folder without an answer is named, and counted as unreadable.
        proc = self.check("--lang", "en", "exercise.txt", "class/Üres Dóra_1004_assignsubmission_file_")
        self.assertEqual(proc.returncode, 1)
        self.assertEqual(proc.stdout.decode("utf-8"),
                         "class/Üres Dóra_1004_assignsubmission_file_: unreadable: the folder holds no answer file\n")

    def test_the_gradebook_in_each_language(self):
        for lang, rows, summary in [
            ("hu", CSV_ROWS, SUMMARY_HU[2:-1]),
            ("en", CSV_ROWS_EN, [b"a1_right.txt: right (score: 100)", b"a2_no_header.txt: right (score: 100)",
                                 b"a3_rows.txt: wrong (score: 66, missing: 1, extra: 1, count: 1, columns: 0)",
                                 b"a4_columns.txt: wrong (score: 0, missing: 0, extra: 0, count: 0, columns: 3)",
                                 b"a5_unreadable.txt: unreadable (score: 0, line: 3)",
                                 b"a6_missing.txt: unreadable (score: 0, the file cannot be read)"]),
        ]:
            with self.subTest(lang=lang):
                proc = self.check("--lang", lang, "--summary", "grades-%s.csv" % lang, "exercise.txt", *ANSWERS)
                self.assertEqual(proc.returncode, 1)
                # The summary says what the CSV says, in the same words.
                self.assertEqual(proc.stdout.split(b"\n")[-8:-2], summary)
                data = read(self.path("grades-%s.csv" % lang))
                self.assertTrue(data.startswith(b"\xef\xbb\xbf"))
                self.assertEqual(read_csv(data), rows)
                # A spreadsheet's import: the score column as numbers.
                book = csv.DictReader(io.StringIO(data.decode("utf-8-sig"), newline=""))
                score = rows[0][2]
                self.assertEqual([int(r[score]) for r in book], [100, 100, 66, 0, 0, 0])

    @unittest.skipUnless(WINDOWS, "the Windows console hands * and ? to the program")
    def test_windows_expands_wildcards_itself(self):
        os.makedirs(self.path("answers"))
        for name in ANSWERS[:5]:
            shutil.copy(self.path(name), self.path("answers", name))
        self.put("answers/notes.doc", b"x")
        proc = self.check("--hints", "verdict", "exercise.txt", "answers\\*.txt", "answers/a?_right.TXT",
                          "answers\\*.none")
        self.assertEqual(proc.stdout.split(b"\n")[:7], [
            b"answers\\a1_right.txt: helyes",
            b"answers\\a2_no_header.txt: helyes",
            b"answers\\a3_rows.txt: hibas",
            b"answers\\a4_columns.txt: hibas",
            b"answers\\a5_unreadable.txt: olvashatatlan, a(z) 3. sorban: a sornak 3 erteke van, "
            b"a fejlecnek 4 attributuma: \"10,1,Anna\"",
            b"answers/a1_right.txt: helyes",
        ] + [proc.stdout.split(b"\n")[6]])
        self.assertTrue(proc.stdout.split(b"\n")[6].startswith(b"answers\\*.none: olvashatatlan: "))


# An exercise whose values are all distinct, but for the keys that join: a
# value of the input in what --check tells is then a value of that row, so
# that a level that gave a result row away could not hide it.
DISTINCT = b"""JOIN(r,s,t)
r(a char(4), b char(4), k1 char(4))
ra1,rb1,p11
ra2,rb2,p12
ra3,rb3,p13
s(k1 char(4), k2 char(4), sc char(4))
p11,q21,sc1
p12,q22,sc2
p14,q23,sc3
t(k2 char(4), td char(4))
q21,td1
q22,td2
q23,td3
"""
DISTINCT_VALUES = sorted({v for line in DISTINCT.split(b"\n")[2:] if b"(" not in line
                          for v in line.split(b",") if v})
DISTINCT_RESULT = [b"ra1,rb1,p11,q21,sc1,td1", b"ra2,rb2,p12,q22,sc2,td2"]


class WhatEachLevelTells(NatjoinCase):
    """Below all, nothing --check tells holds a value of a result row that the
    answer does not hold: every value of the exercise that is not the
    answer's own is absent from what it prints."""

    ANSWERS = {
        "made_up.txt": b"x1,x2,x3,x4,x5,x6\n",
        "one_row_wrong.txt": DISTINCT_RESULT[0] + b"\nra2,rb2,p12,q22,sc2,tdX\n",
        "near_miss.txt": DISTINCT_RESULT[0] + b"\nra2,rb2,P12,q22,sc2,td2\n",
        "wrong_partner.txt": DISTINCT_RESULT[0] + b"\nra3,rb3,p13,q23,sc3,td3\n",
        "one_row_twice.txt": DISTINCT_RESULT[0] + b"\n" + DISTINCT_RESULT[0] + b"\n",
        "empty.txt": b"",
        "header_only.txt": b"result(a char(4), b char(4), k1 char(4), k2 char(4), sc char(4), td char(4))\n",
    }

    def setUp(self):
        super().setUp()
        self.put("exercise.txt", DISTINCT)
        for name, text in self.ANSWERS.items():
            self.put(name, text)

    def test_no_level_below_all_tells_a_value_the_answer_lacks(self):
        for lang in ("hu", "en"):
            for level in ("verdict", "kinds", "rows", "all"):
                for name, text in self.ANSWERS.items():
                    with self.subTest(lang=lang, level=level, answer=name):
                        proc = self.check("--lang", lang, "--hints", level, "exercise.txt", name)
                        self.assertEqual((proc.returncode, proc.stderr), (1, b""))
                        told = [v for v in DISTINCT_VALUES if v in proc.stdout and v not in text]
                        if level != "all":
                            self.assertEqual(told, [], proc.stdout.decode())
                        elif name != "one_row_twice.txt":
                            # The level that tells all does tell them: the test can see a leak.
                            self.assertNotEqual(told, [], proc.stdout.decode())

    def test_the_rows_level_names_rows_and_attributes(self):
        proc = self.check("--lang", "en", "--hints", "rows", "exercise.txt", "near_miss.txt", "one_row_wrong.txt")
        self.assertEqual(proc.stdout.split(b"\n")[:12], [
            b"near_miss.txt: wrong, differences: 2",
            b"  a row is missing, times in the result: 1",
            b"    it is made of row 2 of r (relation 1, input line 4); row 2 of s (relation 2, input line 8); "
            b"row 2 of t (relation 3, input line 12)",
            b"  not in the result: (ra2, rb2, P12, q22, sc2, td2) (line 2 of the answer)",
            b"    the value P12 of k1 char(4) is in no input row",
            b"    the input rows nearest to it: row 2 of r (relation 1, input line 4); "
            b"row 2 of s (relation 2, input line 8); row 2 of t (relation 3, input line 12)",
            b"    they make a result row that differs from yours in k1 char(4) (P12 in yours) "
            b"(different only in letter case)",
            b"one_row_wrong.txt: wrong, differences: 2",
            b"  a row is missing, times in the result: 1",
            b"    it is made of row 2 of r (relation 1, input line 4); row 2 of s (relation 2, input line 8); "
            b"row 2 of t (relation 3, input line 12)",
            b"  not in the result: (ra2, rb2, p12, q22, sc2, tdX) (line 2 of the answer)",
            b"    the value tdX of td char(4) is in no input row",
        ])

    def check(self, *args):
        return self.run_natjoin("--check", *args)



RIGHT_ROWS = b"10,1,Anna,North\n10,1,Anna,East\n20,2,Bela,South\n10,3,Cili,North\n10,3,Cili,East\n"
RIGHT_OTHER_ORDER = b"North,10,1,Anna\nEast,10,1,Anna\nSouth,20,2,Bela\nNorth,10,3,Cili\nEast,10,3,Cili\n"
HEADER = b"result(dept int, id int, name char(10), title char(10))\n"

# The slips a learner makes: each answer, and the first lines --check
# writes of it, in English and in Hungarian.
SLIPS = [
    ("a byte-order mark before a row", b"\xef\xbb\xbf" + RIGHT_ROWS, [b"right"], [b"helyes"]),
    ("a blank before the parenthesis", HEADER.replace(b"result(", b"result (") + RIGHT_ROWS, [b"right"], [b"helyes"]),
    ("a blank after each comma", RIGHT_ROWS.replace(b",", b", "), [b"right"], [b"helyes"]),
    ("a header without types", b"result(dept, id, name, title)\n" + RIGHT_ROWS, [b"right"], [b"helyes"]),
    ("a plain header line", b"title,name,id,dept\n" + b"".join(
        b",".join(reversed(r.split(b","))) + b"\n" for r in RIGHT_ROWS.splitlines()), [b"right"], [b"helyes"]),
    ("UTF-16 with its mark", b"\xff\xfe" + RIGHT_ROWS.decode().encode("utf-16-le"), [b"right"], [b"helyes"]),
    ("lone CRs", RIGHT_ROWS.replace(b"\n", b"\r"), [b"right"], [b"helyes"]),
    ("the columns in the learner's own order", RIGHT_OTHER_ORDER,
     [b"right", b"  the answer's columns are in another order than the result's: title char(10), dept int, id int, "
      b"name char(10)"],
     [b"helyes", b"  a valasz oszlopai mas sorrendben allnak, mint az eredmenyei: title char(10), dept int, id int, "
      b"name char(10)"]),
    ("another number of columns without a header", b"10,1,Anna\n20,2,Bela\n",
     [b"wrong, differences: 1",
      b"  the answer's rows have 3 values and the result 4 columns: without a header, which value is which column "
      b"cannot be told; write the header above the rows"],
     [b"hibas, elteresek: 1",
      b"  a valasz soraiban 3 ertek all, az eredmenynek 4 oszlopa van: fejlec nelkul nem tudni, melyik ertek "
      b"melyik oszlope; irja a sorok ele a fejlecet"]),
    ("no column in common", b"result(x int)\n1\n",
     [b"wrong, differences: 5", b"  the attribute dept int is missing: the result has it"],
     [b"hibas, elteresek: 5", b"  hianyzik a(z) dept int attributum: az eredmenyben szerepel"]),
    ("a blank inside a value", b"10,1,Anna,North\n10 1,Anna,East\n",
     [b"unreadable at line 2: the value \"10 1\" holds white space, which natjoin's values never do (a comma "
      b"parts two values)"],
     [b"olvashatatlan, a(z) 2. sorban: a(z) \"10 1\" ertekben terkoz all, a natjoin ertekeiben soha (ket erteket "
      b"vesszo valaszt el)"]),
    ("a short row after others", b"10,1,Anna,North\n20,2,Bela\n",
     [b"unreadable at line 2: the row has 3 values, the rows before it 4: \"20,2,Bela\""],
     [b"olvashatatlan, a(z) 2. sorban: a sornak 3 erteke van, az elotte allo soroknak 4: \"20,2,Bela\""]),
    ("the first fault first", b"10,1,Anna,North\n10 1,Anna,East\n" + b"10,1,Anna,North\n" * 10000,
     [b"unreadable at line 2: the value \"10 1\" holds white space, which natjoin's values never do (a comma "
      b"parts two values)"],
     [b"olvashatatlan, a(z) 2. sorban: a(z) \"10 1\" ertekben terkoz all, a natjoin ertekeiben soha (ket erteket "
      b"vesszo valaszt el)"]),
]


class Slips(NatjoinCase):
    """A learner's slips are read kindly where their meaning is plain, and
    told exactly where not."""

    def test_each_slip_with_its_verdict_and_its_sentence(self):
        shutil.copy(DATA / "check" / "exercise.txt", self.path("exercise.txt"))
        for what, answer, english, hungarian in SLIPS:
            self.put("answer.txt", answer)
            for lang, lines in (("en", english), ("hu", hungarian)):
                with self.subTest(what=what, lang=lang):
                    proc = self.run_natjoin("--check", "--lang", lang, "--hints", "rows", "exercise.txt", "answer.txt")
                    self.assertEqual(proc.stderr, b"")
                    got = proc.stdout.split(b"\n")
                    self.assertEqual(got[:len(lines)], [b"answer.txt: " + lines[0], *lines[1:]])


# A finding's words depend on what it holds: each form of each kind that has
# more than one, and its first line in English and in Hungarian.
# kept_twice.txt's result has `a int` twice (its headers are not in
# ascending order of name); common_attribute.txt's has it once, where the
# two sides meet.
FORMS = [
    ("a missing attribute that the result has twice", "kept_twice.txt", "rows",
     b"result(b int, c int)\n1,5\n3,6\n",
     b"the attribute a int is missing: the result has 2 columns of it",
     b"hianyzik a(z) a int attributum: az eredmenyben ennyiszer szerepel: 2"),
    ("an attribute twice that the result has once", "kept_twice.txt", "rows",
     b"result(a int, b int, b int, a int, c int)\n2,1,1,2,5\n4,3,3,4,6\n",
     b"the attribute b int has 2 columns in the answer and 1 in the result",
     b"a(z) b int attributumnak a valaszban 2 oszlopa van, az eredmenyben 1"),
    ("a common attribute twice", "common_attribute.txt", "rows",
     b"result(a int, b int, a int, c int)\n1,2,1,5\n3,4,3,6\n",
     b"the attribute a int is there twice: a common attribute is kept once, where the two sides meet",
     b"a(z) a int attributum ketszer szerepel: a kozos attributum egyszer marad meg, ahol a ket oldal talalkozik"),
    ("a missing row, its values hidden", "kept_twice.txt", "rows",
     b"result(a int, b int, a int, c int)\n2,1,2,5\n",
     b"a row is missing, times in the result: 1",
     b"hianyzik egy sor, az eredmenyben ennyiszer szerepel: 1"),
    ("a missing row, its values told", "kept_twice.txt", "all",
     b"result(a int, b int, a int, c int)\n2,1,2,5\n",
     b"missing: (4, 3, 4, 6), times in the result: 1",
     b"hianyzik: (4, 3, 4, 6), az eredmenyben ennyiszer szerepel: 1"),
]


class EachFormOfAFinding(NatjoinCase):
    """Where a kind of finding has more than one form of words, the form
    that fits the finding is said."""

    def test_each_form_in_each_language(self):
        for what, input_name, hints, answer, english, hungarian in FORMS:
            shutil.copy(DATA / "check" / input_name, self.path(input_name))
            self.put("answer.txt", answer)
            for lang, line in (("en", english), ("hu", hungarian)):
                with self.subTest(what=what, lang=lang):
                    proc = self.run_natjoin("--check", "--lang", lang, "--hints", hints, input_name, "answer.txt")
                    findings = [l for l in proc.stdout.split(b"\n")[1:]
                                if l.startswith(b"  ") and not l.startswith(b"   ")]
                    self.assertIn(b"  " + line, findings)


class TheResultBlockIsARightAnswer(NatjoinCase):
    """natjoin's own result block, copied from its output file, is a right
    answer for every input that natjoin runs: each fixture, and (but under
    an emulator, where a process costs a second) the fuzz target's seeds."""

    def test_every_fixture_and_seed(self):
        inputs = sorted(p for p in DATA.rglob("*.txt") if "answers" not in p.parts)
        corpus = HERE.parent / "fuzz" / "corpus"
        if not EMULATOR:
            inputs += sorted(corpus.iterdir())
        checked = 0
        for i, path in enumerate(inputs):
            text = path.read_bytes()
            self.put("in.txt", text)
            run = self.run_natjoin("in.txt", "out.txt")
            if run.returncode != 0:
                continue
            out = read(self.path("out.txt"))
            copy = text.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n") if WINDOWS else text
            line_end = b"\r\n" if WINDOWS else b"\n"
            self.assertTrue(out.startswith(copy + line_end + line_end + b"result("), path)
            self.put("answer.txt", out[len(copy) + 2 * len(line_end):])
            proc = self.run_natjoin("--check", "--hints", "all", "in.txt", "answer.txt")
            self.assertEqual((proc.returncode, proc.stdout), (0, b"answer.txt: helyes\n"),
                             "%s\n%s" % (path, proc.stdout.decode("latin-1")))
            checked += 1
        # The fixtures alone (57 run) under the emulator; the fuzz corpus too
        # elsewhere.
        self.assertGreater(checked, 50 if EMULATOR else 300)


if __name__ == "__main__":
    unittest.main()
