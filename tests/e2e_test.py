#!/usr/bin/env python3
"""End-to-end tests of natjoin: the built program is run on small input files.

Each test compares the exit status, standard output, standard error and the
output file byte for byte with what was worked out by hand from the program's
rules.  The path of the program comes from the environment variable NATJOIN.

Run: NATJOIN=build/natjoin python3 tests/e2e_test.py

A Windows program (NATJOIN ending in .exe) runs under the emulator named by
NATJOIN_EMULATOR (wine). It reads its input as text and writes the console
report and the output file as text: the same bytes are expected, with every
line end a CR LF pair and every CR LF pair of the input read as one line end.
Cases that need POSIX features are skipped there.
"""
import os
import shutil
import subprocess
import unittest

import natjoin_futas
from natjoin_futas import (BANNER, NATJOIN, PROMPT_IN, PROMPT_OUT, WINDOWS, NatjoinCase,
                           before_banner, console, result_file)
from natjoin_futas import b as enc

B5 = " " * 5


def lines(*text):
    """Console text written one line per argument; "|" marks each line end so
    that trailing blanks stay visible."""
    assert all(t.endswith("|") for t in text)
    return "".join(t[:-1] + "\n" for t in text)


def fixture(name):
    return natjoin_futas.fixture("e2e", name)


# --- the worked examples -----------------------------------------------------

ITEM = [["idint", "labelchar(20)", "storenoint"],
        ["1", "apple", "10"], ["2", "pear", "20"], ["3", "plum", "10"]]
STORE = [["storenoint", "areachar(10)"], ["10", "north"], ["20", "south"]]
ITEM_STORE = [["idint", "labelchar(20)", "storenoint", "areachar(10)"],
              ["1", "apple", "10", "north"], ["2", "pear", "20", "south"],
              ["3", "plum", "10", "north"]]

EMP = [["deptint", "idint", "namechar(10)"],
       ["10", "1", "Anna"], ["20", "2", "Bela"], ["10", "3", "Cili"]]
DEP = [["deptint", "titlechar(10)"], ["10", "North"], ["20", "South"], ["10", "East"]]
EMP_DEP = [["deptint", "idint", "namechar(10)", "titlechar(10)"],
           ["10", "1", "Anna", "North"], ["10", "1", "Anna", "East"],
           ["20", "2", "Bela", "South"], ["10", "3", "Cili", "North"],
           ["10", "3", "Cili", "East"]]
EMP_DEP_HEADER = "result(dept int, id int, name char(10), title char(10))"


class WorkedExamples(NatjoinCase):

    def test_item_store_console_and_result_file(self):
        # Written out line by line: this also pins the layout helpers above.
        expected = lines(
            "J O I N : |",
            "item, store, |",
            "|",
            "|",
            "1. MATRIX : |",
            "idint labelchar(20)     storenoint     |",
            "1 apple     10     |",
            "2 pear     20     |",
            "3 plum     10     |",
            "|",
            "|",
            "2. MATRIX : |",
            "storenoint areachar(10)     |",
            "10 north     |",
            "20 south     |",
            "|",
            "|",
            "PILLANATNYI RESULT-TABLA :|",
            "idint labelchar(20)     storenoint     areachar(10)     |",
            "1 apple     10     north     |",
            "2 pear     20     south     |",
            "3 plum     10     north     |",
            "|",
            "|",
            "-----------------JOIN EREDMENYTABLA------------------|",
            "idint labelchar(20)     storenoint     areachar(10)     |",
            "1 apple     10     north     |",
            "2 pear     20     south     |",
            "3 plum     10     north     |",
            "|",
            "Program vege, az eredmeny a(z) out.txt fajlban keletkezett.|",
            "|")
        self.assertEqual(enc(expected), console(["item", "store"], [ITEM, STORE], [ITEM_STORE]))
        data = fixture("item_store.txt")
        proc = self.full_run(data, ["item", "store"], [ITEM, STORE], [ITEM_STORE],
                             "result(id int, label char(20), storeno int, area char(10))",
                             ITEM_STORE[1:])
        self.assertEqual(proc.stdout, enc(expected))
        # The block "extra", after the second, is copied but neither loaded nor printed.
        self.assertEqual(self.output(), data + lines(
            "|",
            "|",
            "result(id int, label char(20), storeno int, area char(10))|",
            "1,apple,10,north|",
            "2,pear,20,south|",
            "3,plum,10,north|").encode())

    def test_emp_dep_console(self):
        expected = lines(
            "J O I N : |",
            "emp, dep, |",
            "|",
            "|",
            "1. MATRIX : |",
            "deptint idint     namechar(10)     |",
            "10 1     Anna     |",
            "20 2     Bela     |",
            "10 3     Cili     |",
            "|",
            "|",
            "2. MATRIX : |",
            "deptint titlechar(10)     |",
            "10 North     |",
            "20 South     |",
            "10 East     |",
            "|",
            "|",
            "PILLANATNYI RESULT-TABLA :|",
            "deptint idint     namechar(10)     titlechar(10)     |",
            "10 1     Anna     North     |",
            "10 1     Anna     East     |",
            "20 2     Bela     South     |",
            "10 3     Cili     North     |",
            "10 3     Cili     East     |",
            "|",
            "|",
            "-----------------JOIN EREDMENYTABLA------------------|",
            "deptint idint     namechar(10)     titlechar(10)     |",
            "10 1     Anna     North     |",
            "10 1     Anna     East     |",
            "20 2     Bela     South     |",
            "10 3     Cili     North     |",
            "10 3     Cili     East     |",
            "|",
            "Program vege, az eredmeny a(z) out.txt fajlban keletkezett.|",
            "|")
        self.assertEqual(enc(expected), console(["emp", "dep"], [EMP, DEP], [EMP_DEP]))
        self.put("in.txt", fixture("emp_dep.txt"))
        proc = self.run_natjoin("in.txt", "out.txt")
        self.assertEqual((proc.returncode, proc.stderr), (0, b""))
        self.assertEqual(proc.stdout, enc(expected))

    def test_emp_dep_result_file_by_last_line_end(self):
        block = lines(
            "result(dept int, id int, name char(10), title char(10))|",
            "10,1,Anna,North|",
            "10,1,Anna,East|",
            "20,2,Bela,South|",
            "10,3,Cili,North|",
            "10,3,Cili,East|").encode()
        text = fixture("emp_dep.txt")
        assert text.endswith(b"10,East\n")
        cases = [
            # name, input, output file
            ("ends with a line end", text, text + b"\n\n" + block),
            ("no line end at the end", text[:-1], text[:-1] + b"\n\n" + block),
            ("ends with an empty line", text + b"\n", text + b"\n\n\n" + block),
        ]
        for name, data, expected in cases:
            with self.subTest(name):
                self.put("in.txt", data)
                proc = self.run_natjoin("in.txt", "out.txt")
                self.assertEqual((proc.returncode, proc.stderr), (0, b""))
                self.assertEqual(proc.stdout, enc(console(["emp", "dep"], [EMP, DEP], [EMP_DEP])))
                self.assertEqual(self.output(), expected)

    def test_emp_dep_header_not_ascending_gives_five_columns(self):
        emp = [["idint", "namechar(10)", "deptint"],
               ["1", "Anna", "10"], ["2", "Bela", "20"], ["3", "Cili", "10"]]
        res = [["deptint", "idint", "namechar(10)", "deptint", "titlechar(10)"],
               ["10", "1", "Anna", "10", "North"], ["10", "1", "Anna", "10", "East"],
               ["20", "2", "Bela", "20", "South"], ["10", "3", "Cili", "10", "North"],
               ["10", "3", "Cili", "10", "East"]]
        self.full_run(fixture("emp_dep_unordered.txt"), ["emp", "dep"], [emp, DEP], [res],
                      "result(dept int, id int, name char(10), dept int, title char(10))",
                      res[1:])


# --- console and output file details ----------------------------------------

class ConsoleAndOutputFile(NatjoinCase):

    def test_one_name_gives_no_join_block(self):
        data = b"JOIN(solo)\nr(id int, name char(4))\n1,ab\n2,cd\n"
        rel = [["idint", "namechar(4)"], ["1", "ab"], ["2", "cd"]]
        proc = self.full_run(data, ["solo"], [rel], [],
                             "result(id int, name char(4))", rel[1:])
        self.assertEqual(proc.stdout, enc(lines(
            "J O I N : |",
            "solo, |",
            "|",
            "|",
            "1. MATRIX : |",
            "idint namechar(4)     |",
            "1 ab     |",
            "2 cd     |",
            "|",
            "|",
            "-----------------JOIN EREDMENYTABLA------------------|",
            "idint namechar(4)     |",
            "1 ab     |",
            "2 cd     |",
            "|",
            "Program vege, az eredmeny a(z) out.txt fajlban keletkezett.|",
            "|")))

    def test_relation_without_data_rows(self):
        # One column: each line is the cell and one blank; no data rows:
        # the block and the result hold the header alone.
        rel = [["aint"]]
        proc = self.full_run(b"JOIN(e)\ne(a int)\n", ["e"], [rel], [], "result(a int)", [])
        self.assertEqual(proc.stdout, enc(lines(
            "J O I N : |", "e, |", "|", "|",
            "1. MATRIX : |", "aint |", "|", "|",
            BANNER.decode() + "|", "aint |", "|",
            "Program vege, az eredmeny a(z) out.txt fajlban keletkezett.|", "|")))
        self.assertTrue(self.output().endswith(b"\n\nresult(a int)\n"))

    def test_respacing_of_result_header(self):
        rel = [["idint", "int", "xfloat", "cat", "at", "namechar(20)", "kocsichar(20)",
                "xvarchar(10)", "accchar(5)", "cimchar(30)", "datumdate", "idINT", "char(10)"],
               [str(i) for i in range(1, 14)]]
        self.full_run(fixture("respacing.txt"), ["r"], [rel], [],
                      "result(id int,  int, xfloat, cat, at, name char(20), kocsi char(20), "
                      "xvar char(10), acc char(5), cim char(30), datumdate, idINT, char(10))",
                      rel[1:])

    def test_old_output_file_is_replaced(self):
        data = b"JOIN(r)\nr(a int)\n7\n"
        self.put("out.txt", b"old content\n" * 50)
        self.full_run(data, ["r"], [[["aint"], ["7"]]], [], "result(a int)", [["7"]])

    def test_stdout_to_a_file_and_stdin_with_data(self):
        # Not a terminal either way: same bytes, no wait, nothing after the
        # closing line and its empty line.
        expected = enc(console(["emp", "dep"], [EMP, DEP], [EMP_DEP]))
        self.put("in.txt", fixture("emp_dep.txt"))
        with open(self.dir / "stdout.txt", "wb") as sink:
            proc = self.run_natjoin("in.txt", "out.txt", stdout=sink)
        self.assertEqual(proc.returncode, 0)
        self.assertEqual(self.output("stdout.txt"), expected)
        proc = self.run_natjoin("in.txt", "out.txt", stdin=b"x\n\n")
        self.assertEqual((proc.returncode, proc.stdout, proc.stderr), (0, expected, b""))


# --- the join line and the reader -------------------------------------------

class JoinLine(NatjoinCase):

    def test_names_echoed(self):
        block = b"r(a int)\n1\n"
        cases = [
            # name, join line, names echoed
            ("plain", b"JOIN(a,b)", ["a", "b"]),
            ("blanks around", b"JOIN ( a , b )", ["a", "b"]),
            ("split over lines, blanks in a name", b"J O\nIN(\ne m\tp,\r\n d e p\n)", ["emp", "dep"]),
            ("first five characters not looked at", b"xy[z!p1,p2)", ["p1", "p2"]),
            ("comma before the parenthesis adds nothing", b"JOIN(a,)", ["a"]),
            ("second comma begins a name", b"JOIN(a,,b)", ["a", ",b"]),
            ("comma as first character of a name", b"JOIN(,a)", [",a"]),
        ]
        for name, join_line, names in cases:
            with self.subTest(name):
                data = join_line + b"\n" + block * len(names)
                self.put("in.txt", data)
                proc = self.run_natjoin("in.txt", "out.txt")
                self.assert_only_warnings(proc)
                rels = [[["aint"], ["1"]]] * len(names)
                joins = [[["aint"], ["1"]]] * (len(names) - 1)
                self.assertEqual(proc.stdout, enc(console(names, rels, joins)))


class Reader(NatjoinCase):
    """One relation (no join): what the block shows and what the result holds."""

    def test_relation_blocks(self):
        cases = [
            # name, input, table as loaded, result header line
            ("header over several lines, char( 5 )",
             b"JOIN(h)\nh(\n  id\n  int,\n  nm char( 5 )\n)\n1,abc\n",
             [["idint", "nmchar(5)"], ["1", "abc"]], "result(id int, nm char(5))"),
            ("junk between the join line and the first header",
             b"JOIN(a)\nsome junk, text; here\n\na(x int, y int)\n1,2\n",
             [["xint", "yint"], ["1", "2"]], "result(x int, y int)"),
            ("several rows on one line, any white space between them",
             b"JOIN(d)\nd(a int,\vb\fchar(1))\n1,a 2,b\t3,c\v4,d\f5,e\r\n   6,f\n\n\n",
             [["aint", "bchar(1)"], ["1", "a"], ["2", "b"], ["3", "c"], ["4", "d"],
              ["5", "e"], ["6", "f"]],
             "result(a int, b char(1))"),
            ("comma inside a type's parentheses",
             b"JOIN(r)\nr(a decimal(10,2), b int)\n1.50,x,7\n",
             [["adecimal(10", "2)", "bint"], ["1.50", "x", "7"]],
             "result(ade cimal(10, 2), b int)"),
            ("8-bit bytes kept",
             b"JOIN(r)\nr(n\xe9v char(9))\n\xc1rv\xedz\xff\n",
             [["n\xe9vchar(9)"], ["\xc1rv\xedz\xff"]], "result(n\xe9v char(9))"),
        ]
        for name, data, rel, header in cases:
            with self.subTest(name):
                join_name = data[5:data.index(b")")].decode()  # "JOIN(h)" names h
                self.full_run(data, [join_name], [rel], [], header, rel[1:])

    def test_comma_rules_in_data_rows(self):
        rel = [["aint", "bint", "cint"],
               ["1", ",x", ""],    # 1,,x
               ["", "a", ""],      # ,a
               ["a", "b", ""],     # a,b,
               ["", "", ""],       # ,
               ["1", "", ""],      # "1, x" is two rows
               ["x", "", ""]]
        proc = self.full_run(fixture("comma_rules.txt"), ["d"], [rel], [],
                             "result(a int, b int, c int)", rel[1:])
        # Empty cells keep their separators: a row of three empty cells is 11 blanks.
        self.assertIn(b"\n1 ,x          \n a          \na b     " + B5.encode() + b"\n"
                      + b" " * 11 + b"\n", proc.stdout)
        self.assertTrue(self.output().endswith(
            b"result(a int, b int, c int)\n1,,x,\n,a,\na,b,\n,,\n1,,\nx,,\n"))


# --- joins -------------------------------------------------------------------

class Joins(NatjoinCase):

    def test_two_relations(self):
        cases = [
            # name, input, relation 1, relation 2, join result, result header
            ("no common attribute: cross product, merged by name",
             fixture("cross_product.txt"),
             [["mint", "zint"], ["1", "2"], ["3", "4"]],
             [["aint"], ["7"], ["8"], ["9"]],
             [["aint", "mint", "zint"], ["7", "1", "2"], ["8", "1", "2"], ["9", "1", "2"],
              ["7", "3", "4"], ["8", "3", "4"], ["9", "3", "4"]],
             "result(a int, m int, z int)"),
            ("values equal only byte for byte; empty matches empty",
             fixture("near_values.txt"),
             [["kchar(5)", "vint"], ["Anna", "1"], ["10", "2"], ["1", "3"], ["x", "4"], ["", "5"]],
             [["kchar(5)", "wint"], ["anna", "10"], ["Annaa", "20"], ["100", "30"],
              ["01", "40"], ["x", "50"], ["", "60"], ["Anna", "80"]],
             [["kchar(5)", "vint", "wint"], ["Anna", "1", "80"], ["x", "4", "50"], ["", "5", "60"]],
             "result(k char(5), v int, w int)"),
            ("same name, other type: not joined",
             b"JOIN(l,r)\nl(id int, a int)\n1,7\n2,6\nr(id char(5), b int)\n1,8\n",
             [["idint", "aint"], ["1", "7"], ["2", "6"]],
             [["idchar(5)", "bint"], ["1", "8"]],
             [["idchar(5)", "bint", "idint", "aint"], ["1", "8", "1", "7"], ["1", "8", "2", "6"]],
             "result(id char(5), b int, id int, a int)"),
            ("no matching row",
             b"JOIN(l,r)\nl(a int, b int)\n1,2\nr(b int, c int)\n3,4\n",
             [["aint", "bint"], ["1", "2"]], [["bint", "cint"], ["3", "4"]],
             [["aint", "bint", "cint"]], "result(a int, b int, c int)"),
            ("right relation without data rows",
             b"JOIN(l,r)\nl(a int, b int)\n1,2\nr(b int, c int)\n",
             [["aint", "bint"], ["1", "2"]], [["bint", "cint"]],
             [["aint", "bint", "cint"]], "result(a int, b int, c int)"),
            ("byte order of names: capitals, prefixes, ')' before '0', 8-bit last",
             fixture("byte_order.txt"),
             [["Nevchar(10)", "namechar(2)", "xint", "\xe1int"], ["A", "b", "1", "2"]],
             [["idint", "namechar(20)", "xinteger", "zint"], ["3", "c", "4", "5"]],
             [["Nevchar(10)", "idint", "namechar(2)", "namechar(20)", "xint", "xinteger",
               "zint", "\xe1int"], ["A", "3", "b", "c", "1", "4", "5", "2"]],
             "result(Nev char(10), id int, name char(2), name char(20), x int, xinteger, "
             "z int, \xe1 int)"),
            ("name twice on the left",
             b"JOIN(l,r)\nl(dept int, dept int)\n10,10\n10,20\n20,20\n"
             b"r(dept int, z int)\n10,1\n20,2\n",
             [["deptint", "deptint"], ["10", "10"], ["10", "20"], ["20", "20"]],
             [["deptint", "zint"], ["10", "1"], ["20", "2"]],
             [["deptint", "deptint", "zint"], ["10", "10", "1"], ["20", "20", "2"]],
             "result(dept int, dept int, z int)"),
            ("name twice on the right",
             b"JOIN(l,r)\nl(dept int, y int)\n10,1\n20,2\n"
             b"r(dept int, dept int)\n10,10\n10,20\n20,20\n",
             [["deptint", "yint"], ["10", "1"], ["20", "2"]],
             [["deptint", "deptint"], ["10", "10"], ["10", "20"], ["20", "20"]],
             [["deptint", "deptint", "yint"], ["10", "10", "1"], ["20", "20", "2"]],
             "result(dept int, dept int, y int)"),
            ("name twice on each side: four pairs, all must agree",
             b"JOIN(l,r)\nl(dept int, dept int)\n10,10\n10,20\n"
             b"r(dept int, dept int)\n10,10\n20,20\n10,20\n",
             [["deptint", "deptint"], ["10", "10"], ["10", "20"]],
             [["deptint", "deptint"], ["10", "10"], ["20", "20"], ["10", "20"]],
             [["deptint", "deptint"], ["10", "10"]],
             "result(dept int, dept int)"),
            ("later header closes its own parentheses in its first word",
             b"JOIN(r,s)\nr(a int)\n1\n2\ns(bint,cchar(2))\n5,x\n6,y\n",
             [["aint"], ["1"], ["2"]], [["bint", "cchar(2)"], ["5", "x"], ["6", "y"]],
             [["aint", "bint", "cchar(2)"], ["1", "5", "x"], ["1", "6", "y"],
              ["2", "5", "x"], ["2", "6", "y"]],
             "result(a int, b int, c char(2))"),
            ("blank before a later header's parenthesis: the name is a data row",
             b"JOIN(r,s)\nr(a int)\n1\ns (b int)\n2\n",
             [["aint"], ["1"], ["s"]], [["bint"], ["2"]],
             [["aint", "bint"], ["1", "2"], ["s", "2"]], "result(a int, b int)"),
            ("later header over several lines, char( 5 )",
             b"JOIN(r,s)\r\nr(a int)\r\n1\r\ns(b\r\n  char( 5 ),\r\n a\r\n int)\r\nx,1\r\n",
             [["aint"], ["1"]], [["bchar(5)", "aint"], ["x", "1"]],
             [["aint", "bchar(5)", "aint"], ["1", "x", "1"]],
             "result(a int, b char(5), a int)"),
        ]
        for name, data, rel1, rel2, res, header in cases:
            with self.subTest(name):
                names = data[5:data.index(b")")].decode().split(",")  # "JOIN(l,r)"
                self.full_run(data, names, [rel1, rel2], [res], header, res[1:])

    def test_chains(self):
        a = [["idint", "xchar(3)"], ["1", "p"], ["2", "q"], ["3", "r"]]
        b = [["idint", "yint"], ["1", "10"], ["2", "20"], ["3", "10"]]
        c = [["yint", "zchar(5)"], ["20", "twenty"], ["30", "thirty"]]
        a_b = [["idint", "xchar(3)", "yint"], ["1", "p", "10"], ["2", "q", "20"],
               ["3", "r", "10"]]
        a_b_c = [["idint", "xchar(3)", "yint", "zchar(5)"], ["2", "q", "20", "twenty"]]
        r1 = [["aint", "bint"], ["1", "1"], ["1", "2"], ["2", "1"]]
        r2 = [["bint", "cchar(2)"], ["1", "x"], ["2", "y"], ["1", "z"]]
        r3 = [["aint", "dint"], ["1", "7"], ["2", "8"]]
        r4 = [["cchar(2)", "eint"], ["x", "5"], ["z", "6"]]
        j1 = [["aint", "bint", "cchar(2)"], ["1", "1", "x"], ["1", "1", "z"], ["1", "2", "y"],
              ["2", "1", "x"], ["2", "1", "z"]]
        j2 = [["aint", "bint", "cchar(2)", "dint"], ["1", "1", "x", "7"], ["1", "1", "z", "7"],
              ["1", "2", "y", "7"], ["2", "1", "x", "8"], ["2", "1", "z", "8"]]
        j3 = [["aint", "bint", "cchar(2)", "dint", "eint"], ["1", "1", "x", "7", "5"],
              ["1", "1", "z", "7", "6"], ["2", "1", "x", "8", "5"], ["2", "1", "z", "8", "6"]]
        cases = [
            # fixture, names, relations, joins, result header
            ("chain3.txt", ["a", "b", "c"], [a, b, c], [a_b, a_b_c],
             "result(id int, x char(3), y int, z char(5))"),
            # The third join writes where the first join's (larger) result was.
            ("chain4.txt", ["r1", "r2", "r3", "r4"], [r1, r2, r3, r4], [j1, j2, j3],
             "result(a int, b int, c char(2), d int, e int)"),
        ]
        for name, names, relations, joins, header in cases:
            with self.subTest(name):
                self.full_run(fixture(name), names, relations, joins, header, joins[-1][1:])

    def test_extra_blocks_copied_not_loaded(self):
        # The join line's names are only echoed; the first two blocks load.
        # The rest (a 60-value row, an unfinished header at the very end,
        # no final line end) is only copied.
        a = [["kint", "xchar(3)"], ["1", "one"], ["2", "two"]]
        b = [["kint", "ychar(3)"], ["2", "zwei"], ["1", "eins"]]
        res = [["kint", "xchar(3)", "ychar(3)"], ["1", "one", "eins"], ["2", "two", "zwei"]]
        data = fixture("extra_blocks.txt")
        self.assertFalse(data.endswith(b"\n"))
        self.full_run(data, ["b", "zz"], [a, b], [res],
                      "result(k int, x char(3), y char(3))", res[1:])


# --- file names: arguments and prompts ---------------------------------------

class FileNames(NatjoinCase):

    def setUp(self):
        super().setUp()
        self.put("in.txt", fixture("emp_dep.txt"))

    def expected(self, out_name="out.txt", prefix=""):
        return enc(console(["emp", "dep"], [EMP, DEP], [EMP_DEP], out_name, prefix))

    def test_names_from_prompts(self):
        (self.dir / "sub").mkdir()
        self.put("my in.txt", fixture("emp_dep.txt"))
        self.put("bemenet_ű.txt", fixture("emp_dep.txt"))
        cases = [
            # name, arguments, stdin, prompts shown, output name
            ("both names on one line", [], b"in.txt out.txt\n", PROMPT_IN + PROMPT_OUT, "out.txt"),
            ("empty lines skipped, folder kept in the name", [],
             b"\n\n   in.txt\n\n\t\n  sub/out.txt\n", PROMPT_IN + PROMPT_OUT, "sub/out.txt"),
            ("input name as argument", ["in.txt"], b"\n o2.txt", PROMPT_OUT, "o2.txt"),
            # A console types a file dragged onto it in double quotes.
            ("quoted names with blanks", [], b'"my in.txt"  "sub/out put.txt"\n',
             PROMPT_IN + PROMPT_OUT, "sub/out put.txt"),
            ("a quote left open ends at the line end", ["in.txt"], b'  "o 3.txt\nrest\n',
             PROMPT_OUT, "o 3.txt"),
            ("an empty quoted name", ["in.txt"], b'"" o4.txt\n', PROMPT_OUT, ""),
            ("Hungarian letters", [], "bemenet_ű.txt eredmény_ő.txt\n".encode(),
             PROMPT_IN + PROMPT_OUT, "eredmény_ő.txt"),
        ]
        for name, args, stdin, prompts, out_name in cases:
            with self.subTest(name):
                proc = self.run_natjoin(*args, stdin=stdin)
                if not out_name:
                    self.assert_refused(proc, 3, "")
                    continue
                self.assertEqual((proc.returncode, proc.stderr), (0, b""))
                # The closing line names the file as it was typed (UTF-8).
                shown = out_name.encode().decode("latin-1")
                self.assertEqual(proc.stdout, self.expected(shown, prompts))
                self.assertEqual(self.output(out_name),
                                 result_file(fixture("emp_dep.txt"), EMP_DEP_HEADER, EMP_DEP[1:]))

    def test_names_as_arguments_with_blanks_and_hungarian_letters(self):
        in_name, out_name = "bemenet ű.txt", "eredmény_ő Á.txt"
        self.put(in_name, fixture("emp_dep.txt"))
        proc = self.run_natjoin(in_name, out_name)
        self.assertEqual((proc.returncode, proc.stderr), (0, b""))
        self.assertEqual(proc.stdout, self.expected(out_name.encode().decode("latin-1")))
        self.assertEqual(self.output(out_name),
                         result_file(fixture("emp_dep.txt"), EMP_DEP_HEADER, EMP_DEP[1:]))
        self.assert_folder_holds(["in.txt", in_name, out_name])
        # A refusal names the file the same way.
        proc = self.run_natjoin("nincs_ő.txt", out_name)
        self.assert_refused(proc, 1, "nincs_ő.txt".encode().decode("latin-1"), stdout="")

    def test_third_argument_ignored(self):
        proc = self.run_natjoin("in.txt", "out.txt", "third.txt")
        self.assertEqual((proc.returncode, proc.stderr), (0, b""))
        self.assertEqual(proc.stdout, self.expected())
        self.assertTrue((self.dir / "out.txt").exists())
        self.assertFalse((self.dir / "third.txt").exists())

    def test_help_and_version(self):
        proc = self.run_natjoin("--version")
        self.assertEqual((proc.returncode, proc.stderr, proc.stdout), (0, b"", b"natjoin 1.0.0\n"))
        proc = self.run_natjoin("--help")
        self.assertEqual((proc.returncode, proc.stderr), (0, b""))
        self.assertTrue(proc.stdout.startswith(b"Hasznalat: natjoin [INPUTFAJL [OUTPUTFAJL]]\n"))
        manual = b"natjoin.txt" if WINDOWS else b"man natjoin"
        for status in (b"0 siker", b"1 az inputfajl", b"2 az input", b"3 az outputfajl", manual):
            self.assertIn(status, proc.stdout)
        self.assertNotIn(b"Adja meg", proc.stdout)

    def test_help_names_the_web_page_only_where_it_is(self):
        label = b"Webes felulet (bongeszoben, internet nelkul is): "

        def page_line(program):
            out = natjoin_futas.run(["--help"], program, cwd=self.dir, stdin=subprocess.DEVNULL).stdout
            lines = [l for l in out.splitlines() if l.startswith(label)]
            self.assertLessEqual(len(lines), 1, out)
            return lines[0][len(label):].decode("utf-8") if lines else None

        # Where the program stands, a page is named only if it is there.
        named = page_line(NATJOIN)
        if named is not None and not WINDOWS:
            self.assertTrue(os.path.isfile(named), named)
        # A copy laid out as an install lays it out: the .zip's page beside
        # natjoin.exe, the .deb's under the prefix's share/natjoin; named
        # once the page is there.
        folder = self.dir / "installed"
        program = folder / ("natjoin.exe" if WINDOWS else "bin/natjoin")
        page = folder / ("natjoin.html" if WINDOWS else "share/natjoin/natjoin.html")
        program.parent.mkdir(parents=True)
        page.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(NATJOIN, program)
        self.assertIsNone(page_line(str(program)))
        page.write_bytes(b"<!doctype html>\n")
        named = page_line(str(program))
        self.assertIsNotNone(named)
        if WINDOWS:
            self.assertTrue(named.endswith("\\installed\\natjoin.html"), named)
        else:
            self.assertEqual(named, str(page))

    def test_input_cannot_be_opened(self):
        cases = [
            # name, arguments, stdin, stdout, input name in the message
            ("missing file", ["nosuch.txt", "out.txt"], None, "", "nosuch.txt"),
            ("empty name as argument", ["", "out.txt"], None, "", ""),
            ("stdin ends before both names", [], b"", PROMPT_IN + PROMPT_OUT, ""),
            ("stdin holds only blanks", [], b"  \n\n", PROMPT_IN + PROMPT_OUT, ""),
        ]
        for name, args, stdin, stdout, in_name in cases:
            with self.subTest(name):
                proc = self.run_natjoin(*args, stdin=stdin)
                self.assert_refused(proc, 1, in_name, stdout=stdout)
                self.assertFalse((self.dir / "out.txt").exists())

    def test_output_name_missing_at_the_prompt(self):
        # Found when the output is opened, right after the joins. (Other output
        # faults: reliability_test.py.)
        shown = before_banner(console(["emp", "dep"], [EMP, DEP], [EMP_DEP]))
        cases = [
            # name, arguments, stdin, stdout, output name in the message
            ("stdin ends before the output name", ["in.txt"], b"", PROMPT_OUT + shown, ""),
            ("stdin holds only the input name", [], b"in.txt\n",
             PROMPT_IN + PROMPT_OUT + shown, ""),
        ]
        for name, args, stdin, stdout, out_name in cases:
            with self.subTest(name):
                proc = self.run_natjoin(*args, stdin=stdin)
                self.assert_refused(proc, 3, out_name, stdout=stdout)
                self.assert_folder_holds(["in.txt"])


# --- Windows: text files and files held by other programs -------------------

@unittest.skipUnless(WINDOWS, "the Windows program's own cases")
class WindowsFiles(NatjoinCase):

    def raw_run(self, *args):
        return natjoin_futas.run(args, cwd=self.dir, stdin=subprocess.DEVNULL)

    def test_text_line_ends(self):
        # Whatever line ends the input has, the copy, the result block and the
        # console report end every line with CR LF; a lone CR stays, and a
        # Ctrl-Z byte is data, not the end of the file (it stands in a block
        # past the join line's two, which is warned of at its header).
        lf = fixture("emp_dep.txt") + b"extra(a int)\n\x1a,x\n"
        block = (b"\r\n\r\nresult(dept int, id int, name char(10), title char(10))\r\n"
                 b"10,1,Anna,North\r\n10,1,Anna,East\r\n20,2,Bela,South\r\n"
                 b"10,3,Cili,North\r\n10,3,Cili,East\r\n")
        console_text = enc(console(["emp", "dep"], [EMP, DEP], [EMP_DEP])).replace(b"\n", b"\r\n")
        cases = [
            # name, input, the copy of it in the output file, the extra block's line
            ("LF", lf, lf.replace(b"\n", b"\r\n"), 10),
            ("CR LF", lf.replace(b"\n", b"\r\n"), lf.replace(b"\n", b"\r\n"), 10),
            # A lone CR parts two rows, but is no line end to a line number.
            ("a lone CR", lf.replace(b"\n10,East", b"\r10,East"),
             lf.replace(b"\n10,East", b"\r10,East").replace(b"\n", b"\r\n"), 9),
        ]
        for name, data, copy, extra_line in cases:
            with self.subTest(name):
                self.put("in.txt", data)
                proc = self.raw_run("in.txt", "out.txt")
                warning = (b"natjoin: in.txt:%d: figyelmeztetes: a(z) extra relacioblokk, es ami utana all, "
                           b"nem toltodik be: a join sor 2 relaciot nevez meg, es a fajl elso 2 blokkja "
                           b"toltodik be\r\n" % extra_line)
                self.assertEqual((proc.returncode, proc.stderr), (0, warning))
                self.assertEqual(proc.stdout, console_text)
                self.assertEqual((self.dir / "out.txt").read_bytes(), copy + block)

    def test_refusal_line_on_stderr(self):
        self.put("in.txt", b"JOIN(a,b)\r\nr(x int)\r\n1\r\n")
        proc = self.raw_run("in.txt", "out.txt")
        self.assertEqual(proc.returncode, 2)
        self.assertEqual(proc.stderr.count(b"\n"), proc.stderr.count(b"\r\n"))
        self.assertTrue(proc.stderr.splitlines()[-1].startswith(b"natjoin: in.txt:3: "))

    def test_a_killed_run_leaves_no_new_file(self):
        # Held where the new file stands beside the old one: the final table
        # waits on a console pipe that nobody reads. Then the process is
        # killed, as the task manager ends one; the new file, marked for
        # deletion until complete, goes with it.
        old = b"old output\r\n" * 10
        self.put("out.txt", old)
        proc = self.start_held_at_the_final_table()
        self.assertEqual(len(os.listdir(self.dir)), 3, "the new file beside the old one")
        proc.kill()
        proc.wait(natjoin_futas.HANG_SECONDS)
        # Wine removes the file once it has closed the killed program's handles.
        natjoin_futas.wait_until(lambda: len(os.listdir(self.dir)) == 2, "the new file removed")
        self.assert_folder_holds(["in.txt", "out.txt"])
        self.assertEqual((self.dir / "out.txt").read_bytes(), old)

    def test_output_held_open_by_another_program(self):
        holder = os.environ.get("NATJOIN_HOLDER")
        if not holder:
            self.skipTest("NATJOIN_HOLDER names no helper that holds a file open")
        self.put("in.txt", fixture("emp_dep.txt"))
        old = b"old content, kept\r\n" * 10
        self.put("out.txt", old)
        hold = natjoin_futas.popen(["out.txt"], program=holder, cwd=self.dir,
                                   stdin=subprocess.PIPE)
        try:
            self.assertEqual(hold.stdout.readline().strip(), b"ready")
            proc = self.run_natjoin("in.txt", "out.txt")
        finally:
            hold.stdin.close()
            hold.wait(natjoin_futas.HANG_SECONDS)
            hold.stdout.close()
        self.assert_refused(proc, 3, "out.txt")
        self.assertIn(b"masik program", proc.stderr)
        self.assertEqual((self.dir / "out.txt").read_bytes(), old)
        self.assert_folder_holds(["in.txt", "out.txt"])
        # Let go of, the file is replaced.
        proc = self.run_natjoin("in.txt", "out.txt")
        self.assertEqual((proc.returncode, proc.stderr), (0, b""))
        self.assert_folder_holds(["in.txt", "out.txt"])


if __name__ == "__main__":
    if not os.access(NATJOIN, os.X_OK):
        raise SystemExit("e2e_test.py: set NATJOIN to the built program (%s)" % NATJOIN)
    unittest.main()
