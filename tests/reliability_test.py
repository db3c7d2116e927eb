#!/usr/bin/env python3
"""Reliability tests of natjoin: capacities, cut-off input, output faults, odd bytes.

Runs the built program (its path in the environment variable NATJOIN) on inputs
made in temporary folders. Every expected byte is derived from the program's
rules: a refused run ends with its exit status (1 input not readable, 2 input
beyond a capacity or cut off, 3 output not writable), one line on standard
error starting with "natjoin: ", standard output holding only what was printed
before the problem was found, and no output file created or changed.
"""

import contextlib
import os
import resource
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import unittest

from natjoin_futas import (BANNER, HANG_SECONDS, closing, echo, final_block, join_block,
                           matrix, result_block, wait_until_stalled)

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data", "reliability")
NATJOIN = os.path.abspath(
    os.environ.get("NATJOIN", os.path.join(HERE, os.pardir, "build", "natjoin")))

JOIN_TITLE = b"PILLANATNYI RESULT-TABLA :\n"
NOBODY = 65534


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


BASE_INPUT = read(os.path.join(DATA, "base_input.txt"))
BASE_OUTPUT = read(os.path.join(DATA, "base_output.txt"))
# The console of the base run up to and including the final block.
BASE_STDOUT = read(os.path.join(DATA, "base_stdout.txt"))


def nums(a, b):
    return [str(i).encode() for i in range(a, b)]


def remove_tree(path):
    """Removes a temporary folder, write bits given back first."""
    for root, dirs, _ in os.walk(path):
        for d in dirs:
            p = os.path.join(root, d)
            if not os.path.islink(p):
                os.chmod(p, 0o755)
    os.chmod(path, 0o755)
    shutil.rmtree(path, ignore_errors=True)


def as_nobody():
    os.setgroups([])
    os.setgid(NOBODY)
    os.setuid(NOBODY)


class NatjoinCase(unittest.TestCase):
    """A temporary folder `self.dir` per test, the program run inside it."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="natjoin-rel-")
        self.addCleanup(remove_tree, self.dir)

    def path(self, *parts):
        return os.path.join(self.dir, *parts)

    def run_natjoin(self, args, stdin=subprocess.DEVNULL, **kw):
        return subprocess.run([NATJOIN] + list(args), cwd=self.dir, stdin=stdin,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=HANG_SECONDS, **kw)

    def run_on(self, text, out="out.txt", name="in.txt", **kw):
        """Writes `text` as the input file `name` and runs natjoin on it."""
        write(self.path(name), text)
        return self.run_natjoin([name, out], **kw)

    @contextlib.contextmanager
    def case(self, *args, **kw):
        """A subtest after which no output file is left for the next one."""
        with self.subTest(*args, **kw):
            try:
                yield
            finally:
                if os.path.lexists(self.path("out.txt")):
                    os.remove(self.path("out.txt"))

    def assertRefused(self, p, code, names=(), line=None):
        """Exit status `code`, a last line on standard error that starts with
        "natjoin: " and names every one of `names` (and the input line
        `line`), only warnings before it, and no closing line on standard
        output."""
        self.assertEqual(p.returncode, code, p.stderr)
        self.assertTrue(p.stderr.endswith(b"\n"), p.stderr)
        *warnings, last = p.stderr.splitlines(keepends=True)
        for w in warnings:
            self.assertIn(b": figyelmeztetes: ", w)
        self.assertTrue(last.startswith(b"natjoin: "), p.stderr)
        self.assertNotIn(b": figyelmeztetes: ", last)
        for n in names:
            self.assertIn(n.encode(), last)
        if line is not None:
            self.assertIn(b"in.txt:%d:" % line, last)
        self.assertNotIn(b"Program vege", p.stdout)

    def assertSucceeded(self, p, out="out.txt"):
        """Exit status 0, nothing but warnings on standard error, and the
        closing line."""
        self.assertEqual(p.returncode, 0, p.stderr)
        for w in p.stderr.splitlines():
            self.assertRegex(w, rb"^natjoin: [^\n]*: figyelmeztetes: ")
        self.assertTrue(p.stdout.endswith(closing(out)), p.stdout[-200:])

    def nobody_can_run(self):
        """Running as root, permissions bind only another user: opens the
        folder to user nobody and tells whether the program runs as it."""
        if os.geteuid() != 0:
            return True
        os.chmod(self.dir, 0o777)
        try:
            p = subprocess.run([NATJOIN, "--version"], stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, preexec_fn=as_nobody)
        except OSError:
            return False
        return p.returncode == 0

    def unprivileged(self):
        """Keyword arguments that run the program without root's rights."""
        if not self.nobody_can_run():
            self.skipTest("the program cannot be run as another user here")
        return {"preexec_fn": as_nobody} if os.geteuid() == 0 else {}

    def assertFolderHolds(self, names, folder=None):
        """The folder holds exactly these entries: no output file, no
        temporary file left behind."""
        self.assertEqual(sorted(os.listdir(folder or self.dir)), sorted(names))


class Capacities(NatjoinCase):
    """Each capacity exactly at its limit succeeds; one step past it the run is
    refused with exit status 2 and no output file."""

    def assertRefusedInput(self, p, line=None):
        self.assertRefused(p, 2, names=["in.txt"], line=line)
        self.assertFolderHolds(["in.txt"])

    def test_names_on_the_join_line(self):
        def text(count, trailing_comma=False):
            names = b",".join(b"r%d" % i for i in range(1, count + 1))
            body = b"".join(b"r%d(a%d int)\n%d\n" % (i, i, i) for i in range(1, count + 1))
            return b"JOIN(" + names + (b"," if trailing_comma else b"") + b")\n" + body

        for trailing in (False, True):
            with self.case(names=9, trailing_comma=trailing):
                inp = text(9, trailing)
                p = self.run_on(inp)
                self.assertSucceeded(p)
                # No common attribute anywhere: every join is a cross product of
                # one row, the columns a1int to a9int in ascending order.
                stdout = echo([b"r%d" % i for i in range(1, 10)])
                for j in range(1, 10):
                    stdout += matrix(j, [[b"a%dint" % j], [b"%d" % j]])
                for j in range(2, 10):
                    stdout += join_block([[b"a%dint" % i for i in range(1, j + 1)],
                                          nums(1, j + 1)])
                final = [[b"a%dint" % i for i in range(1, 10)], nums(1, 10)]
                stdout += final_block(final) + closing("out.txt")
                self.assertEqual(p.stdout, stdout)
                self.assertEqual(read(self.path("out.txt")), inp + b"\n" + result_block(
                    [b"a%d int" % i for i in range(1, 10)], [nums(1, 10)]))
        with self.case(names=9, common_key=True):
            # Every relation shares k with the running result: eight joins on
            # it, each adding one column.
            inp = (b"JOIN(" + b",".join(b"r%d" % j for j in range(1, 10)) + b")\n"
                   + b"".join(b"r%d(k int, v%d int)\n1,a%d\n2,b%d\n" % (j, j, j, j)
                              for j in range(1, 10)))
            p = self.run_on(inp)
            self.assertSucceeded(p)
            stdout = echo([b"r%d" % j for j in range(1, 10)])
            for j in range(1, 10):
                stdout += matrix(j, [[b"kint", b"v%dint" % j], [b"1", b"a%d" % j],
                                     [b"2", b"b%d" % j]])
            for j in range(2, 10):
                stdout += join_block([[b"kint"] + [b"v%dint" % i for i in range(1, j + 1)],
                                      [b"1"] + [b"a%d" % i for i in range(1, j + 1)],
                                      [b"2"] + [b"b%d" % i for i in range(1, j + 1)]])
            final = [[b"kint"] + [b"v%dint" % i for i in range(1, 10)],
                     [b"1"] + [b"a%d" % i for i in range(1, 10)],
                     [b"2"] + [b"b%d" % i for i in range(1, 10)]]
            self.assertEqual(p.stdout, stdout + final_block(final) + closing("out.txt"))
            self.assertEqual(read(self.path("out.txt")), inp + b"\n" + result_block(
                [b"k int"] + [b"v%d int" % i for i in range(1, 10)], final[1:]))
        with self.subTest(names=10):
            p = self.run_on(text(10))
            self.assertRefusedInput(p, line=1)
            self.assertEqual(p.stdout, b"")

    def test_attributes_in_a_header(self):
        def header(attrs):
            return b"JOIN(r)\nr(" + b", ".join(attrs) + b")\n"

        plain = [b"c%02d int" % i for i in range(1, 51)]
        stored = [b"c%02dint" % i for i in range(1, 51)]
        # A comma inside a type's parentheses separates attributes too:
        # "d decimal(10,2)" is the two columns ddecimal(10 and 2).
        decimal = plain[:48] + [b"d decimal(10,2)"]
        decimal_stored = stored[:48] + [b"ddecimal(10", b"2)"]
        decimal_written = [b"c%02d int" % i for i in range(1, 49)] + [b"dde cimal(10", b"2)"]
        row = nums(1, 51)
        for attrs, names, written in ((plain, stored, [b"c%02d int" % i for i in range(1, 51)]),
                                      (decimal, decimal_stored, decimal_written)):
            with self.case(attributes=50, header=attrs[-1]):
                inp = header(attrs) + b",".join(row) + b"\n"
                p = self.run_on(inp)
                self.assertSucceeded(p)
                table = [names, row]
                self.assertEqual(p.stdout, echo([b"r"]) + matrix(1, table) + final_block(table)
                                 + closing("out.txt"))
                self.assertEqual(read(self.path("out.txt")),
                                 inp + b"\n" + result_block(written, [row]))
        for attrs in (plain + [b"c51 int"], plain[:49] + [b"d decimal(10,2)"],
                      plain + [b""]):
            with self.subTest(attributes=51, header=attrs[-1]):
                p = self.run_on(header(attrs) + b",".join(row) + b"\n")
                self.assertRefusedInput(p, line=2)
                self.assertEqual(p.stdout, echo([b"r"]))

    def test_values_in_a_row(self):
        # A comma ends a value and the byte after it always begins the next
        # one, a comma included; a comma at the end of the row opens one more,
        # empty value. With 50 attributes, the values of an accepted row are
        # written back joined by commas: the row itself.
        head = b"JOIN(r)\nr(" + b", ".join(b"c%02d int" % i for i in range(1, 51)) + b")\n"
        names = [b"c%02dint" % i for i in range(1, 51)]
        written = [b"c%02d int" % i for i in range(1, 51)]
        within = [
            ("50 plain values", b",".join(nums(1, 51)), nums(1, 51)),
            ("49 values and a trailing comma", b",".join(nums(1, 50)) + b",",
             nums(1, 50) + [b""]),
            ("98 commas", b"," * 98, [b""] + [b","] * 49),
            ("leading comma, then 49 values", b"," + b",".join(nums(1, 50)), [b""] + nums(1, 50)),
            ("values that begin with a comma", b"a" + b",,b" * 49, [b"a"] + [b",b"] * 49),
        ]
        for label, row, cells in within:
            with self.case(label):
                inp = head + row + b"\n"
                p = self.run_on(inp)
                self.assertSucceeded(p)
                table = [names, cells]
                self.assertEqual(p.stdout, echo([b"r"]) + matrix(1, table) + final_block(table)
                                 + closing("out.txt"))
                # Joined again by commas, the values give back the row itself.
                self.assertEqual(b",".join(cells), row)
                self.assertEqual(read(self.path("out.txt")),
                                 inp + b"\n" + result_block(written, [cells]))
        beyond = [
            ("51 plain values", b",".join(nums(1, 52))),
            ("50 values and a trailing comma", b",".join(nums(1, 51)) + b","),
            ("99 commas", b"," * 99),
            ("100 commas", b"," * 100),
            ("values that begin with a comma", b"a" + b",,b" * 50),
        ]
        for label, row in beyond:
            with self.subTest(label):
                p = self.run_on(head + b",".join(nums(1, 51)) + b"\n" + row + b"\n")
                self.assertRefusedInput(p, line=4)
                self.assertEqual(p.stdout, echo([b"r"]))

    def test_data_rows_in_a_relation(self):
        head = b"JOIN(r)\nr(x int)\n"
        rows = nums(1, 10000)
        inp = head + b"\n".join(rows) + b"\n"
        with self.case(rows=9999):
            p = self.run_on(inp)
            self.assertSucceeded(p)
            table = [[b"xint"]] + [[v] for v in rows]
            self.assertEqual(p.stdout, echo([b"r"]) + matrix(1, table) + final_block(table)
                             + closing("out.txt"))
            self.assertEqual(read(self.path("out.txt")),
                             inp + b"\n" + result_block([b"x int"], [[v] for v in rows]))
        with self.subTest(rows=10000):
            # Row 10000 stands on line 10002.
            p = self.run_on(inp + b"10000\n")
            self.assertRefusedInput(p, line=10002)
            self.assertEqual(p.stdout, echo([b"r"]))
        with self.subTest(rows=10000, in_a_later_relation=True):
            p = self.run_on(b"JOIN(s,r)\ns(y int)\n7\nr(x int)\n" + b"\n".join(nums(1, 10001)))
            self.assertRefusedInput(p, line=10004)
            self.assertEqual(p.stdout, echo([b"s", b"r"]) + matrix(1, [[b"yint"], [b"7"]]))

    def two_relations(self, left_attrs, left_rows, right_attrs, right_rows):
        return (b"JOIN(l,r)\nl(" + b", ".join(left_attrs) + b")\n"
                + b"".join(b",".join(row) + b"\n" for row in left_rows)
                + b"r(" + b", ".join(right_attrs) + b")\n"
                + b"".join(b",".join(row) + b"\n" for row in right_rows))

    def assertJoinRefused(self, p, left, right):
        """Refused in the join: both relations were printed, no join block."""
        self.assertRefusedInput(p)
        self.assertEqual(p.stdout, echo([b"l", b"r"]) + matrix(1, left) + matrix(2, right))

    def test_common_attribute_pairs(self):
        # A name a times in the left header and b times in the right one makes
        # a*b common pairs; every pair must agree for two rows to match.
        for a, b in ((5, 10), (10, 5), (7, 7)):
            with self.case(pairs=a * b, left=a, right=b):
                left_rows = [[b"1"] * a]
                right_rows = [[b"1"] * b, [b"1"] * (b - 1) + [b"2"], [b"2"] * b]
                inp = self.two_relations([b"x int"] * a, left_rows, [b"x int"] * b, right_rows)
                p = self.run_on(inp)
                self.assertSucceeded(p)
                # Equal names meet a times; the right table's columns stand
                # for them, then the rest of the longer list follows.
                columns = max(a, b)
                final = [[b"xint"] * columns, [b"1"] * columns]
                self.assertEqual(p.stdout, echo([b"l", b"r"])
                                 + matrix(1, [[b"xint"] * a] + left_rows)
                                 + matrix(2, [[b"xint"] * b] + right_rows)
                                 + join_block(final) + final_block(final) + closing("out.txt"))
                self.assertEqual(read(self.path("out.txt")), inp + b"\n" + result_block(
                    [b"x int"] * columns, [[b"1"] * columns]))
        for a, b in ((3, 17), (17, 3)):
            with self.subTest(pairs=a * b, left=a, right=b):
                left = [[b"xint"] * a, [b"1"] * a]
                right = [[b"xint"] * b, [b"1"] * b]
                p = self.run_on(self.two_relations([b"x int"] * a, left[1:],
                                                   [b"x int"] * b, right[1:]))
                self.assertJoinRefused(p, left, right)

    def test_work_columns(self):
        # The join's work table holds the left columns and then the right
        # ones, nL + nR, however many the merged result keeps.
        def names(prefix, count):
            return [b"%s%02dint" % (prefix, i) for i in range(count)]

        def spaced(prefix, count):
            return [b"%s%02d int" % (prefix, i) for i in range(count)]

        cases = [  # left attributes, right attributes, merged columns
            (spaced(b"a", 25), spaced(b"b", 25), names(b"a", 25) + names(b"b", 25)),
            (spaced(b"a", 25), spaced(b"a", 25), names(b"a", 25)),
            (spaced(b"a", 49), spaced(b"b", 1), names(b"a", 49) + names(b"b", 1)),
            (spaced(b"a", 25), spaced(b"b", 26), None),
            (spaced(b"a", 26), spaced(b"a", 25), None),
            (spaced(b"a", 50), spaced(b"a", 1), None),
        ]
        for left_attrs, right_attrs, merged in cases:
            nl, nr = len(left_attrs), len(right_attrs)
            with self.case(work_columns=nl + nr, left=nl, right=nr,
                           common=left_attrs[0] == right_attrs[0]):
                # One row each; where names are common the values agree.
                left_row = [b"v" + a.split()[0] for a in left_attrs]
                right_row = [b"v" + a.split()[0] for a in right_attrs]
                inp = self.two_relations(left_attrs, [left_row], right_attrs, [right_row])
                p = self.run_on(inp)
                left = [[a.replace(b" ", b"") for a in left_attrs], left_row]
                right = [[a.replace(b" ", b"") for a in right_attrs], right_row]
                if merged is None:
                    self.assertJoinRefused(p, left, right)
                    continue
                self.assertSucceeded(p)
                row = [b"v" + m[:-3] for m in merged]
                final = [merged, row]
                self.assertEqual(p.stdout, echo([b"l", b"r"]) + matrix(1, left)
                                 + matrix(2, right) + join_block(final) + final_block(final)
                                 + closing("out.txt"))
                self.assertEqual(read(self.path("out.txt")), inp + b"\n" + result_block(
                    [m[:-3] + b" int" for m in merged], [row]))

    def test_matching_pairs(self):
        # The cross product of 99 and 101 rows is 9999 pairs; of 100 and 100,
        # 10000. With a common attribute only the rows with key 1 pair up.
        with self.case(pairs=9999, common=False):
            inp = self.two_relations([b"a int"], [[v] for v in nums(1, 100)],
                                     [b"b int"], [[v] for v in nums(1, 102)])
            p = self.run_on(inp)
            self.assertSucceeded(p)
            rows = [[x, y] for x in nums(1, 100) for y in nums(1, 102)]
            final = [[b"aint", b"bint"]] + rows
            self.assertTrue(p.stdout.endswith(join_block(final) + final_block(final)
                                              + closing("out.txt")))
            self.assertEqual(read(self.path("out.txt")),
                             inp + b"\n" + result_block([b"a int", b"b int"], rows))
        with self.case(pairs=9999, common=True):
            left = [[x, b"1"] for x in nums(1, 100)] + [[x, b"2"] for x in nums(100, 300)]
            right = [[y, b"1"] for y in nums(1, 102)] + [[y, b"3"] for y in nums(102, 400)]
            inp = self.two_relations([b"a int", b"k int"], left, [b"b int", b"k int"], right)
            p = self.run_on(inp)
            self.assertSucceeded(p)
            # Merge: aint, then bint (before kint), then the common kint.
            rows = [[x, y, b"1"] for x in nums(1, 100) for y in nums(1, 102)]
            final = [[b"aint", b"bint", b"kint"]] + rows
            self.assertTrue(p.stdout.endswith(join_block(final) + final_block(final)
                                              + closing("out.txt")))
            self.assertEqual(read(self.path("out.txt")),
                             inp + b"\n" + result_block([b"a int", b"b int", b"k int"], rows))
        with self.subTest(pairs=10000, common=False):
            left = [[v] for v in nums(1, 101)]
            right = [[v] for v in nums(1, 101)]
            p = self.run_on(self.two_relations([b"a int"], left, [b"b int"], right))
            self.assertJoinRefused(p, [[b"aint"]] + left, [[b"bint"]] + right)
        with self.subTest(pairs=10000, common=True):
            left = [[x, b"1"] for x in nums(1, 101)] + [[b"0", b"2"]]
            right = [[y, b"1"] for y in nums(1, 101)] + [[b"0", b"3"]]
            p = self.run_on(self.two_relations([b"a int", b"k int"], left,
                                               [b"b int", b"k int"], right))
            self.assertJoinRefused(p, [[b"aint", b"kint"]] + left, [[b"bint", b"kint"]] + right)


class CutOffInput(NatjoinCase):
    """Input that ends where the run still needs data is refused with exit
    status 2; standard output keeps what was printed before."""

    def test_input_that_ends_too_early(self):
        r1 = matrix(1, [[b"xint"], [b"1"]])
        r2 = matrix(2, [[b"yint"], [b"2"]])
        cases = [
            # what, the input, the line named, what stdout shows
            ("empty file", b"", 1, b""),
            ("only white space", b" \t\r\n\n\v\f  \n", 1, b""),
            ("fewer than six characters", b"JOIN(", 1, b""),
            ("inside the first name", b"JOIN(ab", 1, b""),
            ("after a comma", b"JOIN(a,", 1, b""),
            ("inside a later name", b"JOIN(a,b\n", 1, b""),
            ("right after the join line", b"JOIN(a)\n", 1, echo([b"a"])),
            ("before the first header's parenthesis", b"JOIN(a)\nr\n", 2, echo([b"a"])),
            ("inside the first header", b"JOIN(a)\nr(x int, y char(5)", 2, echo([b"a"])),
            ("inside a type of the first header", b"JOIN(a)\nr(y char(5\n", 2, echo([b"a"])),
            ("inside the second header", b"JOIN(a,b)\nr(x int)\n1\ns(y int\n", 4,
             echo([b"a", b"b"]) + r1),
            ("inside a type of the second header", b"JOIN(a,b)\nr(x int)\n1\ns(y char(5)", 4,
             echo([b"a", b"b"]) + r1),
            ("second block missing", b"JOIN(a,b)\nr(x int)\n1\n", 3, echo([b"a", b"b"]) + r1),
            ("third block missing", b"JOIN(a,b,c)\nr(x int)\n1\ns(y int)\n2\n\n", 5,
             echo([b"a", b"b", b"c"]) + r1 + r2),
            ("inside the third header", b"JOIN(a,b,c)\nr(x int)\n1\ns(y int)\n2\nt(", 6,
             echo([b"a", b"b", b"c"]) + r1 + r2),
        ]
        for label, text, line, stdout in cases:
            with self.subTest(label):
                write(self.path("out.txt"), b"old output\n")
                p = self.run_on(text)
                self.assertRefused(p, 2, names=["in.txt"], line=line)
                self.assertEqual(p.stdout, stdout)
                self.assertEqual(read(self.path("out.txt")), b"old output\n")
                self.assertFolderHolds(["in.txt", "out.txt"])

    def test_cut_off_header_after_the_last_block_is_not_used(self):
        cases = [
            (b"JOIN(a)\nr(x int)\n1\ns(y int", [[b"xint"], [b"1"]], [b"x int"]),
            (b"JOIN(a)\nr(x int)\n1\ns(", [[b"xint"], [b"1"]], [b"x int"]),
            (b"JOIN(a)\nr(x int)\n1\ns(y(\n", [[b"xint"], [b"1"]], [b"x int"]),
            (b"JOIN(a,b)\nr(x int)\n1\ns(y int)\n2\nt(z char(3",
             [[b"xint", b"yint"], [b"1", b"2"]], [b"x int", b"y int"]),
        ]
        for text, final, written in cases:
            with self.case(text=text):
                p = self.run_on(text)
                self.assertSucceeded(p)
                self.assertTrue(p.stdout.endswith(final_block(final) + closing("out.txt")))
                self.assertEqual(read(self.path("out.txt")),
                                 text + b"\n" + result_block(written, final[1:]))


class InputFaults(NatjoinCase):
    """An input file that cannot be opened or read: exit status 1, nothing on
    standard output, no output file."""

    def test_input_that_cannot_be_read(self):
        os.mkdir(self.path("folder"))
        cases = [
            ("missing file", "nope.txt"),
            ("a folder", "folder"),
            ("a folder through ./", "./folder/"),
            ("a file whose read fails", "/proc/self/mem"),
            ("an empty name", ""),
        ]
        for label, name in cases:
            with self.subTest(label):
                p = self.run_natjoin([name, "out.txt"])
                self.assertRefused(p, 1, names=[name])
                self.assertEqual(p.stdout, b"")
                self.assertFolderHolds(["folder"])

    def test_file_without_read_permission(self):
        kw = self.unprivileged()
        write(self.path("in.txt"), BASE_INPUT)
        os.chmod(self.path("in.txt"), 0)
        p = self.run_natjoin(["in.txt", "out.txt"], **kw)
        self.assertRefused(p, 1, names=["in.txt"])
        self.assertEqual(p.stdout, b"")
        self.assertFolderHolds(["in.txt"])


class OutputFaults(NatjoinCase):
    """An output file that cannot be created, written or closed: exit status 3,
    one line naming it, no closing line; an existing output file is never lost,
    and the input file is never the output."""

    def assertOutputRefused(self, p, out):
        self.assertRefused(p, 3, names=[out])
        # What was printed before the problem is kept: at least the join block.
        self.assertTrue(BASE_STDOUT.startswith(p.stdout), p.stdout)
        self.assertIn(JOIN_TITLE, p.stdout)

    def test_output_that_cannot_be_created(self):
        write(self.path("in.txt"), BASE_INPUT)
        os.mkdir(self.path("folder"))
        cases = [
            ("missing folder", self.path("missing", "out.txt")),
            ("missing folder, relative", "missing/deeper/out.txt"),
            ("a file used as a folder", "in.txt/out.txt"),
            ("a folder as the output", "folder"),
            ("a folder where nothing can be created", "/proc/self/natjoin-out.txt"),
            ("an empty name", ""),
        ]
        for label, out in cases:
            with self.subTest(label):
                p = self.run_natjoin(["in.txt", out])
                self.assertOutputRefused(p, out)
                self.assertFolderHolds(["in.txt", "folder"])
                self.assertEqual(os.listdir(self.path("folder")), [])
                self.assertEqual(read(self.path("in.txt")), BASE_INPUT)

    def test_full_disk(self):
        if not os.path.exists("/dev/full"):
            self.skipTest("no /dev/full")
        write(self.path("in.txt"), BASE_INPUT)
        p = self.run_natjoin(["in.txt", "/dev/full"])
        self.assertOutputRefused(p, "/dev/full")
        self.assertFolderHolds(["in.txt"])

    def test_console_that_cannot_be_written(self):
        """The report going to a full disk is refused too, after the output
        file is complete."""
        if not os.path.exists("/dev/full"):
            self.skipTest("no /dev/full")
        write(self.path("in.txt"), BASE_INPUT)
        with open("/dev/full", "wb") as full:
            p = subprocess.run([NATJOIN, "in.txt", "out.txt"], cwd=self.dir,
                               stdin=subprocess.DEVNULL, stdout=full,
                               stderr=subprocess.PIPE, timeout=HANG_SECONDS)
        self.assertEqual(p.returncode, 3, p.stderr)
        self.assertTrue(p.stderr.startswith(b"natjoin: "), p.stderr)
        self.assertEqual(p.stderr.count(b"\n"), 1, p.stderr)
        self.assertEqual(read(self.path("out.txt")), BASE_OUTPUT)

    def test_without_write_permission(self):
        """A read-only folder, and a read-only file in a writable folder; run as
        another user when the tests run as root."""
        kw = self.unprivileged()
        os.chmod(self.dir, 0o777)
        write(self.path("in.txt"), BASE_INPUT)
        os.chmod(self.path("in.txt"), 0o644)
        os.mkdir(self.path("ro"))
        write(self.path("ro", "kept.txt"), b"old content\n")
        os.chmod(self.path("ro", "kept.txt"), 0o666)
        os.chmod(self.path("ro"), 0o555)
        write(self.path("readonly.txt"), b"old read-only content\n")
        os.chmod(self.path("readonly.txt"), 0o444)
        cases = [
            ("new file in a read-only folder", "ro/new.txt", None),
            ("writable file in a read-only folder", "ro/kept.txt", b"old content\n"),
            ("read-only file", "readonly.txt", b"old read-only content\n"),
        ]
        for label, out, old in cases:
            with self.subTest(label):
                p = self.run_natjoin(["in.txt", out], **kw)
                self.assertOutputRefused(p, out)
                if old is None:
                    self.assertFalse(os.path.lexists(self.path(out)))
                else:
                    self.assertEqual(read(self.path(out)), old)
                self.assertFolderHolds(["kept.txt"], self.path("ro"))
                self.assertFolderHolds(["in.txt", "ro", "readonly.txt"])

    def test_interrupt_while_the_output_is_written(self):
        """A run ended by a signal while its new output file is being written
        (here: blocked on a console pipe that nobody reads, between the copy
        and the result block) leaves the old output file and nothing else; a
        killed run too, since the new file has no name until it is complete."""
        rows = b"".join(b"%05d,abcdefghij,klmnopqrst\n" % i for i in range(1, 10000))
        inp = (b"JOIN(a,b)\na(k int, x char(10), y char(10))\n" + rows
               + b"b(k int)\n" + b"".join(b"%05d\n" % i for i in range(1, 10000)))
        write(self.path("in.txt"), inp)
        old = b"old output\n" * 10
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGKILL):
            with self.subTest(signal=sig.name):
                write(self.path("out.txt"), old)
                proc = subprocess.Popen([NATJOIN, "in.txt", "out.txt"], cwd=self.dir,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)
                try:
                    seen = b""
                    while BANNER not in seen:
                        chunk = proc.stdout.read1(1 << 16)
                        self.assertTrue(chunk, "the run ended before its final block")
                        seen += chunk
                    # The final table fills the pipe, and the run waits for it.
                    wait_until_stalled(proc)
                    proc.send_signal(sig)
                    self.assertEqual(proc.wait(HANG_SECONDS), -sig)
                finally:
                    if proc.poll() is None:
                        proc.kill()
                        proc.wait()
                    proc.stdout.close()
                    proc.stderr.close()
                self.assertEqual(read(self.path("out.txt")), old)
                self.assertFolderHolds(["in.txt", "out.txt"])

    def test_existing_output_survives_a_failed_run(self):
        old = b"the old output\x00\xff\r\nkeeps every byte\n" * 100
        cases = [
            ("input cut off", b"JOIN(a,b)\nr(x int)\n1\n", 2),
            ("join beyond a capacity",
             b"JOIN(a,b)\nr(x int)\n" + b"\n".join(nums(1, 101)) + b"\ns(y int)\n"
             + b"\n".join(nums(1, 101)) + b"\n", 2),
        ]
        for label, text, code in cases:
            with self.subTest(label):
                write(self.path("out.txt"), old)
                os.chmod(self.path("out.txt"), 0o640)
                p = self.run_on(text)
                self.assertRefused(p, code)
                self.assertEqual(read(self.path("out.txt")), old)
                self.assertEqual(stat.S_IMODE(os.stat(self.path("out.txt")).st_mode), 0o640)
                self.assertFolderHolds(["in.txt", "out.txt"])
        with self.subTest("input missing"):
            write(self.path("out.txt"), old)
            os.remove(self.path("in.txt"))
            p = self.run_natjoin(["in.txt", "out.txt"])
            self.assertRefused(p, 1)
            self.assertEqual(read(self.path("out.txt")), old)
        with self.subTest("a temporary file beside it cannot be created"):
            # A name of 250 bytes still fits a folder entry, a longer one
            # beside it does not. The run either replaces the file whole or is
            # refused and leaves it as it was.
            name = "o" * 250
            write(self.path(name), old)
            p = self.run_on(BASE_INPUT, out=name)
            if p.returncode == 0:
                self.assertEqual(read(self.path(name)), BASE_OUTPUT)
            else:
                self.assertOutputRefused(p, name)
                self.assertEqual(read(self.path(name)), old)
            self.assertFolderHolds(["in.txt", "out.txt", name])

    def test_write_that_fails_part_way(self):
        """A file size limit makes every write past 4 KiB fail, as a full disk
        would: exit status 3, and the old output (or none) stays."""
        # Blocks after the second are copied but not loaded.
        inp = BASE_INPUT + b"t(z int)\n" + b"1234567\n" * 8192

        def small_files():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (4096, 4096))

        for old in (None, b"old output\n" * 1000):
            with self.subTest(existing=old is not None):
                if old is not None:
                    write(self.path("out.txt"), old)
                p = self.run_on(inp, preexec_fn=small_files)
                self.assertOutputRefused(p, "out.txt")
                if old is None:
                    self.assertFolderHolds(["in.txt"])
                else:
                    self.assertFolderHolds(["in.txt", "out.txt"])
                    self.assertEqual(read(self.path("out.txt")), old)

    def test_existing_file_replaced_whole(self):
        cases = [
            ("longer file", b"x" * 100000 + b"\n", 0o644),
            ("file with other permission bits", b"old\n", 0o600),
            ("group-writable file", b"old\n", 0o664),
            ("read-only file (replaced only by root)", b"old\n", 0o444),
        ]
        for label, old, mode in cases:
            if mode == 0o444 and os.geteuid() != 0:
                continue
            with self.subTest(label):
                write(self.path("out.txt"), old)
                os.chmod(self.path("out.txt"), mode)
                p = self.run_on(BASE_INPUT)
                self.assertSucceeded(p)
                self.assertEqual(p.stdout, BASE_STDOUT + closing("out.txt"))
                self.assertEqual(read(self.path("out.txt")), BASE_OUTPUT)
                self.assertEqual(stat.S_IMODE(os.stat(self.path("out.txt")).st_mode), mode)
                self.assertFolderHolds(["in.txt", "out.txt"])
        with self.subTest("new file gets the default permission bits"):
            os.remove(self.path("out.txt"))
            p = self.run_on(BASE_INPUT, preexec_fn=lambda: os.umask(0o027))
            self.assertSucceeded(p)
            self.assertEqual(stat.S_IMODE(os.stat(self.path("out.txt")).st_mode), 0o640)

    def test_symbolic_link_output_replaces_its_target(self):
        cases = [  # links (name, target), the output name, the file written
            ([("link.txt", "target.txt")], "link.txt", "target.txt"),
            ([("link.txt", "sub/target.txt")], "link.txt", "sub/target.txt"),
            ([("sub/link.txt", "../target.txt")], "sub/link.txt", "target.txt"),
            ([("link.txt", self.path("sub", "target.txt"))], "link.txt", "sub/target.txt"),
            ([("l1.txt", "l2.txt"), ("l2.txt", "sub/target.txt")], "l1.txt", "sub/target.txt"),
        ]
        for links, out, target in cases:
            for existing in (True, False):
                with self.subTest(output=out, target=target, existing=existing):
                    remove_tree(self.dir)
                    os.makedirs(self.path("sub"))
                    write(self.path("in.txt"), BASE_INPUT)
                    for name, to in links:
                        os.symlink(to, self.path(name))
                    if existing:
                        write(self.path(target), b"old target content, longer than new\n" * 50)
                        os.chmod(self.path(target), 0o600)
                    p = self.run_natjoin(["in.txt", out])
                    self.assertSucceeded(p, out)
                    self.assertEqual(p.stdout, BASE_STDOUT + closing(out))
                    for name, to in links:
                        self.assertTrue(os.path.islink(self.path(name)))
                        self.assertEqual(os.readlink(self.path(name)), to)
                    self.assertFalse(os.path.islink(self.path(target)))
                    self.assertEqual(read(self.path(target)), BASE_OUTPUT)
                    if existing:
                        self.assertEqual(stat.S_IMODE(os.stat(self.path(target)).st_mode), 0o600)
                    entries = {"in.txt", "sub", target} | {n for n, _ in links}
                    self.assertFolderHolds([e for e in entries if "/" not in e])
                    self.assertFolderHolds([e[4:] for e in entries if e.startswith("sub/")],
                                           self.path("sub"))

    def test_output_that_is_the_input(self):
        write(self.path("in.txt"), BASE_INPUT)
        os.symlink("in.txt", self.path("link.txt"))
        os.link(self.path("in.txt"), self.path("hard.txt"))
        os.mkdir(self.path("sub"))
        os.symlink("../link.txt", self.path("sub", "link2.txt"))
        base = os.path.basename(self.dir)
        for out in ["in.txt", "./in.txt", "sub/../in.txt", "../%s/in.txt" % base,
                    self.path("in.txt"), "link.txt", "hard.txt", "sub/link2.txt"]:
            with self.subTest(output=out):
                p = self.run_natjoin(["in.txt", out])
                self.assertOutputRefused(p, out)
                self.assertEqual(read(self.path("in.txt")), BASE_INPUT)
                self.assertTrue(os.path.islink(self.path("link.txt")))
                self.assertEqual(os.stat(self.path("in.txt")).st_nlink, 2)
                self.assertFolderHolds(["in.txt", "link.txt", "hard.txt", "sub"])
        with self.subTest("input named through a link, output the file itself"):
            p = self.run_natjoin(["link.txt", "hard.txt"])
            self.assertOutputRefused(p, "hard.txt")
            self.assertEqual(read(self.path("in.txt")), BASE_INPUT)

    def test_pipe_output_is_written_directly(self):
        fifo = self.path("pipe")
        os.mkfifo(fifo)
        write(self.path("in.txt"), BASE_INPUT)
        got = []

        def reader():
            with open(fifo, "rb") as f:
                got.append(f.read())

        t = threading.Thread(target=reader, daemon=True)
        t.start()
        p = self.run_natjoin(["in.txt", "pipe"])
        t.join(10)
        if t.is_alive():  # the program never opened the pipe: let the reader go
            os.close(os.open(fifo, os.O_WRONLY | os.O_NONBLOCK))
            t.join(10)
        self.assertSucceeded(p, "pipe")
        self.assertEqual(got, [BASE_OUTPUT])
        self.assertTrue(stat.S_ISFIFO(os.lstat(fifo).st_mode))
        self.assertFolderHolds(["in.txt", "pipe"])


class SlowConsole(NatjoinCase):
    """The console report is printed beside the run, not before it goes on: a
    console that takes the report slowly still gets every table whole, in
    order, and a refusal still comes after the report up to it."""

    @staticmethod
    def chain(sizes):
        """Relations r1, r2, ... on one key k; relation j has `sizes[j-1]`
        rows, keys 1 to 1000 over and over, and values of 3 to 30 bytes.
        Returns the input text, the relations' printed rows and the rows of
        each join, as far as a join stays within 9999 rows."""
        text = b"JOIN(" + b",".join(b"r%d" % j for j in range(1, len(sizes) + 1)) + b")\n"
        relations = []
        for j, n in enumerate(sizes, 1):
            rows = [[str(i % 1000 + 1), "%d-%d%s" % (j, i, "x" * (i % 25))] for i in range(n)]
            text += b"r%d(k int, v%d char(30))\n" % (j, j)
            text += b"".join(b",".join(c.encode() for c in r) + b"\n" for r in rows)
            relations.append([["kint", "v%dchar(30)" % j]] + rows)
        joins = []
        left = relations[0]
        for right in relations[1:]:
            rows = [l + r[1:] for l in left[1:] for r in right[1:] if l[0] == r[0]]
            if len(rows) > 9999:
                break
            left = [left[0] + right[0][1:]] + rows
            joins.append(left)
        return text, relations, joins

    def run_slowly(self, text):
        """Runs on `text` with its report read only once the run has gone as
        far as it can without it: the report fills the pipe, and the run goes
        on until it has to wait for the printer."""
        write(self.path("in.txt"), text)
        proc = subprocess.Popen([NATJOIN, "in.txt", "out.txt"], cwd=self.dir,
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)
        with proc:
            wait_until_stalled(proc)
            report = b""
            while chunk := proc.stdout.read1(1 << 14):
                report += chunk
            err = proc.stderr.read()
            proc.wait(HANG_SECONDS)
        return proc.returncode, report, err

    def test_every_table_whole_and_in_order(self):
        text, relations, joins = self.chain([1000] * 6)
        code, report, err = self.run_slowly(text)
        self.assertEqual((code, err), (0, b""))
        expected = echo(["r%d" % j for j in range(1, 7)])
        expected += b"".join(matrix(j, rel) for j, rel in enumerate(relations, 1))
        expected += b"".join(join_block(rows) for rows in joins)
        self.assertEqual(report, expected + final_block(joins[-1]) + closing())
        self.assertTrue(read(self.path("out.txt")).endswith(
            b"".join(b",".join(c.encode() for c in r) + b"\n" for r in joins[-1][1:])))

    def test_a_refused_join_comes_after_the_report_before_it(self):
        # The fifth relation doubles the fourth join's 9999 rows.
        text, relations, joins = self.chain([1000, 1000, 1000, 9999, 2000])
        self.assertEqual(len(joins), 3)
        code, report, err = self.run_slowly(text)
        self.assertEqual(code, 2, err)
        self.assertEqual(err.count(b"\n"), 1, err)
        self.assertIn(b"tul sok egyezo sorpar", err)
        expected = echo(["r%d" % j for j in range(1, 6)])
        expected += b"".join(matrix(j, rel) for j, rel in enumerate(relations, 1))
        expected += b"".join(join_block(rows) for rows in joins)
        self.assertEqual(report, expected)
        self.assertFolderHolds(["in.txt"])


class Bytes(NatjoinCase):
    """Bytes are bytes: NUL, 128 to 255 and carriage returns are values like
    any other; large values are joined and written back exactly; a row beyond
    the value limit is refused without using memory out of proportion."""

    def test_nul_bytes(self):
        inp = (b"JOIN(r\x00,s)\nr(k int, v char(3))\n\x00,a\x00b\n1,c\n"
               b"s(k int, w int)\n\x00,5\n2,6\n")
        p = self.run_on(inp)
        self.assertSucceeded(p)
        final = [[b"kint", b"vchar(3)", b"wint"], [b"\x00", b"a\x00b", b"5"]]
        self.assertEqual(p.stdout, echo([b"r\x00", b"s"])
                         + matrix(1, [[b"kint", b"vchar(3)"], [b"\x00", b"a\x00b"], [b"1", b"c"]])
                         + matrix(2, [[b"kint", b"wint"], [b"\x00", b"5"], [b"2", b"6"]])
                         + join_block(final) + final_block(final) + closing("out.txt"))
        self.assertEqual(read(self.path("out.txt")), inp + b"\n" + result_block(
            [b"k int", b"v char(3)", b"w int"], final[1:]))

    def test_bytes_128_to_255(self):
        high = bytes(range(128, 256))  # 0x85 and 0xa0 are not white space here
        inp = (b"JOIN(\xe1r,s\xff)\nr(k int, z int)\n1," + high + b"\n2,\xa0\n"
               b"s(k int, \xe9 int)\n1,\xff\xfe\n" + high + b",3\n")
        p = self.run_on(inp)
        self.assertSucceeded(p)
        # kint is common; zint orders before \xe9int, which orders after every
        # plain letter.
        final = [[b"kint", b"zint", b"\xe9int"], [b"1", high, b"\xff\xfe"]]
        self.assertEqual(p.stdout, echo([b"\xe1r", b"s\xff"])
                         + matrix(1, [[b"kint", b"zint"], [b"1", high], [b"2", b"\xa0"]])
                         + matrix(2, [[b"kint", b"\xe9int"], [b"1", b"\xff\xfe"], [high, b"3"]])
                         + join_block(final) + final_block(final) + closing("out.txt"))
        self.assertEqual(read(self.path("out.txt")), inp + b"\n" + result_block(
            [b"k int", b"z int", b"\xe9 int"], final[1:]))

    def test_carriage_returns(self):
        # A carriage return is white space: the same tables as the base input,
        # and the copy keeps every byte of the input.
        cases = [
            BASE_INPUT.replace(b"\n", b"\r\n"),
            BASE_INPUT.replace(b"\n", b"\r"),
            b"JOIN(r,\rs)\rr(a\rint,\r\nb char(2))\r1,x\r\n2,y\rs(a int,\r\r\nc int)\r\n1,7\r1,8",
        ]
        for inp in cases:
            with self.case(text=inp):
                p = self.run_on(inp)
                self.assertSucceeded(p)
                self.assertEqual(p.stdout, BASE_STDOUT + closing("out.txt"))
                self.assertEqual(read(self.path("out.txt")),
                                 inp + BASE_OUTPUT[len(BASE_INPUT):])

    def test_value_of_several_megabytes(self):
        big = b"0123456789abcdefghijklmnopqrstuvwxyz" * 150000  # 5.4 MB
        near = big[:-1] + b"Z"
        inp = (b"JOIN(r,s)\nr(k int, v char(9))\n1," + big + b"\n2,small\n"
               b"s(v char(9), w int)\n" + near + b",8\n" + big + b",7\n")
        p = self.run_on(inp)
        self.assertSucceeded(p)
        # Joined on vchar(9); kint orders first, the common vchar(9), then wint.
        final = [[b"kint", b"vchar(9)", b"wint"], [b"1", big, b"7"]]
        self.assertEqual(p.stdout, echo([b"r", b"s"])
                         + matrix(1, [[b"kint", b"vchar(9)"], [b"1", big], [b"2", b"small"]])
                         + matrix(2, [[b"vchar(9)", b"wint"], [near, b"8"], [big, b"7"]])
                         + join_block(final) + final_block(final) + closing("out.txt"))
        self.assertEqual(read(self.path("out.txt")), inp + b"\n" + result_block(
            [b"k int", b"v char(9)", b"w int"], final[1:]))

    def test_a_million_commas(self):
        p = self.run_on(b"JOIN(r)\nr(x int)\n" + b"," * 1000000 + b"\n")
        self.assertRefused(p, 2, names=["in.txt"], line=3)
        self.assertEqual(p.stdout, echo([b"r"]))
        self.assertFolderHolds(["in.txt"])

    def peak_kib(self, args):
        """Peak resident memory of one run, in KiB: through /usr/bin/time when
        it is there, else from a fresh Python process that only runs it (its
        own size before the program starts then counts too, the same for
        every run)."""
        if os.access("/usr/bin/time", os.X_OK):
            report = self.path("peak.txt")
            subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report, NATJOIN] + args,
                           cwd=self.dir, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=120)
            peak = int(read(report).split()[-1])
            os.remove(report)
            return peak
        probe = ("import resource, subprocess, sys\n"
                 "subprocess.run(sys.argv[1:], stdin=subprocess.DEVNULL,"
                 " stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)\n"
                 "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n")
        p = subprocess.run([sys.executable, "-c", probe, NATJOIN] + args, cwd=self.dir,
                           stdout=subprocess.PIPE, check=True, timeout=120)
        return int(p.stdout)

    def test_memory_stays_proportional_to_the_input(self):
        write(self.path("small.txt"), BASE_INPUT)
        base = self.peak_kib(["small.txt", "small.out.txt"])
        big = b"v" * (16 << 20)
        cases = [
            ("a value of 16 MB", b"JOIN(r,s)\nr(k int, v char(9))\n1," + big
             + b"\ns(k int)\n1\n"),
            ("a million commas", b"JOIN(r)\nr(x int)\n" + b"," * 1000000 + b"\n"),
            ("9999 rows of 50 values", b"JOIN(r)\nr(" + b",".join(
                b"c%d int" % i for i in range(50)) + b")\n"
             + (b",".join([b"12345"] * 50) + b"\n") * 9999),
        ]
        for label, text in cases:
            with self.subTest(label):
                write(self.path("in.txt"), text)
                peak = self.peak_kib(["in.txt", "out.txt"])
                # Generous: three times the input (the text read, the tables'
                # cells, buffers) and 32 MiB for a sanitizer's own, far below
                # what a full grid of cells per table would take.
                bound = base + 3 * len(text) // 1024 + 32 * 1024
                self.assertLess(peak, bound, "peak %d KiB, small run %d KiB" % (peak, base))


if __name__ == "__main__":
    if not os.access(NATJOIN, os.X_OK):
        sys.exit("reliability_test.py: set NATJOIN to the built program (%s)" % NATJOIN)
    unittest.main()
