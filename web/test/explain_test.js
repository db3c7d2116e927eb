// The explanations of a join in headless Chromium (page_harness.js): where a
// result row came from, marked in the tables; each join's rows without a
// partner, listed a block at a time, and why, with the near misses (letter
// case, whole numbers) and one name with two types; checked by hand on small
// chains, and against a plain join of this file's own on random chains.
//
// Run: node --test web/test/explain_test.js (the page's build installs
// web/node_modules).
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { languages } from "../words.js";
import { consoleRun, ROOT } from "./harness.js";
import { CHAIN, checkRun, closeBrowser, launchBrowser, openAndRun, openPage, showOrigin } from "./page_harness.js";

before(launchBrowser);
after(closeBrowser);

// What the page says about a run's rows: the origin panel, and per join the
// rows without a partner (each list item's text).
function explained(p) {
  return p.evaluate(() => {
    const $ = (id) => document.getElementById(id);
    const items = (el) => (el ? [...el.querySelectorAll("li")].map((li) => li.textContent) : []);
    const origin = $("origin");
    const lists = [...origin.querySelectorAll("ul")];
    return {
      origin: origin.hidden ? null : {
        heading: origin.querySelector("h4").textContent,
        sources: items(lists[0]),
        results: lists.length > 2 ? items(lists[1]) : [],
        matches: items(origin.querySelector("ul.matches")),
      },
      marked: [...document.querySelectorAll("#steps tr.origin-row")].map(
        (tr) => tr.closest("details").id + ":" + tr.dataset.row),
      markedCells: [...document.querySelectorAll("#steps td.origin-cell")].map(
        (td) => td.closest("details").id + ":" + td.closest("tr").dataset.row + ":" + td.textContent),
      unmatched: [...document.querySelectorAll("#steps details.join")].map((d) => ({
        all: d.querySelector(".all-matched") !== null,
        left: items(d.querySelector("ul.side-left")),
        right: items(d.querySelector("ul.side-right")),
      })),
    };
  });
}

test("where a row came from, which rows found no partner and why: a small chain checked by hand", async () => {
  const p = await openPage();
  await openAndRun(p, CHAIN);
  await checkRun(p, CHAIN, consoleRun(CHAIN));
  await showOrigin(p, 2, 1);
  const e = await explained(p);
  // Final row Paris, FR, 10, 1, Anna, North: emp's Anna, dep's Paris row and
  // loc's Paris row, through row 1 of the first result.
  assert.deepEqual(e.origin, {
    heading: "Row 1 of the result of join 2",
    sources: ["emp (relation 1), row 1, input line 3", "dep (relation 2), row 1, input line 8",
              "loc (relation 3), row 1, input line 12"],
    results: ["row 1 of the result of join 1"],
    matches: ["Join 1 matched them on dept int = 10", "Join 2 matched them on city char(10) = Paris"],
  });
  assert.deepEqual(e.marked.sort(), ["join-1:1", "join-2:1", "relation-1:1", "relation-2:1", "relation-3:1"]);
  assert.deepEqual(e.markedCells.sort(), ["join-1:1:10", "join-1:1:Paris", "join-2:1:10", "join-2:1:Paris",
                                          "relation-1:1:10", "relation-2:1:10", "relation-2:1:Paris",
                                          "relation-3:1:Paris"]);
  // Join 1 (emp, dep on dept int): Cili's 40 and Dora's 010 find no dep row,
  // nor Oslo's 30 an emp row; 010 misses 10 only as bytes.
  const near40 = "row 1 of dep (input line 8): dept int is 40 here, 10 there; row 2 of dep (input line 9): " +
    "dept int is 40 here, 20 there; row 3 of dep (input line 10): dept int is 40 here, 30 there.";
  assert.deepEqual(e.unmatched[0].left, [
    "row 3 of emp (input line 5) Its dept int = 40. Nearest on the other side, agreeing on 0 of 1 common " +
      "attribute: " + near40,
    "row 4 of emp (input line 6) Its dept int = 010. Nearest on the other side, agreeing on 0 of 1 common " +
      "attribute: row 1 of dep (input line 8): dept int is 010 here, 10 there — equal as whole numbers, " +
      "not as bytes; natjoin compares bytes.",
  ]);
  assert.equal(e.unmatched[0].right.length, 1);
  assert.ok(e.unmatched[0].right[0].startsWith("row 3 of dep (input line 10) Its dept int = 30. Nearest on the " +
                                               "other side (4 rows, the first three), agreeing on 0 of 1"), e.unmatched[0].right[0]);
  // Join 2 (the result so far, loc on city char(10)): Rome and rome differ
  // only in letter case; Oslo has no city in the result.
  assert.deepEqual(e.unmatched[1].left, [
    "row 2 of the result so far (input lines 4, 9) Its city char(10) = Rome. Nearest on the other side, " +
      "agreeing on 0 of 1 common attribute: row 2 of loc (input line 13): city char(10) is Rome here, rome " +
      "there — different only in letter case.",
  ]);
  assert.deepEqual(e.unmatched[1].right, [
    "row 2 of loc (input line 13) Its city char(10) = rome. Nearest on the other side, agreeing on 0 of 1 " +
      "common attribute: row 2 of the result so far (input lines 4, 9): city char(10) is rome here, Rome " +
      "there — different only in letter case.",
    "row 3 of loc (input line 14) Its city char(10) = Oslo. Nearest on the other side, agreeing on 0 of 1 " +
      "common attribute: row 1 of the result so far (input lines 3, 8): city char(10) is Oslo here, Paris " +
      "there; row 2 of the result so far (input lines 4, 9): city char(10) is Oslo here, Rome there.",
  ]);

  // A join where every row finds a partner says so; one name with two types
  // is named in the reason.
  await openAndRun(p, fs.readFileSync(path.join(ROOT, "examples", "emp_dep.txt")));
  assert.deepEqual((await explained(p)).unmatched, [{ all: true, left: [], right: [] }]);
  const clash = Buffer.from("JOIN(l,r)\nl(id int, k int)\n1,5\nr(id char(5), k int)\nx,6\n");
  await openAndRun(p, clash);
  const c = (await explained(p)).unmatched[0];
  assert.match(c.left[0], /The attribute id is int on the left and char\(5\) on the right: one name with two types/);

  // A refused run shows what it can: its relations, and that the join was refused.
  const refused = Buffer.from("JOIN(a,b)\na(" + Array.from({ length: 30 }, (_, i) => "c" + i + " int").join(", ") +
                              ")\n1\nb(" + Array.from({ length: 30 }, (_, i) => "d" + i + " int").join(", ") + ")\n2\n");
  await openAndRun(p, refused);
  await checkRun(p, refused, consoleRun(refused));
  assert.equal(await p.locator("#steps details.relation").count(), 2);
  assert.match(await p.textContent("#steps .refused-join"), /The next join was refused/);
  await p.close();
});

test("a row's origin is marked in the tables that start closed", async () => {
  // Two relations of ten attributes and 600 rows, and their join: too many
  // cells for the tables to start open.
  const relation = (name, c) => name + "(k int, " + Array.from({ length: 9 }, (_, i) => c + i + " char(3)").join(", ") +
    ")\n" + Array.from({ length: 600 }, (_, r) => r + 1 + Array.from({ length: 9 }, (_, i) => "," + c + i).join("")).join("\n") +
    "\n";
  const bytes = Buffer.from("JOIN(a,b)\n" + relation("a", "x") + relation("b", "y"));
  const p = await openPage();
  await openAndRun(p, bytes);
  assert.equal(await p.locator("#steps details[open]").count(), 0, "every table starts closed");
  await p.click("#join-1 > summary");
  await showOrigin(p, 1, 5);
  const e = await explained(p);
  assert.deepEqual(e.origin.sources, ["a (relation 1), row 5, input line 7", "b (relation 2), row 5, input line 608"]);
  assert.deepEqual(e.marked.sort(), ["join-1:5", "relation-1:5", "relation-2:5"]);
  assert.deepEqual(e.markedCells.sort(), ["join-1:5:5", "relation-1:5:5", "relation-2:5:5"]);
  await p.close();
});

test("a near miss as whole numbers is told of numbers of at most 64 digits, as natjoin warns of them", async () => {
  // 0 and 69 ones is no whole number for natjoin (70 digits); 0 and 63 ones is.
  const long = "1".repeat(69);
  const short = "1".repeat(63);
  const bytes = Buffer.from("JOIN(a,b)\na(k int)\n0" + long + "\n0" + short + "\nb(k int)\n" + long + "\n" + short + "\n");
  const expected = consoleRun(bytes);
  const warnings = expected.stderr.toString().split("\n").slice(0, -1);
  assert.equal(warnings.length, 1, expected.stderr.toString());
  assert.ok(warnings[0].includes(" 0" + short + " ") && !warnings[0].includes(long), warnings[0]);
  const p = await openPage();
  await openAndRun(p, bytes);
  await checkRun(p, bytes, expected);
  const { left, right } = (await explained(p)).unmatched[0];
  const nearMiss = /equal as whole numbers/;
  assert.equal(left.length, 2);
  assert.doesNotMatch(left[0], nearMiss);
  assert.match(left[1], nearMiss);
  assert.equal(right.length, 2);
  assert.doesNotMatch(right[0], nearMiss);
  assert.match(right[1], nearMiss);
  await p.close();
});

test("the explanations name every attribute where rows part, count a near miss nearer, and a common attribute once", async () => {
  const p = await openPage();
  const unmatchedOf = (id) => p.evaluate((i) => [...document.querySelectorAll("#" + i + " .unmatched li, #" + i +
    " .unmatched p")].map((x) => x.textContent), id);
  // A later near miss is told too: d parts plainly, b as whole numbers.
  await openAndRun(p, Buffer.from("JOIN(r1,r2)\nr1(d int, b int)\n10,10\nr2(b int, d int)\n+10,1\n"));
  assert.ok((await unmatchedOf("join-1")).includes(
    "row 1 of r1 (input line 3) Its d int = 10, b int = 10. Nearest on the other side, agreeing on 0 of 2 common " +
    "attributes: row 1 of r2 (input line 5): d int is 10 here, 1 there, and b int is 10 here, +10 there — equal " +
    "as whole numbers, not as bytes; natjoin compares bytes."));
  // A row that misses only by near misses is as near as one that agrees on one value.
  await openAndRun(p, Buffer.from("JOIN(r1,r2)\nr1(a char(2), e int)\nAB,+10\nAb,0\nr2(a char(2), e int)\nAb,10\n"));
  const right = (await unmatchedOf("join-1")).find((x) => x.startsWith("row 1 of r2"));
  assert.match(right, /row 1 of r1 \(input line 3\): a char\(2\) is Ab here, AB there — different only in letter case, and e int is 10 here, \+10 there — equal as whole numbers/);
  assert.match(right, /; row 2 of r1 \(input line 4\): e int is 10 here, 0 there\.$/);
  // A common attribute that the result so far holds twice counts once, and
  // the page says why it is there twice; the rows of the result so far have
  // their input lines; the tables' headers say the attribute as written first.
  await openAndRun(p, Buffer.from("JOIN(r1,r2,r3)\nr1(b int, a int)\n1,10\n2,20\nr2(a int)\n10\n20\nr3(a int)\n10\n30\n"));
  assert.deepEqual(await unmatchedOf("join-2"), [
    "The attribute a int stands twice on one side, because the headers are not in ascending order of name: it is " +
      "one attribute, counted once.",
    "On the left side (the result so far), 1 row found no partner:",
    "row 2 of the result so far (input lines 4, 7) Its a int = 20. Nearest on the other side, agreeing on 0 of 1 " +
      "common attribute: row 1 of r3 (input line 9): a int is 20 here, 10 there; row 2 of r3 (input line 10): a int " +
      "is 20 here, 30 there.",
    "On the right side, 1 row found no partner:",
    "row 2 of r3 (input line 10) Its a int = 30. Nearest on the other side, agreeing on 0 of 1 common attribute: " +
      "row 1 of the result so far (input lines 3, 6): a int is 30 here, 10 there; row 2 of the result so far (input " +
      "lines 4, 7): a int is 30 here, 20 there.",
  ]);
  assert.match(await p.textContent("#join-2 .step-info"), /: 1 row, 3 columns; joined on a int$/);
  assert.deepEqual(await p.evaluate(() => [...document.querySelectorAll("#join-2 thead th .written")].map((x) => x.textContent)),
                   ["a int", "b int", "a int"]);
  await showOrigin(p, 2, 1);
  assert.deepEqual((await explained(p)).origin.matches, ["Join 1 matched them on a int = 10",
                                                         "Join 2 matched them on a int = 10"]);
  // One name with its two types on the left, and a join of two empty sides.
  await openAndRun(p, Buffer.from("JOIN(r1,r2,r3)\nr1(e int, k int)\n1,1\nr2(e char(3), j int)\nx,1\n" +
                                  "r3(e char(2), k int)\ny,2\n"));
  assert.match((await unmatchedOf("join-2")).join("\n"),
               /The attribute e is char\(3\) and int on the left and char\(2\) on the right: one name with two types/);
  await openAndRun(p, Buffer.from("JOIN(r1,r2)\nr1(k int)\nr2(k int)\n"));
  assert.deepEqual(await unmatchedOf("join-1"), ["Both sides are empty."]);
  assert.match(await p.textContent("#relation-1 .step-info"), /: 0 rows, 1 column$/);
  await p.close();
});

test("equally near rows that agree on different numbers of attributes are headed by how few and how many", async () => {
  const p = await openPage();
  // The row's item, waited for: a language switch makes the steps anew.
  const rowOf = (id, r) => p.textContent("#" + id + " ul.side-left li[data-row='" + r + "']");
  // 010,ab nearly misses both values of 10,Ab (agreeing on none); 10,x
  // agrees on a and parts plainly on b: as near, agreeing on one.
  await openAndRun(p, Buffer.from("JOIN(r1,r2)\nr1(a int, b char(2))\n10,Ab\nr2(a int, b char(2))\n010,ab\n10,x\n"));
  assert.equal(await rowOf("join-1", 1),
               "row 1 of r1 (input line 3) Its a int = 10, b char(2) = Ab. Nearest on the other side, agreeing on " +
               "0 or 1 of 2 common attributes: row 1 of r2 (input line 5): a int is 10 here, 010 there — equal as " +
               "whole numbers, not as bytes; natjoin compares bytes, and b char(2) is Ab here, ab there — different " +
               "only in letter case; row 2 of r2 (input line 6): b char(2) is Ab here, x there.");
  await p.selectOption("#lang", "hu");
  assert.match(await rowOf("join-1", 1), /A másik oldalon legközelebb, 2 közös attribútumból 0 vagy 1 egyezik: /);
  await p.selectOption("#lang", "en");
  // Four near misses against two values agreed on: none to two.
  await openAndRun(p, Buffer.from("JOIN(r1,r2)\nr1(a int, b char(2), c char(2), d char(2))\n10,Ab,Cd,Ef\n" +
                                  "r2(a int, b char(2), c char(2), d char(2))\n010,ab,cd,ef\n10,Ab,x,y\n"));
  assert.match(await rowOf("join-1", 1), /Nearest on the other side, agreeing on 0 to 2 of 4 common attributes: row 1 of r2/);
  await p.selectOption("#lang", "hu");
  assert.match(await rowOf("join-1", 1), /A másik oldalon legközelebb, 4 közös attribútumból 0–2 egyezik: /);
  await p.selectOption("#lang", "en");
  // Rows as near that agree alike keep the heading of one number.
  await openAndRun(p, Buffer.from("JOIN(r1,r2)\nr1(a int, b char(2))\n10,Ab\nr2(a int, b char(2))\n10,x\n10,y\n"));
  assert.match(await rowOf("join-1", 1), /Nearest on the other side, agreeing on 1 of 2 common attributes: /);
  await p.close();
});

test("every row without a partner is listed, a block at a time as the list scrolls, and every row's origin is told", async () => {
  // Relation a: rows 1 to 1500 find no partner, rows 1501 to 3000 meet b's
  // 1500 rows (the join has 1500 rows); c meets the join's last row only.
  const a = Array.from({ length: 3000 }, (_, i) => (i < 1500 ? 100001 + i : i + 1) + ",v" + (i + 1));
  const b = Array.from({ length: 1500 }, (_, i) => 1501 + i + ",w" + (i + 1));
  const bytes = Buffer.from("JOIN(a,b,c)\na(k int, v char(6))\n" + a.join("\n") + "\nb(k int, w char(6))\n" +
                            b.join("\n") + "\nc(k int)\n3000\n");
  const W = languages.en;
  const p = await openPage();
  await openAndRun(p, bytes);
  const listed = () => p.evaluate(() => document.querySelectorAll("#join-1 ul.side-left li").length);
  assert.equal(await listed(), 50, "the first block");
  assert.match(await p.textContent("#join-1 .unmatched"), /On the left side, 1500 rows found no partner:/);
  // Scrolled to, the list asks for the next block, until row 1450 is listed.
  let asks = 0;
  while (!(await p.$("#join-1 ul.side-left li[data-row='1450']"))) {
    const before = await listed();
    await p.evaluate(() => document.querySelector("#join-1 ul.side-left li:last-child").scrollIntoView());
    await p.waitForFunction((n) => document.querySelectorAll("#join-1 ul.side-left li").length > n, before);
    ++asks;
  }
  assert.ok(asks >= 28, "blocks asked as the list scrolled: " + asks);
  const rows = await p.evaluate(() => [...document.querySelectorAll("#join-1 ul.side-left li")].map((li) => Number(li.dataset.row)));
  assert.deepEqual(rows, Array.from({ length: rows.length }, (_, i) => i + 1), "the rows in order, each once");
  const near = [1, 2, 3].map((r) => W.partsAt(W.unmatchedRow(W.rowOf("b", r), W.lineList([3003 + r])),
                                              [W.partHere("k int", "101450", String(1500 + r))])).join("; ");
  assert.equal(await p.textContent("#join-1 ul.side-left li[data-row='1450']"),
               W.unmatchedRow(W.rowOf("a", 1450), W.lineList([1452])) + " " + W.itsValues(W.equalValue("k int", "101450")) +
               " " + W.nearest(0, 0, 1, 1500) + " " + near + ".");
  assert.equal(await p.$("#join-1 .unmatched .more"), null, "nothing is left out");
  // The last join's row came through row 1500 of the first join's result,
  // past the rows that its table shows.
  await showOrigin(p, 2, 1);
  const e = await explained(p);
  assert.deepEqual(e.origin.sources, ["a (relation 1), row 3000, input line 3002",
                                      "b (relation 2), row 1500, input line 4503", "c (relation 3), row 1, input line 4505"]);
  assert.deepEqual(e.origin.results, ["row 1500 of the result of join 1"]);
  // And a row of the first join's result that its table shows.
  await showOrigin(p, 1, 1000);
  assert.deepEqual((await explained(p)).origin.sources, ["a (relation 1), row 2500, input line 2502",
                                                         "b (relation 2), row 1000, input line 4003"]);
  await p.close();
});

// --- the explanations against a plain join ----------------------------------

// A random chain of 2 or 3 small relations on attributes a, b and c (int or
// char(2), now and then one name with both types), in any header order,
// with values that nearly miss each other: {text, relations: [{name, attrs:
// [{name, type, stored, written}], rows, lines}]}.
function randomChain(rnd) {
  const VALUES = ["1", "01", "+1", "2", "x", "X", "ab"];
  const relations = [];
  let line = 2;
  const n = 2 + rnd(2);
  for (let j = 0; j < n; ++j) {
    const names = ["a", "b", "c"].filter(() => rnd(3) > 0);
    if (names.length === 0) names.push("b");
    names.sort(() => rnd(3) - 1);
    const attrs = names.map((nm) => {
      const type = (nm === "c") !== (rnd(6) === 0) ? "char(2)" : "int";
      return { name: nm, type, stored: nm + type, written: nm + " " + type };
    });
    const rows = Array.from({ length: rnd(5) }, () => attrs.map(() => VALUES[rnd(VALUES.length)]));
    const header = line++;
    relations.push({ name: "r" + (j + 1), attrs, rows, lines: rows.map(() => line++), header });
  }
  const text = "JOIN(" + relations.map((r) => r.name).join(",") + ")\n" + relations.map((r) =>
    r.name + "(" + r.attrs.map((a) => a.written).join(", ") + ")\n" + r.rows.map((row) => row.join(",") + "\n").join("")).join("");
  return { text, relations };
}

// natjoin's join, plainly: every left row against every right row, in order;
// the pairs of equal stored names (left column, then right column); the
// columns merged by stored name, the right one standing for both where equal
// names meet. A table: {attrs, rows: [{values, from: [row per relation]}]}.
function plainJoin(left, right) {
  const pairs = [];
  left.attrs.forEach((a, j) => right.attrs.forEach((b, k) => a.stored === b.stored && pairs.push([j, k])));
  const columns = [];
  let i = 0;
  let k = 0;
  while (i < left.attrs.length || k < right.attrs.length) {
    if (k === right.attrs.length || (i < left.attrs.length && left.attrs[i].stored < right.attrs[k].stored)) {
      columns.push([0, i++]);
    } else if (i === left.attrs.length || left.attrs[i].stored > right.attrs[k].stored) {
      columns.push([1, k++]);
    } else {
      columns.push([1, k++]);
      ++i;
    }
  }
  const rows = [];
  const leftPartner = left.rows.map(() => false);
  const rightPartner = right.rows.map(() => false);
  left.rows.forEach((l, li) => right.rows.forEach((r, ri) => {
    if (!pairs.every(([a, b]) => l.values[a] === r.values[b])) return;
    leftPartner[li] = rightPartner[ri] = true;
    rows.push({ values: columns.map(([side, c]) => (side ? r.values[c] : l.values[c])), from: [...l.from, ...r.from] });
  }));
  return { attrs: columns.map(([side, c]) => (side ? right.attrs[c] : left.attrs[c])), rows, pairs,
           unmatched: [leftPartner, rightPartner].map((has) => has.map((x, r) => r + 1).filter((r) => !has[r - 1])) };
}

function wholeNumber(v) {
  const m = /^([+-]?)(\d{1,64})$/.exec(v);
  if (!m) return "";
  const digits = m[2].replace(/^0+(?=\d)/, "");
  return (m[1] === "-" && digits !== "0" ? "-" : "") + digits;
}

test("every origin, row without a partner and reason agrees with a plain join, on random chains", async (t) => {
  const W = languages.en;
  let seed = 7;
  const rnd = (n) => ((seed = (seed * 1103515245 + 12345) % 2147483648) % n);
  const p = await openPage();
  const told = { origins: 0, unmatched: 0, chains: 0 };
  for (let c = 0; c < 60; ++c) {
    const chain = randomChain(rnd);
    const rel = chain.relations.map((r, j) => ({
      attrs: r.attrs, rows: r.rows.map((values, i) => ({ values, from: [i + 1] })) }));
    const lineOf = (j, r) => chain.relations[j].lines[r - 1];
    await openAndRun(p, Buffer.from(chain.text));
    assert.equal(await p.evaluate(() => document.body.dataset.state), "done");
    let left = rel[0];
    for (let k = 1; k < rel.length; ++k) {
      const right = rel[k];
      const joined = plainJoin(left, right);
      const where = `chain ${c} (${JSON.stringify(chain.text)}), join ${k}`;
      // The attributes told: the common ones, each once, as the left side writes them.
      const pairs = joined.pairs.filter(([a], i) => joined.pairs.findIndex(([b]) => left.attrs[b].stored === left.attrs[a].stored) === i);
      const clashes = [];
      left.attrs.forEach((a) => right.attrs.forEach((b) => {
        if (a.name !== b.name || a.type === b.type) return;
        let g = clashes.find((x) => x.name === a.name);
        if (!g) clashes.push((g = { name: a.name, left: [], right: [] }));
        if (!g.left.includes(a.type)) g.left.push(a.type);
        if (!g.right.includes(b.type)) g.right.push(b.type);
      }));
      const label = (side, r, ofResult) => {
        const from = (side === 0 ? left : right).rows[r - 1].from;
        const relations = side === 0 ? from.map((x, j) => j) : [k];
        const lines = relations.map((j, f) => lineOf(j, from[f]));
        return W.unmatchedRow(ofResult ? W.resultRowOf(r) : W.rowOf(chain.relations[relations[0]].name, r),
                              W.lineList(lines));
      };
      const expected = [0, 1].map((side) => joined.unmatched[side].map((r) => {
        const mine = (side === 0 ? left : right).rows[r - 1].values;
        const theirs = (side === 0 ? right : left).rows;
        const col = (s, p) => pairs[p][s === 0 ? 0 : 1];
        const own = pairs.map((pr, p) => mine[col(side, p)]);
        const parts = [];
        if (pairs.length) parts.push(W.itsValues(pairs.map((pr, p) => W.equalValue(left.attrs[pr[0]].written, own[p])).join(", ")));
        if (theirs.length === 0) {
          parts.push(W.otherEmpty);
        } else if (pairs.length) {
          const scored = theirs.map((o, i) => {
            let agree = 0;
            let near = 0;
            const said = [];
            pairs.forEach((pr, p) => {
              const a = own[p];
              const b = o.values[col(1 - side, p)];
              if (a === b) return void ++agree;
              const integer = left.attrs[pr[0]].type === "int" && wholeNumber(a) && wholeNumber(a) === wholeNumber(b);
              const kase = !integer && a.toLowerCase() === b.toLowerCase() && a.toUpperCase() === b.toUpperCase();
              if (integer || kase) ++near;
              said.push(W.partHere(left.attrs[pr[0]].written, a, b) + (integer ? W.integerMiss : kase ? W.caseMiss : ""));
            });
            return { i, agree, score: 2 * agree + near, said };
          });
          const top = Math.max(...scored.map((x) => x.score));
          const best = scored.filter((x) => x.score === top);
          // The heading tells how few and how many common attributes the
          // equally near rows agree on.
          const agree = best.map((x) => x.agree);
          parts.push(W.nearest(Math.min(...agree), Math.max(...agree), pairs.length, best.length) + " " + best.slice(0, 3).map((x) =>
            W.partsAt(label(1 - side, x.i + 1, side === 1 && k > 1), x.said)).join("; ") + ".");
        }
        for (const g of clashes) parts.push(W.clash(g.name, g.left.join(W.and), g.right.join(W.and)));
        return label(side, r, side === 0 && k > 1) + " " + parts.join(" ");
      }));
      const shown = await p.evaluate((id) => ["left", "right"].map((s) =>
        [...document.querySelectorAll("#" + id + " ul.side-" + s + " li")].map((li) => li.textContent)), "join-" + k);
      assert.deepEqual(shown, expected, where);
      told.unmatched += expected[0].length + expected[1].length;
      // Every row's origin: the loaded relations' rows it was made of.
      for (let r = 1; r <= joined.rows.length; ++r) {
        await showOrigin(p, k, r);
        const sources = (await explained(p)).origin.sources;
        assert.deepEqual(sources, joined.rows[r - 1].from.map((row, j) =>
          W.sourceRow(chain.relations[j].name, j + 1, row, lineOf(j, row))), where + ", row " + r);
        ++told.origins;
      }
      left = joined;
    }
    ++told.chains;
  }
  t.diagnostic(`${told.chains} chains: ${told.origins} origins and ${told.unmatched} rows without a partner told as a plain join tells them`);
  assert.ok(told.origins > 50 && told.unmatched > 100, JSON.stringify(told));
  await p.close();
});
