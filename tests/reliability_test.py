#!/usr/bin/env python3
"""Reliability tests of natjoin: capacities, cut-off input, output faults, odd bytes.

Runs the built program (its path in the environment variable NATJOIN) on inputs
made in temporary folders. Every expected byte is derived from the program's
rules: a refused run ends with its exit status (1 input not readable, 2 input
beyond a capacity or cut off, 3 output not writable), one line on standard
error starting with "natjoin: ", standard output holding only what was printed
before the problem was found, and no output file created or changed.
"""

import os
import resource
import signal
import stat
import subprocess
import sys
import threading
import unittest

import natjoin_futas
from natjoin_futas import (HANG_SECONDS, NATJOIN, closing, console, echo, final_block,
                           join_block, read, result_block, wait_until_stalled, write)

DATA = natjoin_futas.DATA / "reliability"
NOBODY = 65534


def as_nobody():
    os.setgroups([])
    os.setgid(NOBODY)
    os.setuid(NOBODY)


BASE_INPUT = read(DATA / "base_input.txt")
BASE_OUTPUT = read(DATA / "base_output.txt")
# The console of the base run up to and including the final block.
BASE_STDOUT = read(DATA / "base_stdout.txt")


def nums(a, b):
    return [str(i).encode() for i in range(a, b)]


class NatjoinCase(natjoin_futas.NatjoinCase):
    """The harness's case, and runs as another user."""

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


class Capacities(NatjoinCase):
    """Each capacity exactly at its limit succeeds; one step past it the run is
    refused with exit status 2 and no output file."""

    def assertRefusedInput(self, p, line=None):
        self.assert_refused(p, 2, names=["in.txt"], line=line)
        self.assert_folder_holds(["in.txt"])

    def test_names_on_the_join_line(self):
        def text(count, trailing_comma=False):
            names = b",".join(b"r%d" % i for i in range(1, count + 1))
            body = b"".join(b"r%d(a%d int)\n%d\n" % (i, i, i) for i in range(1, count + 1))
            return b"JOIN(" + names + (b"," if trailing_comma else b"") + b")\n" + body

        for trailing in (False, True):
            with self.case(names=9, trailing_comma=trailing):
                inp = text(9, trailing)
                p = self.run_on(inp)
                self.assert_succeeded(p)
                # No common attribute anywhere: every join is a cross product of
                # one row, the columns a1int to a9int in ascending order.
                final = [[b"a%dint" % i for i in range(1, 10)], nums(1, 10)]
                self.assertEqual(p.stdout, console(
                    [b"r%d" % i for i in range(1, 10)],
                    [[[b"a%dint" % j], [b"%d" % j]] for j in range(1, 10)],
                    [[[b"a%dint" % i for i in range(1, j + 1)], nums(1, j + 1)]
                     for j in range(2, 10)]))
                self.assertEqual(read(self.path("out.txt")), inp + b"\n" + result_block(
                    [b"a%d int" % i for i in range(1, 10)], [nums(1, 10)]))
        with self.case(names=9, common_key=True):
            # Every relation shares k with the running result: eight joins on
            # it, each adding one column.
            inp = (b"JOIN(" + b",".join(b"r%d" % j for j in range(1, 10)) + b")\n"
                   + b"".join(b"r%d(k int, v%d int)\n1,a%d\n2,b%d\n" % (j, j, j, j)
                              for j in range(1, 10)))
            p = self.run_on(inp)
            self.assert_succeeded(p)
            def joined(j):
                return [[b"kint"] + [b"v%dint" % i for i in range(1, j + 1)],
                        [b"1"] + [b"a%d" % i for i in range(1, j + 1)],
                        [b"2"] + [b"b%d" % i for i in range(1, j + 1)]]
            final = joined(9)
            self.assertEqual(p.stdout, console(
                [b"r%d" % j for j in range(1, 10)],
                [[[b"kint", b"v%dint" % j], [b"1", b"a%d" % j], [b"2", b"b%d" % j]]
                 for j in range(1, 10)],
                [joined(j) for j in range(2, 10)]))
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
                self.assert_succeeded(p)
                table = [names, row]
                self.assertEqual(p.stdout, console([b"r"], [table], []))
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
                self.assert_succeeded(p)
                table = [names, cells]
                self.assertEqual(p.stdout, console([b"r"], [table], []))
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
            self.assert_succeeded(p)
            table = [[b"xint"]] + [[v] for v in rows]
            self.assertEqual(p.stdout, console([b"r"], [table], []))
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
            self.assertEqual(p.stdout, console([b"s", b"r"], [[[b"yint"], [b"7"]]], [], refused=True))

    def two_relations(self, left_attrs, left_rows, right_attrs, right_rows):
        return (b"JOIN(l,r)\nl(" + b", ".join(left_attrs) + b")\n"
                + b"".join(b",".join(row) + b"\n" for row in left_rows)
                + b"r(" + b", ".join(right_attrs) + b")\n"
                + b"".join(b",".join(row) + b"\n" for row in right_rows))

    def assertJoinRefused(self, p, left, right):
        """Refused in the join: both relations were printed, no join block."""
        self.assertRefusedInput(p)
        self.assertEqual(p.stdout, console([b"l", b"r"], [left, right], [], refused=True))

    def test_common_attribute_pairs(self):
        # A name a times in the left header and b times in the right one makes
        # a*b common pairs; every pair must agree for two rows to match.
        for a, b in ((5, 10), (10, 5), (7, 7)):
            with self.case(pairs=a * b, left=a, right=b):
                left_rows = [[b"1"] * a]
                right_rows = [[b"1"] * b, [b"1"] * (b - 1) + [b"2"], [b"2"] * b]
                inp = self.two_relations([b"x int"] * a, left_rows, [b"x int"] * b, right_rows)
                p = self.run_on(inp)
                self.assert_succeeded(p)
                # Equal names meet a times; the right table's columns stand
                # for them, then the rest of the longer list follows.
                columns = max(a, b)
                final = [[b"xint"] * columns, [b"1"] * columns]
                self.assertEqual(p.stdout, console(
                    [b"l", b"r"], [[[b"xint"] * a] + left_rows, [[b"xint"] * b] + right_rows],
                    [final]))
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
                self.assert_succeeded(p)
                row = [b"v" + m[:-3] for m in merged]
                final = [merged, row]
                self.assertEqual(p.stdout, console([b"l", b"r"], [left, right], [final]))
                self.assertEqual(read(self.path("out.txt")), inp + b"\n" + result_block(
                    [m[:-3] + b" int" for m in merged], [row]))

    def test_matching_pairs(self):
        # The cross product of 99 and 101 rows is 9999 pairs; of 100 and 100,
        # 10000. With a common attribute only the rows with key 1 pair up.
        with self.case(pairs=9999, common=False):
            inp = self.two_relations([b"a int"], [[v] for v in nums(1, 100)],
                                     [b"b int"], [[v] for v in nums(1, 102)])
            p = self.run_on(inp)
            self.assert_succeeded(p)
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
            self.assert_succeeded(p)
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
        r1 = [[b"xint"], [b"1"]]
        r2 = [[b"yint"], [b"2"]]

        def shown(names, relations):
            return console(names, relations, [], refused=True)

        cases = [
            # what, the input, the line named, what stdout shows
            ("empty file", b"", 1, b""),
            ("only white space", b" \t\r\n\n\v\f  \n", 1, b""),
            ("fewer than six characters", b"JOIN(", 1, b""),
            ("inside the first name", b"JOIN(ab", 1, b""),
            ("after a comma", b"JOIN(a,", 1, b""),
            ("inside a later name", b"JOIN(a,b\n", 1, b""),
            ("right after the join line", b"JOIN(a)\n", 1, shown([b"a"], [])),
            ("before the first header's parenthesis", b"JOIN(a)\nr\n", 2, shown([b"a"], [])),
            ("inside the first header", b"JOIN(a)\nr(x int, y char(5)", 2, shown([b"a"], [])),
            ("inside a type of the first header", b"JOIN(a)\nr(y char(5\n", 2,
             shown([b"a"], [])),
            ("inside the second header", b"JOIN(a,b)\nr(x int)\n1\ns(y int\n", 4,
             shown([b"a", b"b"], [r1])),
            ("inside a type of the second header", b"JOIN(a,b)\nr(x int)\n1\ns(y char(5)", 4,
             shown([b"a", b"b"], [r1])),
            ("second block missing", b"JOIN(a,b)\nr(x int)\n1\n", 3, shown([b"a", b"b"], [r1])),
            ("third block missing", b"JOIN(a,b,c)\nr(x int)\n1\ns(y int)\n2\n\n", 5,
             shown([b"a", b"b", b"c"], [r1, r2])),
            ("inside the third header", b"JOIN(a,b,c)\nr(x int)\n1\ns(y int)\n2\nt(", 6,
             shown([b"a", b"b", b"c"], [r1, r2])),
        ]
        for label, text, line, stdout in cases:
            with self.subTest(label):
                write(self.path("out.txt"), b"old output\n")
                p = self.run_on(text)
                self.assert_refused(p, 2, names=["in.txt"], line=line)
                self.assertEqual(p.stdout, stdout)
                self.assertEqual(read(self.path("out.txt")), b"old output\n")
                self.assert_folder_holds(["in.txt", "out.txt"])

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
                self.assert_succeeded(p)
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
                p = self.run_natjoin(name, "out.txt")
                self.assert_refused(p, 1, names=[name])
                self.assertEqual(p.stdout, b"")
                self.assert_folder_holds(["folder"])

    def test_file_without_read_permission(self):
        kw = self.unprivileged()
        write(self.path("in.txt"), BASE_INPUT)
        os.chmod(self.path("in.txt"), 0)
        p = self.run_natjoin("in.txt", "out.txt", **kw)
        self.assert_refused(p, 1, names=["in.txt"])
        self.assertEqual(p.stdout, b"")
        self.assert_folder_holds(["in.txt"])


class OutputFaults(NatjoinCase):
    """An output file that cannot be created, written or closed: exit status 3,
    one line naming it, no closing line; an existing output file is never lost,
    and the input file is never the output."""

    def assertOutputRefused(self, p, out):
        self.assert_refused(p, 3, names=[out])
        # What was printed before the problem is kept: at least the join block.
        self.assertTrue(BASE_STDOUT.startswith(p.stdout), p.stdout)
        self.assertIn(natjoin_futas.JOIN_TITLE + b"\n", p.stdout)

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
                p = self.run_natjoin("in.txt", out)
                self.assertOutputRefused(p, out)
                self.assert_folder_holds(["in.txt", "folder"])
                self.assertEqual(os.listdir(self.path("folder")), [])
                self.assertEqual(read(self.path("in.txt")), BASE_INPUT)

    def test_full_disk(self):
        if not os.path.exists("/dev/full"):
            self.skipTest("no /dev/full")
        write(self.path("in.txt"), BASE_INPUT)
        p = self.run_natjoin("in.txt", "/dev/full")
        self.assertOutputRefused(p, "/dev/full")
        self.assert_folder_holds(["in.txt"])

    def test_console_that_cannot_be_written(self):
        """The report going to a full disk is refused too, after the output
        file is complete."""
        if not os.path.exists("/dev/full"):
            self.skipTest("no /dev/full")
        write(self.path("in.txt"), BASE_INPUT)
        with open("/dev/full", "wb") as full:
            p = self.run_natjoin("in.txt", "out.txt", stdout=full)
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
                p = self.run_natjoin("in.txt", out, **kw)
                self.assertOutputRefused(p, out)
                if old is None:
                    self.assertFalse(os.path.lexists(self.path(out)))
                else:
                    self.assertEqual(read(self.path(out)), old)
                self.assert_folder_holds(["kept.txt"], self.path("ro"))
                self.assert_folder_holds(["in.txt", "ro", "readonly.txt"])

    def test_interrupt_while_the_output_is_written(self):
        """A run ended by a signal while its new output file is being written
        (here: blocked on a console pipe that nobody reads, between the copy
        and the result block) leaves the old output file and nothing else; a
        killed run too, since the new file has no name until it is complete."""
        old = b"old output\n" * 10
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGKILL):
            with self.subTest(signal=sig.name):
                write(self.path("out.txt"), old)
                proc = self.start_held_at_the_final_table()
                # The final table fills the pipe, and the run waits for it.
                wait_until_stalled(proc)
                proc.send_signal(sig)
                self.assertEqual(proc.wait(HANG_SECONDS), -sig)
                self.assertEqual(read(self.path("out.txt")), old)
                self.assert_folder_holds(["in.txt", "out.txt"])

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
                self.assert_refused(p, code)
                self.assertEqual(read(self.path("out.txt")), old)
                self.assertEqual(stat.S_IMODE(os.stat(self.path("out.txt")).st_mode), 0o640)
                self.assert_folder_holds(["in.txt", "out.txt"])
        with self.subTest("input missing"):
            write(self.path("out.txt"), old)
            os.remove(self.path("in.txt"))
            p = self.run_natjoin("in.txt", "out.txt")
            self.assert_refused(p, 1)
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
            self.assert_folder_holds(["in.txt", "out.txt", name])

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
                    self.assert_folder_holds(["in.txt"])
                else:
                    self.assert_folder_holds(["in.txt", "out.txt"])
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
                self.assert_succeeded(p)
                self.assertEqual(p.stdout, BASE_STDOUT + closing("out.txt"))
                self.assertEqual(read(self.path("out.txt")), BASE_OUTPUT)
                self.assertEqual(stat.S_IMODE(os.stat(self.path("out.txt")).st_mode), mode)
                self.assert_folder_holds(["in.txt", "out.txt"])
        with self.subTest("new file gets the default permission bits"):
            os.remove(self.path("out.txt"))
            p = self.run_on(BASE_INPUT, preexec_fn=lambda: os.umask(0o027))
            self.assert_succeeded(p)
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
                    natjoin_futas.remove_tree(self.dir)
                    os.makedirs(self.path("sub"))
                    write(self.path("in.txt"), BASE_INPUT)
                    for name, to in links:
                        os.symlink(to, self.path(name))
                    if existing:
                        write(self.path(target), b"old target content, longer than new\n" * 50)
                        os.chmod(self.path(target), 0o600)
                    p = self.run_natjoin("in.txt", out)
                    self.assert_succeeded(p, out)
                    self.assertEqual(p.stdout, BASE_STDOUT + closing(out))
                    for name, to in links:
                        self.assertTrue(os.path.islink(self.path(name)))
                        self.assertEqual(os.readlink(self.path(name)), to)
                    self.assertFalse(os.path.islink(self.path(target)))
                    self.assertEqual(read(self.path(target)), BASE_OUTPUT)
                    if existing:
                        self.assertEqual(stat.S_IMODE(os.stat(self.path(target)).st_mode), 0o600)
                    entries = {"in.txt", "sub", target} | {n for n, _ in links}
                    self.assert_folder_holds([e for e in entries if "/" not in e])
                    self.assert_folder_holds([e[4:] for e in entries if e.startswith("sub/")],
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
                p = self.run_natjoin("in.txt", out)
                self.assertOutputRefused(p, out)
                self.assertEqual(read(self.path("in.txt")), BASE_INPUT)
                self.assertTrue(os.path.islink(self.path("link.txt")))
                self.assertEqual(os.stat(self.path("in.txt")).st_nlink, 2)
                self.assert_folder_holds(["in.txt", "link.txt", "hard.txt", "sub"])
        with self.subTest("input named through a link, output the file itself"):
            p = self.run_natjoin("link.txt", "hard.txt")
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
        p = self.run_natjoin("in.txt", "pipe")
        # The reader ends with the run, which closed the pipe.
        t.join(HANG_SECONDS)
        if t.is_alive():  # the program never opened the pipe: let the reader go
            os.close(os.open(fifo, os.O_WRONLY | os.O_NONBLOCK))
            t.join(HANG_SECONDS)
        self.assert_succeeded(p, "pipe")
        self.assertEqual(got, [BASE_OUTPUT])
        self.assertTrue(stat.S_ISFIFO(os.lstat(fifo).st_mode))
        self.assert_folder_holds(["in.txt", "pipe"])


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
        proc = self.start_natjoin("in.txt", "out.txt")
        wait_until_stalled(proc)
        report = b""
        while chunk := proc.stdout.read1(1 << 14):
            report += chunk
        err = proc.stderr.read()
        return proc.wait(HANG_SECONDS), report, err

    def test_every_table_whole_and_in_order(self):
        text, relations, joins = self.chain([1000] * 6)
        code, report, err = self.run_slowly(text)
        self.assertEqual((code, err), (0, b""))
        self.assertEqual(report, console(["r%d" % j for j in range(1, 7)], relations, joins))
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
        expected = console(["r%d" % j for j in range(1, 6)], relations, joins, refused=True)
        self.assertEqual(report, expected)
        self.assert_folder_holds(["in.txt"])


class Bytes(NatjoinCase):
    """Bytes are bytes: NUL, 128 to 255 and carriage returns are values like
    any other; large values are joined and written back exactly; a row beyond
    the value limit is refused without using memory out of proportion."""

    def test_values_joined_and_written_back_as_bytes(self):
        high = bytes(range(128, 256))  # 0x85 and 0xa0 are not white space here
        big = b"0123456789abcdefghijklmnopqrstuvwxyz" * 150000  # 5.4 MB
        near = big[:-1] + b"Z"
        cases = [
            # what, input, names, relations, the join, the result's names as written
            ("NUL bytes",
             b"JOIN(r\x00,s)\nr(k int, v char(3))\n\x00,a\x00b\n1,c\n"
             b"s(k int, w int)\n\x00,5\n2,6\n",
             [b"r\x00", b"s"],
             [[[b"kint", b"vchar(3)"], [b"\x00", b"a\x00b"], [b"1", b"c"]],
              [[b"kint", b"wint"], [b"\x00", b"5"], [b"2", b"6"]]],
             [[b"kint", b"vchar(3)", b"wint"], [b"\x00", b"a\x00b", b"5"]],
             [b"k int", b"v char(3)", b"w int"]),
            # kint is common; zint orders before \xe9int, which orders after
            # every plain letter.
            ("bytes 128 to 255",
             b"JOIN(\xe1r,s\xff)\nr(k int, z int)\n1," + high + b"\n2,\xa0\n"
             b"s(k int, \xe9 int)\n1,\xff\xfe\n" + high + b",3\n",
             [b"\xe1r", b"s\xff"],
             [[[b"kint", b"zint"], [b"1", high], [b"2", b"\xa0"]],
              [[b"kint", b"\xe9int"], [b"1", b"\xff\xfe"], [high, b"3"]]],
             [[b"kint", b"zint", b"\xe9int"], [b"1", high, b"\xff\xfe"]],
             [b"k int", b"z int", b"\xe9 int"]),
            # Joined on vchar(9); kint orders first, the common vchar(9), then wint.
            ("a value of several megabytes",
             b"JOIN(r,s)\nr(k int, v char(9))\n1," + big + b"\n2,small\n"
             b"s(v char(9), w int)\n" + near + b",8\n" + big + b",7\n",
             [b"r", b"s"],
             [[[b"kint", b"vchar(9)"], [b"1", big], [b"2", b"small"]],
              [[b"vchar(9)", b"wint"], [near, b"8"], [big, b"7"]]],
             [[b"kint", b"vchar(9)", b"wint"], [b"1", big, b"7"]],
             [b"k int", b"v char(9)", b"w int"]),
        ]
        for label, inp, names, relations, final, written in cases:
            with self.case(label):
                p = self.run_on(inp)
                self.assert_succeeded(p)
                self.assertEqual(p.stdout, console(names, relations, [final]))
                self.assertEqual(read(self.path("out.txt")),
                                 inp + b"\n" + result_block(written, final[1:]))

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
                self.assert_succeeded(p)
                self.assertEqual(p.stdout, BASE_STDOUT + closing("out.txt"))
                self.assertEqual(read(self.path("out.txt")),
                                 inp + BASE_OUTPUT[len(BASE_INPUT):])

    def test_a_million_commas(self):
        p = self.run_on(b"JOIN(r)\nr(x int)\n" + b"," * 1000000 + b"\n")
        self.assert_refused(p, 2, names=["in.txt"], line=3)
        self.assertEqual(p.stdout, echo([b"r"]))
        self.assert_folder_holds(["in.txt"])

    def peak_kib(self, args):
        """Peak resident memory of one run, in KiB: through /usr/bin/time when
        it is there, else from a fresh Python process that only runs it (its
        own size before the program starts then counts too, the same for
        every run)."""
        if os.access("/usr/bin/time", os.X_OK):
            report = self.path("peak.txt")
            subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report, NATJOIN] + args,
                           cwd=self.dir, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=HANG_SECONDS)
            peak = int(read(report).split()[-1])
            os.remove(report)
            return peak
        probe = ("import resource, subprocess, sys\n"
                 "subprocess.run(sys.argv[1:], stdin=subprocess.DEVNULL,"
                 " stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)\n"
                 "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n")
        p = subprocess.run([sys.executable, "-c", probe, NATJOIN] + args, cwd=self.dir,
                           stdout=subprocess.PIPE, check=True, timeout=HANG_SECONDS)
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
