// The explanations' search for the nearest rows of a row without a partner
// (explain.js finds them by value) against the plain search that tells the
// row against every row of the other side, on random joins of a few common
// attributes whose values nearly miss each other: the same rows, in the same
// order, with the same count, agreement and parting attribute.
//
// Run: node --test web/test/explain_test.js
import assert from "node:assert/strict";
import { test } from "node:test";
import * as natjoinExplain from "../explain.js";
import protocol from "../protocol.json" with { type: "json" };

const enc = new TextEncoder();
const decoder = new TextDecoder();
const tsv = (rows) => enc.encode(rows.map((r) => r.join("\t") + "\n").join(""));

// A random generator with a seed, so that a failure can be run again.
function random(seed) {
  let s = seed >>> 0;
  return (n) => {
    s = (s * 1664525 + 1013904223) >>> 0;
    return s % n;
  };
}

// As natjoin's core reads a whole number: its canonical form, or "".
function whole(v) {
  const m = /^([+-]?)(\d{1,64})$/.exec(v);
  if (!m) return "";
  const digits = m[2].replace(/^0+(?=\d)/, "");
  return (m[1] === "-" && digits !== "0" ? "-" : "") + digits;
}

// Two relations on `n` common attributes (the first `ints` of them int, the
// others char(3)), as the page's steps of their join give them.
function join(rnd, n, ints) {
  const VALUES = ["10", "010", "+10", "7", "07", "a", "A", "b", "B", "x", ""];
  const attrs = Array.from({ length: n }, (_, p) => ["c" + p, p < ints ? "int" : "char(3)"]);
  const side = (rows) => Array.from({ length: rows }, () => attrs.map(() => VALUES[rnd(VALUES.length)]));
  const left = side(1 + rnd(12));
  const right = side(rnd(12));
  const header = attrs.map(([a, t]) => a + t);
  const relation = (name, rows, firstLine) => ({
    kind: protocol.stepKind.relation, name: enc.encode(name), rows: rows.length + 1, cols: n,
    shownRows: rows.length + 1,
    cells: tsv([header, ...rows]), nameLengths: Uint32Array.from(attrs, ([a]) => a.length),
    common: new Uint32Array(n), lines: Uint32Array.from(rows, (_, i) => firstLine + i),
  });
  const wholes = (rows) => rows.map((r) => r.map((v, p) => (p < ints ? whole(v) : "")));
  const step = {
    kind: protocol.stepKind.join, name: enc.encode("l r"), rows: 1, cols: n, shownRows: 1, cells: tsv([header]),
    nameLengths: Uint32Array.from(attrs, ([a]) => a.length), common: new Uint32Array(n).fill(1),
    sources: Uint32Array.of(1, 2), origin: new Uint32Array(0), keyColumns: Uint32Array.from(attrs, (_, p) => p),
    clashes: [],
    unmatched: [{ all: 0, width: 2, rows: new Uint32Array(0) }, { all: 0, width: 2, rows: new Uint32Array(0) }],
    leftKeys: tsv(left), rightKeys: tsv(right),
    leftWhole: ints ? tsv(wholes(left)) : new Uint8Array(0), rightWhole: ints ? tsv(wholes(right)) : new Uint8Array(0),
  };
  return { steps: [relation("l", left, 3), relation("r", right, 40), step], left, right, ints };
}

// The plain search: every row of the other side told against the row; a
// near miss (equal as a whole number for an int attribute, or in letter
// case) scores one, an equal value two.
function plainNearest(mine, theirs, ints) {
  let best = -1;
  let list = [];
  theirs.forEach((values, i) => {
    let agree = 0;
    let near = 0;
    const parts = [];
    values.forEach((v, p) => {
      if (v === mine[p]) {
        ++agree;
        return;
      }
      const a = mine[p];
      let kind = "other";
      if (p < ints && whole(a) && whole(a) === whole(v)) kind = "integer";
      else if (a.toLowerCase() === v.toLowerCase() && a.toUpperCase() === v.toUpperCase()) kind = "case";
      if (kind !== "other") ++near;
      parts.push({ p, kind });
    });
    const score = agree * 2 + near;
    if (score > best) {
      best = score;
      list = [];
    }
    if (score === best) list.push({ row: i + 1, agree, parts });
  });
  return list;
}

test("the nearest rows found by value are those a search of every row finds", () => {
  let told = 0;
  for (let seed = 1; seed <= 400; ++seed) {
    const rnd = random(seed);
    const n = 1 + rnd(3);
    const j = join(rnd, n, rnd(n + 1));
    for (const [side, mine, theirs] of [[0, j.left, j.right], [1, j.right, j.left]]) {
      mine.forEach((row, r) => {
        const why = natjoinExplain.whyNot(j.steps, 1, side, r + 1, decoder);
        const plain = plainNearest(row, theirs, j.ints);
        const where = `seed ${seed}, side ${side}, row ${r + 1}`;
        assert.equal(why.otherRows, theirs.length, where);
        if (theirs.length === 0) return;
        assert.equal(why.nearestCount, plain.length, where);
        assert.equal(why.agree, plain[0].agree, where);
        assert.deepEqual(why.nearest.map((x) => x.row), plain.slice(0, 3).map((x) => x.row), where);
        why.nearest.forEach((x, i) => {
          assert.deepEqual(x.parts.map((q) => [q.attribute, q.kind]), plain[i].parts.map((q) =>
            ["c" + q.p + " " + (q.p < j.ints ? "int" : "char(3)"), q.kind]), where);
        });
        ++told;
      });
    }
  }
  assert.ok(told > 1000, "rows told: " + told);
});
