#!/usr/bin/env python3
"""End-to-end tests of `natjoin --sql` and `natjoin --csv` as commands: what
they write and where, what they refuse, and that a refused script leaves
nothing behind. Whether the script gives natjoin's rows is sql_test.py's
question, in real databases.

Run: NATJOIN=build/natjoin python3 tests/export_test.py

A Windows program runs under wine (see natjoin_futas.py): the script is
written as text (CR LF line ends), and the CSV has CR LF line ends there as
everywhere, no more.
"""
import csv
import io
import os
import re
import subprocess
import unittest

import natjoin_futas
from natjoin_futas import WINDOWS, NatjoinCase, read, run


def fixture(name):
    return natjoin_futas.fixture("sql", name)


EMP_DEP = natjoin_futas.fixture("e2e", "emp_dep.txt")


def spreadsheet_formula(field):
    """Whether a spreadsheet that opens a CSV takes `field` for a formula:
    it starts with =, +, -, @ or a tab, and is not a number."""
    return field[:1] in ("=", "+", "-", "@", "\t") and not re.fullmatch(r"[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?", field)

# UTF-8 text (ASCII is), so after the byte-order mark a spreadsheet looks for.
BOM = b"\xef\xbb\xbf"
EMP_DEP_CSV = (BOM + b"dept int,id int,name char(10),title char(10)\r\n"
               b"10,1,Anna,North\r\n10,1,Anna,East\r\n20,2,Bela,South\r\n"
               b"10,3,Cili,North\r\n10,3,Cili,East\r\n")


class Export(NatjoinCase):

    def raw(self, *args):
        """Runs the program; standard output as it came, byte for byte."""
        return run(args, cwd=self.dir, stdin=subprocess.DEVNULL)

    def test_csv_is_rfc_4180_with_cr_lf_on_every_system(self):
        self.put("in.txt", EMP_DEP)
        proc = self.raw("--csv", "in.txt")
        self.assertEqual((proc.returncode, proc.stdout), (0, EMP_DEP_CSV), proc.stderr)
        proc = self.raw("--csv", "in.txt", "out.csv")
        self.assertEqual((proc.returncode, proc.stdout), (0, b""), proc.stderr)
        self.assertEqual(read(self.path("out.csv")), EMP_DEP_CSV)

    def test_csv_quotes_a_field_only_when_it_needs_it(self):
        cases = [
            # name, input, the CSV
            ("a quote doubled, the field quoted",
             b'JOIN(a)\na(k int, v char(9))\n1,say"hi"\n2,plain\n',
             BOM + b'k int,v char(9)\r\n1,"say""hi"""\r\n2,plain\r\n'),
            ("a value that starts with a comma is quoted, beside an empty one",
             b"JOIN(a)\na(k int, v char(9), w char(1))\n1,,x\n2,y,\n",
             BOM + b'k int,v char(9),w char(1)\r\n1,",x",\r\n2,y,\r\n'),
            ("one column: an empty field alone is quoted, not an empty line",
             b"JOIN(a)\na(v char(1))\n,\nx\n",
             BOM + b'v char(1)\r\n""\r\nx\r\n'),
            ("no row: the header line alone",
             b"JOIN(a,b)\na(k int)\n1\nb(k int)\n2\n",
             BOM + b"k int\r\n"),
            ("bytes that are not UTF-8 stay as they are, without a byte-order mark",
             b"JOIN(a)\na(v char(3))\nB\xe9la\n",
             b"v char(3)\r\nB\xe9la\r\n"),
            ("the mark is the CSV's own: a byte that is not UTF-8 in a row that joins nothing",
             b"JOIN(a,b)\na(k int, v char(9))\n1,Kov\xc3\xa1cs\n2,B\xe9la\nb(k int)\n1\n",
             BOM + b"k int,v char(9)\r\n1,Kov\xc3\xa1cs\r\n"),
        ]
        for name, data, csv in cases:
            with self.subTest(name):
                self.put("in.txt", data)
                proc = self.raw("--csv", "in.txt")
                self.assertEqual((proc.returncode, proc.stdout), (0, csv), proc.stderr)

    def test_a_row_that_is_not_utf8_beside_utf8_letters_is_warned_of(self):
        # Without the mark a spreadsheet reads the UTF-8 letters of the other
        # rows in its own code page: said at the first such row's line.
        data = b"JOIN(a)\na(k int, v char(9))\n1,Kov\xc3\xa1cs\n2,B\xe9la\n3,x\xe9\n"
        self.put("in.txt", data)
        proc = self.raw("--lang", "en", "--csv", "in.txt")
        self.assertEqual(proc.returncode, 0)
        self.assertEqual(proc.stdout, b"k int,v char(9)\r\n1,Kov\xc3\xa1cs\r\n2,B\xe9la\r\n3,x\xe9\r\n")
        self.assertEqual(proc.stderr.replace(b"\r\n", b"\n"),
                         b"natjoin: in.txt:4: warning: the CSV is not UTF-8 text: row 2 of the result holds a byte "
                         b"that is not UTF-8 (2 rows do in all), so it gets no byte-order mark, and a spreadsheet "
                         b"reads it in its own code page, the UTF-8 letters of the other rows too (two odd signs for "
                         b"each accented letter): save the input in one encoding\n")
        # A file of one encoding throughout is not warned of.
        self.put("in.txt", b"JOIN(a)\na(k int, v char(9))\n2,B\xe9la\n3,x\xe9\n")
        self.assertEqual(self.raw("--csv", "in.txt").stderr, b"")

    def test_a_field_that_a_spreadsheet_would_take_for_a_formula_is_text(self):
        # Each value as the CSV writes it, and as --csv-raw does. (A value
        # holds no opening parenthesis, which would start a header, and no
        # blank or tab, which part rows.)
        values = [
            (b"=1+1", b"'=1+1"),
            (b'=A1&"x"', b'"\'=A1&""x"""'),
            (b"=cmd|'/Ccalc'!A0", b"'=cmd|'/Ccalc'!A0"),
            (b"+x", b"'+x"),
            (b"-", b"'-"),
            (b"@A1", b"'@A1"),
            (b"-1", b"-1"),
            (b"+2.5", b"+2.5"),
            (b"-3e4", b"-3e4"),
            (b"-.5", b"-.5"),
            (b"-1-1", b"'-1-1"),
            (b"Kis-Nagy", b"Kis-Nagy"),
            (b"a=b", b"a=b"),
        ]
        header = b"JOIN(a)\na(k int, v char(9))\n"
        data = header + b"".join(b"%d,%s\n" % (n, v) for n, (v, _) in enumerate(values))
        self.put("in.txt", data)
        guarded = self.raw("--csv", "in.txt")
        raw = self.raw("--csv-raw", "in.txt")
        self.assertEqual((guarded.returncode, raw.returncode), (0, 0))
        lines = guarded.stdout[len(BOM):].split(b"\r\n")[1:-1]
        self.assertEqual(lines, [b"%d,%s" % (n, w) for n, (_, w) in enumerate(values)])
        self.assertEqual(raw.stdout[len(BOM):].split(b"\r\n")[1:-1],
                         [b"%d,%s" % (n, v if b'"' not in v else b'"' + v.replace(b'"', b'""') + b'"')
                          for n, (v, _) in enumerate(values)])
        # Read back as a program and as a spreadsheet reads it: each field is
        # its value, or its value after an apostrophe where a spreadsheet
        # would take the value for a formula, and no field is one.
        rows = list(csv.reader(io.StringIO(guarded.stdout.decode("utf-8-sig"), newline="")))[1:]
        for (n, field), (value, _) in zip(rows, values):
            value = value.decode()
            self.assertEqual(field, "'" + value if spreadsheet_formula(value) else value)
            self.assertFalse(spreadsheet_formula(field), field)

    def test_the_fields_to_quote_or_guard_are_found_wherever_they_stand(self):
        # What the fast path must not miss, in every place a block of 16
        # bytes may part a value's first byte from the comma or line end
        # before it: a value that starts with a comma, one that a spreadsheet
        # would take for a formula (in a header's names too), beside plain
        # numbers that stay as they are.
        cases = [
            # name, header, rows, the CSV's header line, its rows
            ("a value that starts with a comma", b"a(k int, v char(9))\n", b"1,,x\n",
             b"k int,v char(9)\r\n", b'1,",x"\r\n'),
            ("a formula", b"a(k int, =v char(9))\n", b"1,=x\n@y,2\n+5,-1\n",
             b"k int,'=v char(9)\r\n", b"1,'=x\r\n'@y,2\r\n+5,-1\r\n"),
        ]
        for name, header, rows, csv_header, csv_rows in cases:
            for pad in range(17):
                with self.subTest(name, pad=pad):
                    self.put("in.txt", b"JOIN(a)\n" + header + b"x" * pad + b",p\n" + rows)
                    proc = self.raw("--csv", "in.txt")
                    self.assertEqual(proc.stdout, BOM + csv_header + b"x" * pad + b",p\r\n" + csv_rows,
                                     proc.stderr)

    def test_script_goes_to_a_file_or_standard_output_alike(self):
        self.put("in.txt", EMP_DEP)
        to_stdout = self.raw("--sql", "in.txt")
        self.assertEqual((to_stdout.returncode, to_stdout.stderr), (0, b""))
        to_file = self.raw("--sql", "in.txt", "out.sql")
        self.assertEqual((to_file.returncode, to_file.stdout, to_file.stderr), (0, b"", b""))
        script = read(self.path("out.sql"))
        self.assertEqual(script, to_stdout.stdout)
        # Text: CR LF line ends on Windows, LF elsewhere; no report in it.
        self.assertEqual(script.count(b"\r\n"), script.count(b"\n") if WINDOWS else 0)
        self.assertNotIn(b"MATRIX", script)
        self.assertTrue(script.replace(b"\r\n", b"\n").endswith(b"*/ RESET search_path; /*\n] WHERE 0; -- */\n"))
        # Its comments follow --lang.
        english = self.raw("--lang", "en", "--sql", "in.txt").stdout
        self.assertTrue(english.startswith(b"-- natjoin: the join in SQL (sqlite3, psql, DuckDB)."), english[:100])
        self.assertIn(b"-- The same with NATURAL JOIN:", english)
        self.assertNotIn(b"Ugyanez", english)
        self.assertEqual([l for l in english.splitlines() if not l.startswith(b"--")],
                         [l for l in script.splitlines() if not l.startswith(b"--")])

    def test_refusals_name_the_line_write_nothing_and_keep_the_old_file(self):
        cases = [
            # fixture, line, what the refusal says after "SQL szkript nem irhato: "
            ("not_utf8.txt", 4, b"a(z) emp relacio 2. adatsoranak 2. erteke nem ervenyes UTF-8 "
                                b"szoveg (mentse a fajlt UTF-8 kodolassal)"),
            ("nul_byte.txt", 4, b"a(z) emp relacio 2. adatsoranak 2. erteke NUL bajtot tartalmaz"),
        ]
        old = b"-- the script of an earlier run\n"
        for name, line, message in cases:
            with self.subTest(name):
                self.put(name, fixture(name))
                expected = b"natjoin: %s:%d: SQL szkript nem irhato: %s\n" % (
                    name.encode(), line, message)
                proc = self.run_natjoin("--sql", name)
                self.assertEqual(proc.returncode, 2)
                self.assertEqual(proc.stdout, b"")
                # The input's own warnings come first, as in a run.
                self.assertTrue(proc.stderr.endswith(expected), proc.stderr)
                self.assertNotIn(b"SQL", proc.stderr[:-len(expected)])
                self.put("old.sql", old)
                proc = self.run_natjoin("--sql", name, "old.sql")
                self.assertEqual((proc.returncode, proc.stdout), (2, b""))
                self.assertTrue(proc.stderr.endswith(expected), proc.stderr)
                self.assertEqual(read(self.path("old.sql")), old)
                self.assertEqual(sorted(os.listdir(self.dir)), sorted([name, "old.sql"]))
                # The CSV holds any bytes, and a run takes the input.
                self.assertEqual(self.run_natjoin("--csv", name).returncode, 0)
                self.assertEqual(self.run_natjoin(name, "out.txt").returncode, 0)
                os.remove(self.path("out.txt"))
                os.remove(self.path(name))

    def test_warnings_and_refusals_of_the_input_are_a_runs_own(self):
        inputs = [
            # name, input
            ("warnings: a short row, no common attribute",
             b"JOIN(a,b)\na(k int, v char(2))\n1\nb(w int)\n5\n"),
            ("a refusal: the input ends early", b"JOIN(a,b)\na(k int)\n1\n"),
            ("a join's refusal: more than 9999 result rows",
             b"JOIN(a,b)\na(k int)\n" + b"1\n" * 100 + b"b(k int)\n" + b"1\n" * 100),
        ]
        for name, data in inputs:
            self.put("in.txt", data)
            ran = self.run_natjoin("in.txt", "out.txt")
            for option in ("--sql", "--csv"):
                with self.subTest(name, option=option):
                    self.put("old.txt", b"old\n")
                    proc = self.run_natjoin(option, "in.txt", "old.txt")
                    self.assertEqual((proc.returncode, proc.stderr), (ran.returncode, ran.stderr))
                    self.assertEqual(proc.stdout, b"")
                    if ran.returncode != 0:
                        self.assertEqual(read(self.path("old.txt")), b"old\n")

    def test_files_that_cannot_be_used(self):
        self.put("in.txt", EMP_DEP)
        cases = [
            # name, arguments, status, the refusal
            ("no input named", ["--sql"], 1, b"natjoin: nincs megadva inputfajl\n"),
            ("missing input", ["--csv", "nosuch.txt"], 1, None),
            ("the output is the input", ["--sql", "in.txt", "in.txt"], 3,
             b"natjoin: in.txt: az outputfajl azonos az inputfajllal, nem irom felul\n"),
            ("the output's folder is missing", ["--csv", "in.txt", "no/such.csv"], 3, None),
        ]
        for name, args, status, refusal in cases:
            with self.subTest(name):
                proc = self.run_natjoin(*args)
                self.assertEqual((proc.returncode, proc.stdout), (status, b""), proc.stderr)
                self.assertEqual(proc.stderr.count(b"\n"), 1, proc.stderr)
                if refusal is not None:
                    self.assertEqual(proc.stderr, refusal)
                self.assertEqual(read(self.path("in.txt")), EMP_DEP)

    def test_renamed_names_are_said_in_the_comment(self):
        # A fixture per kind of name that a database would not take as the
        # script means it: the comment's line that says what the script
        # calls it and why, and the table or column made under that name.
        said = b"-- - a(z) "
        cases = [
            ("pg_catalog_name.txt", b'1. relacio (pg_am) tablaja: "relacio_pg_am", mert a pg_ kezdetu nevek a '
                                    b"PostgreSQL katalogusaban allnak", b'CREATE TEMP TABLE "relacio_pg_am" ('),
            ("sqlite_name.txt", b'1. relacio (Sqlite_master) tablaja: "relacio_Sqlite_master", mert az SQLite a '
                                b"sqlite_ kezdetu neveket fenntartja", b'CREATE TEMP TABLE "relacio_Sqlite_master" ('),
            ("relation_twice.txt", b'2. relacio (p) tablaja: "p_2", mert ez a nev mar egy korabbi relacio (p) '
                                   b"tablaje (az SQLite es a DuckDB a kis- es nagybetut nem kulonbozteti meg)",
             b'CREATE TEMP TABLE "p_2" ('),
            ("pg_system_column.txt", b'2. relacio (dep) 2. attributumanak (xmin int) oszlopa: "xmin_", mert a '
                                     b"PostgreSQL minden tablajanak van ilyen nevu rendszeroszlopa", b'"xmin_" TEXT'),
            ("duckdb_rowid.txt", b'1. relacio (emp) 2. attributumanak (rowid int) oszlopa: "rowid_", mert a DuckDB '
                                 b"minden tablajanak van ilyen nevu rejtett oszlopa, es a NATURAL JOIN azzal is "
                                 b"osszekapcsolna", b'"rowid_" TEXT'),
            ("name_twice.txt", b'2. relacio (dep) 3. attributumanak (dept char(3)) oszlopa: "dept_3", mert a '
                               b"relacioban elotte all a(z) dept int attributum, es egy tablaban egy oszlopnev csak "
                               b"egyszer allhat (az SQLite es a DuckDB a kis- es nagybetut nem kulonbozteti meg, a "
                               b"PostgreSQL 63 bajtnal levagja)", b'"dept_3" TEXT'),
            ("name_twice_case.txt", b'1. relacio (emp) 3. attributumanak (Name char(5)) oszlopa: "Name_3", mert a '
                                    b"relacioban elotte all a(z) name char(10) attributum", b'"Name_3" TEXT'),
            ("empty_name.txt", b'1. relacio (emp) 2. attributumanak (nev nelkul) oszlopa: "attributum", mert nincs '
                               b"neve", b'"attributum" TEXT'),
            ("long_name.txt", b"1. relacio (emp) 2. attributumanak (a_very_long_attribute_name_that_postgresql_"
                              b'would_cut_at_63_bytes_x char(10)) oszlopa: "a_very_long_attribute_name_that_'
                              b'postgresql_would_cut_at_63_byte", mert a neve hosszabb 63 bajtnal, es a PostgreSQL '
                              b"levagna", b'"a_very_long_attribute_name_that_postgresql_would_cut_at_63_byte" TEXT'),
        ]
        for name, line, made in cases:
            with self.subTest(name):
                self.put(name, fixture(name))
                proc = self.run_natjoin("--sql", name)
                self.assertEqual(proc.returncode, 0, proc.stderr)
                lines = proc.stdout.splitlines()
                self.assertTrue(any(l.startswith(said + line) for l in lines), proc.stdout.decode())
                self.assertIn(made, proc.stdout)
        # The result's names that a database cannot show as natjoin does.
        for name, line in [
                ("empty_name.txt", b'-- - az eredmeny 2. oszlopanak nincs neve: a SELECT "attributum" neven adja, '
                                   b"mert ures oszlopnevet a PostgreSQL es a DuckDB nem enged"),
                ("long_name.txt", b"-- - az eredmeny 2. oszlopanak neve (a_very_long_attribute_name_that_"
                                  b"postgresql_would_cut_at_63_bytes_x char(10)) hosszabb 63 bajtnal: a PostgreSQL "
                                  b"levagva mutatja")]:
            with self.subTest(name):
                self.put(name, fixture(name))
                self.assertIn(line, self.run_natjoin("--sql", name).stdout.splitlines())

    def test_a_surplus_argument_is_refused_with_the_usage(self):
        self.put("in.txt", EMP_DEP)
        usage = self.run_natjoin("--help").stdout
        cases = [
            # arguments, the surplus one, the usage form
            (["--sql", "in.txt", "out.sql", "extra"], b"extra", b"natjoin --sql INPUTFAJL [SQLFAJL]"),
            (["--csv", "in.txt", "out.csv", "x", "y"], b"x", b"natjoin --csv INPUTFAJL [CSVFAJL]"),
            (["--help", "in.txt"], b"in.txt", b"natjoin --help"),
            (["--version", "in.txt"], b"in.txt", b"natjoin --version"),
        ]
        for args, surplus, form in cases:
            with self.subTest(args):
                proc = self.run_natjoin(*args)
                self.assertEqual((proc.returncode, proc.stdout, proc.stderr),
                                 (2, b"", b"natjoin: folosleges argumentum: %s; hasznalat: %s\n" % (surplus, form)))
                self.assertEqual(sorted(os.listdir(self.dir)), ["in.txt"])
                if form.endswith(b"]"):
                    self.assertIn(form + b"\n", usage)
        proc = self.run_natjoin("--lang", "en", "--csv", "in.txt", "out.csv", "extra")
        self.assertEqual((proc.returncode, proc.stderr),
                         (2, b"natjoin: surplus argument: extra; usage: natjoin --csv INPUTFILE [CSVFILE]\n"))
        self.assertIn(b"natjoin --csv INPUTFILE [CSVFILE]\n", self.run_natjoin("--lang", "en", "--help").stdout)

    def test_help_names_the_options(self):
        proc = self.run_natjoin("--help")
        self.assertIn(b"natjoin --sql INPUTFAJL [SQLFAJL]\n", proc.stdout)
        self.assertIn(b"natjoin --csv INPUTFAJL [CSVFAJL]\n", proc.stdout)
        self.assertIn(b"natjoin --csv-raw INPUTFAJL [CSVFAJL]\n", proc.stdout)
        self.assertIn(b"natjoin --sql be.txt | sqlite3", proc.stdout)


if __name__ == "__main__":
    unittest.main()
