#!/usr/bin/env python3
"""End-to-end tests of the misconceptions that `natjoin --check` names. For
each, a plain model of the mistaken join (below, independent of natjoin's
own) writes the answer that a learner holding it would write, for a few
inputs; natjoin must name that misconception, and name none for the right
answer or for an unrelated wrong one.

Run: NATJOIN=build/natjoin python3 tests/misconception_test.py
"""
import itertools
import unittest

from natjoin_futas import NatjoinCase


def parse(text):
    """The relations of a small, plainly written input: [(attrs, rows)], each
    attribute (name, type) and each row a tuple of values."""
    lines = text.strip().split("\n")
    rels = []
    for line in lines[1:]:
        if "(" in line:
            inner = line[line.index("(") + 1:line.rindex(")")]
            rels.append(([tuple(a.split()) for a in inner.split(", ")], []))
        else:
            rels[-1][1].append(tuple(line.split(",")))
    return rels


class Rule:
    """How a join pairs attributes and compares values; the plain natural
    join by default."""

    def __init__(self, pairs=None, equal=None, mode="all", fill="", both=False, previous=False, one=None):
        self.pairs = pairs or (lambda a, b: a == b)
        self.equal = equal or (lambda x, y, typ: x == y)
        self.mode = mode  # all, first, left, full
        self.fill = fill
        self.both = both  # keep both copies of the common attributes
        self.previous = previous  # relation j joins on what relation j-1 has
        self.one = one  # join on the first common pair alone


def join(left, right, rule, prev_attrs=None):
    lattrs, lrows = left
    rattrs, rrows = right
    pairs = [(i, k) for i, a in enumerate(lattrs) for k, b in enumerate(rattrs) if rule.pairs(a, b)]
    if rule.previous and prev_attrs is not None:
        pairs = [(i, k) for i, k in pairs if lattrs[i] in prev_attrs]
    if rule.one is not None:
        pairs = pairs[:1]
    kept = [k for k in range(len(rattrs)) if rule.both or all(k != p[1] for p in pairs)]
    attrs = list(lattrs) + [rattrs[k] for k in kept]
    rows = []
    matched = set()
    for lr in lrows:
        partners = [rr for rr in rrows
                    if all(rule.equal(lr[i], rr[k], lattrs[i][1]) for i, k in pairs)]
        if rule.mode == "first":
            partners = partners[:1]
        for rr in partners:
            matched.add(id(rr))
            rows.append(tuple(lr) + tuple(rr[k] for k in kept))
        if not partners and rule.mode in ("left", "full"):
            rows.append(tuple(lr) + tuple(rule.fill for _ in kept))
    if rule.mode == "full":
        for rr in rrows:
            if id(rr) not in matched:
                row = [rule.fill] * len(lattrs)
                for i, k in pairs:
                    row[i] = rr[k]
                rows.append(tuple(row) + tuple(rr[k] for k in kept))
    return attrs, rows


def chain(rels, rule):
    result = rels[0]
    for j in range(1, len(rels)):
        result = join(result, rels[j], rule, prev_attrs=rels[j - 1][0])
    return result


def answer(table):
    attrs, rows = table
    return ("result(" + ", ".join(" ".join(a) for a in attrs) + ")\n" +
            "".join(",".join(r) + "\n" for r in rows)).encode()


def as_int(x):
    try:
        return int(x)
    except ValueError:
        return None


RIGHT = Rule()
MODELS = {
    "names_only": lambda rels: chain(rels, Rule(pairs=lambda a, b: a[0] == b[0])),
    "name_case_blind": lambda rels: chain(rels, Rule(pairs=lambda a, b: (a[0].lower(), a[1]) == (b[0].lower(), b[1]))),
    "value_case_blind": lambda rels: chain(rels, Rule(equal=lambda x, y, t: x.lower() == y.lower())),
    "numeric_compare": lambda rels: chain(rels, Rule(
        equal=lambda x, y, t: x == y or (t == "int" and as_int(x) is not None and as_int(x) == as_int(y)))),
    "set_semantics": lambda rels: (lambda t: (t[0], sorted(set(t[1]))))(chain(rels, RIGHT)),
    "kept_twice": lambda rels: chain(rels, Rule(both=True)),
    "cross_product": lambda rels: chain(rels, Rule(pairs=lambda a, b: False)),
    "outer_left": lambda rels: chain(rels, Rule(mode="left")),
    "outer_full": lambda rels: chain(rels, Rule(mode="full", fill="NULL")),
    "first_two_only": lambda rels: chain(rels[:2], RIGHT),
    "pairwise_chain": lambda rels: chain(rels, Rule(previous=True)),
    "one_common_only": lambda rels: chain(rels, Rule(one=True)),
    "first_partner_only": lambda rels: chain(rels, Rule(mode="first")),
    "empty_as_null": lambda rels: chain(rels, Rule(equal=lambda x, y, t: x == y and x != "")),
    "no_common_empty": lambda rels: (chain(rels, RIGHT)[0], []),
}

# Inputs that give each misconception room, several to a misconception.
EMP_DEP = """JOIN(emp,dep)
emp(dept int, id int, name char(10))
10,1,Anna
20,2,Bela
10,3,Cili
dep(dept int, title char(10))
10,North
20,South
10,East
30,West
"""
INPUTS = {
    "names_only": ["JOIN(a,b)\na(k int, x char(3))\n1,p\n2,q\nb(k char(3), y int)\n1,7\n3,8\n",
                   "JOIN(a,b)\na(code char(2), n int)\nA1,1\nB2,2\nb(code char(3), m int)\nA1,5\nC3,6\n"],
    "name_case_blind": ["JOIN(a,b)\na(Key int, x char(3))\n1,p\n2,q\nb(key int, y int)\n1,7\n3,8\n"],
    "value_case_blind": ["JOIN(a,b)\na(code char(3), x int)\nab,1\nCD,2\nb(code char(3), y int)\nAB,7\ncd,8\nab,9\n"],
    "numeric_compare": ["JOIN(a,b)\na(k int, x char(3))\n07,p\n2,q\nb(k int, y int)\n7,5\n02,6\n"],
    "set_semantics": ["JOIN(a,b)\na(k int, x char(3))\n1,p\n1,p\nb(k int, y int)\n1,5\n"],
    "kept_twice": [EMP_DEP],
    "cross_product": [EMP_DEP, "JOIN(a,b)\na(k int)\n1\n2\nb(k int, y int)\n1,5\n"],
    "outer_left": [EMP_DEP.replace("20,2,Bela", "40,2,Bela")],
    "outer_full": [EMP_DEP],
    "first_two_only": ["JOIN(a,b,c)\na(k int, x char(3))\n1,p\n2,q\nb(k int, m int)\n1,5\n2,6\nc(m int, z char(3))\n5,u\n"],
    "pairwise_chain": ["JOIN(a,b,c)\na(k int, x char(3))\n1,p\n2,q\nb(m int, x char(3))\n5,p\n6,q\n"
                       "c(k int, m int)\n1,5\n2,5\n"],
    "one_common_only": ["JOIN(a,b)\na(k int, m int, x char(3))\n1,1,p\n1,2,q\nb(k int, m int, y char(3))\n1,1,u\n1,3,v\n"],
    "first_partner_only": [EMP_DEP],
    "empty_as_null": ["JOIN(a,b)\na(k char(3), x int)\n,1\nx,2\nb(k char(3), y int)\n,5\nx,6\n"],
    "no_common_empty": ["JOIN(a,b)\na(k int)\n1\n2\nb(m int)\n5\n"],
}


class Misconceptions(NatjoinCase):

    def check(self, text, answer_bytes):
        self.put("in.txt", text)
        self.put("answer.txt", answer_bytes)
        proc = self.run_natjoin("--check", "--lang", "en", "--hints", "kinds", "in.txt", "answer.txt")
        return proc.stdout.decode("utf-8")

    def named(self, out, line_start="  misconception ("):
        return sorted(line.split("(")[1].split(")")[0] for line in out.split("\n")
                      if line.startswith(line_start))

    def probable(self, out):
        return self.named(out, "  probable misconception (")

    def test_each_misconception_is_named_for_its_answer(self):
        for key, texts in INPUTS.items():
            for text in texts:
                with self.subTest(key=key, input=text):
                    rels = parse(text)
                    wrong = MODELS[key](rels)
                    right = chain(rels, RIGHT)
                    self.assertNotEqual(sorted(wrong[1]), sorted(right[1]) if wrong[0] == right[0] else None,
                                        "the input gives the misconception room")
                    out = self.check(text, answer(wrong))
                    self.assertIn(key, self.named(out), out)
                    # The right answer names none; nor does an unrelated wrong one.
                    out = self.check(text, answer(right))
                    self.assertEqual(self.named(out) + self.probable(out), [])
                    made_up = (right[0], [tuple("zz" for _ in right[0])] * max(len(right[1]), 1))
                    out = self.check(text, answer(made_up))
                    self.assertEqual(self.named(out) + self.probable(out), [], text)

    def test_an_answer_with_another_fault_too_names_it_as_probable(self):
        # The misconception's answer with a made-up row besides: no join
        # gives it, but its findings have the misconception's shape.
        cases = [
            ("set_semantics", INPUTS["set_semantics"][0]),
            ("kept_twice", EMP_DEP),
            ("numeric_compare", INPUTS["numeric_compare"][0]),
            ("value_case_blind", INPUTS["value_case_blind"][0]),
            ("outer_left", EMP_DEP.replace("20,2,Bela", "40,2,Bela")),
        ]
        for key, text in cases:
            with self.subTest(key=key):
                attrs, rows = MODELS["outer_full" if key == "outer_left" else key](parse(text))
                out = self.check(text, answer((attrs, rows + [tuple("zz" for _ in attrs)])))
                self.assertEqual(self.named(out), [], out)
                self.assertIn(key, self.probable(out), out)

    def test_an_attribute_kept_once_that_natjoin_keeps_twice(self):
        # Headers not in ascending order of name: natjoin keeps x twice;
        # the plain model, as the learner, keeps it once.
        text = "JOIN(a,b)\na(y int, x int)\n1,2\n3,4\nb(x int, z int)\n2,5\n4,6\n"
        rels = parse(text)
        out = self.check(text, answer(chain(rels, RIGHT)))
        self.assertEqual(self.named(out), ["kept_once"], out)
        self.put("in.txt", text)
        self.run_natjoin("in.txt", "out.txt")
        block = open(self.path("out.txt"), "rb").read()[len(text) + 2:]
        self.assertEqual(self.named(self.check(text, block)), [])

    def test_the_gradebook_holds_the_keys(self):
        text = INPUTS["first_partner_only"][0]
        self.put("in.txt", text)
        rels = parse(text)
        self.put("a.txt", answer(MODELS["first_partner_only"](rels)))
        self.put("b.txt", answer(chain(rels, RIGHT)))
        proc = self.run_natjoin("--check", "--lang", "en", "--summary", "g.csv", "in.txt", "a.txt", "b.txt")
        csv_text = open(self.path("g.csv"), encoding="utf-8-sig").read().splitlines()
        self.assertEqual(csv_text[0].split(",")[-1], "misconception")
        self.assertTrue(csv_text[1].endswith(",first_partner_only"), csv_text[1])
        self.assertTrue(csv_text[2].endswith(","), csv_text[2])
        self.assertIn(b"misconception: first_partner_only", proc.stdout)


if __name__ == "__main__":
    unittest.main()
