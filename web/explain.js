// The explanations of a join: where a row of a join result came from, which
// rows of each side found no partner, and why not. Plain functions over the
// steps of a run (runner.js) and their texts, decoded as the page shows them;
// the page puts them into words (words.js) and on the screen.
import { chainOf, sourceRow, texts } from "./chain.js";
import { nearMiss } from "./near_miss.js";

// Where row `row` of join number `k` (1-based) came from: the loaded
// relations' rows (each as `sourceRow` gives it), the rows of the earlier
// results it was made of (each {join, row}) where they are known, and for
// each join of the chain its common attributes, as written and as stored,
// with their value (equal on both sides).
export function origin(steps, k, row, decoder) {
  const { relations, joins } = chainOf(steps);
  const step = joins[k - 1];
  const F = step.sources.length;
  const at = (row - 1) * (F + 1);
  const sources = [];
  for (let f = 0; f < F; ++f) sources.push(sourceRow(relations, step.sources[f], step.origin[at + f], decoder));
  // The rows of the earlier results: each join's left row, as far as the
  // rows are shown.
  const results = [{ join: k, row }];
  let j = k;
  let r = row;
  while (j > 1) {
    const s = joins[j - 1];
    const w = s.sources.length + 1;
    if (r > s.shownRows - 1) break;
    r = s.origin[(r - 1) * w + s.sources.length];
    --j;
    results.push({ join: j, row: r });
  }
  // The common attributes of each join: the row holds their values.
  const own = texts(step, decoder);
  const values = own.rows[row] || [];
  const matches = [];
  for (let j2 = 1; j2 <= k; ++j2) {
    const s = joins[j2 - 1];
    const t = texts(s, decoder);
    const attributes = [];
    s.common.forEach((c, col) => {
      if (!c) return;
      const stored = t.attributes[col].stored;
      // A common attribute kept twice (the headers not in ascending order
      // of name) is one attribute.
      if (attributes.some((a) => a.stored === stored)) return;
      const mine = own.attributes.findIndex((a) => a.stored === stored);
      attributes.push({ attribute: t.attributes[col].written, stored,
                        value: mine >= 0 ? values[mine] : "" });
    });
    matches.push({ join: j2, attributes });
  }
  // The earlier results in the chain's order.
  return { sources, results: [results[0], ...results.slice(1).reverse()], matches };
}

// The loaded relations' rows that row `row` of join `j`'s result was made
// of, as far as the page has that result's rows.
function resultRowSources(steps, j, row, decoder) {
  const { relations, joins } = chainOf(steps);
  const s = joins[j - 1];
  const F = s.sources.length;
  if (row > s.shownRows - 1) return [];
  return Array.from(s.sources, (rel, f) => sourceRow(relations, rel, s.origin[(row - 1) * (F + 1) + f], decoder));
}

// Whether side `side` (0 left, 1 right) of join `k` is the result of the
// join before: the left side of every join but the first.
function ofResult(k, side) {
  return side === 0 && k > 1;
}

// The rows of each side of join `k` without a partner: [left, right], each
// {all, size (the side's rows), ofResult, rows: [{row, sources}]}, the
// sources as `sourceRow` gives them.
export function unmatched(steps, k, decoder) {
  const { relations, joins } = chainOf(steps);
  const step = joins[k - 1];
  const size = [(k === 1 ? relations[0] : joins[k - 2]).rows - 1, relations[k].rows - 1];
  // The left side is relation 1 or the result before; its sources are the
  // first F - 1 of this join's. The right side is relation k + 1.
  const sides = [step.sources.slice(0, step.sources.length - 1), step.sources.slice(-1)];
  return step.unmatched.map((u, side) => {
    const rows = [];
    for (let i = 0; i < u.rows.length; i += u.width) {
      const sources = [];
      for (let f = 0; f < u.width - 1; ++f)
        sources.push(sourceRow(relations, sides[side][f], u.rows[i + 1 + f], decoder));
      rows.push({ row: u.rows[i], sources });
    }
    return { all: u.all, size: size[side], ofResult: ofResult(k, side), rows };
  });
}

// The other side's rows as the rows of one side without a partner are told
// against, found by value: for each common attribute the rows of each
// value, of each whole number (as natjoin reads it) and, made when first
// asked, of each spelling regardless of letter case.
function indexOf(values, whole) {
  const add = (map, key, i) => {
    const list = map.get(key);
    if (list) list.push(i);
    else map.set(key, [i]);
  };
  const byValue = values.map((column) => {
    const map = new Map();
    column.forEach((v, i) => add(map, v, i));
    return map;
  });
  const byWhole = values.map((_, p) => {
    const map = new Map();
    if (whole) whole[p].forEach((w, i) => w && add(map, w, i));
    return map;
  });
  const byCase = values.map(() => null);
  const caseKey = (v) => v.toLowerCase() + "\u0000" + v.toUpperCase();
  return {
    byValue,
    byWhole,
    // The rows whose value of attribute p differs from `v` in letter case at most.
    sameCase(p, v) {
      if (v.toLowerCase() === v.toUpperCase()) return byValue[p].get(v);
      if (!byCase[p]) {
        byCase[p] = new Map();
        values[p].forEach((u, i) => add(byCase[p], caseKey(u), i));
      }
      return byCase[p].get(caseKey(v));
    },
  };
}

// What the rows of one side of join `k` without a partner are told
// against, worked out once per join and side and kept with the join's
// texts: the common attributes (as the left side writes them, each once:
// `pairs` are the common pairs that stand for them, `twice` the attributes
// a side holds twice), the names with two types, and the other side's rows
// (their number; the relation they are, or none for the result so far)
// with their values of the common attributes, by attribute, and their index.
function sideOf(steps, k, side, decoder) {
  const { relations, joins } = chainOf(steps);
  const step = joins[k - 1];
  const t = texts(step, decoder);
  if (!t.why) {
    const left = k === 1 ? relations[0] : joins[k - 2];
    const right = relations[k];
    const leftAttributes = texts(left, decoder).attributes;
    const all = Array.from(step.keyColumns, (l) => leftAttributes[l]);
    const pairs = all.map((a, p) => p).filter((p) => all.findIndex((a) => a.stored === all[p].stored) === p);
    const attributes = pairs.map((p) => all[p]);
    // One name, two types: per name, its types on each side.
    const clashes = [];
    for (const c of step.clashes) {
      const name = decoder.decode(c.name);
      let g = clashes.find((x) => x.name === name);
      if (!g) clashes.push((g = { name, left: [], right: [] }));
      for (const [list, type] of [[g.left, decoder.decode(c.left)], [g.right, decoder.decode(c.right)]])
        if (!list.includes(type)) list.push(type);
    }
    t.why = {
      pairs,
      attributes,
      written: attributes.map((a) => a.written),
      twice: attributes.filter((a) => all.filter((b) => b.stored === a.stored).length > 1).map((a) => a.written),
      clashes,
      steps: [left, right],
      // The relation number of each side, or 0 for the result so far.
      relationNumbers: [k === 1 ? 1 : 0, k + 1],
      sides: [null, null],
    };
  }
  const why = t.why;
  if (!why.sides[side]) {
    const other = 1 - side;
    const rows = (t.keys && t.keys[other]) || [];
    const byAttribute = (table) => (table ? why.pairs.map((p) => table.map((values) => values[p])) : null);
    const values = byAttribute(rows);
    const whole = byAttribute(t.whole && t.whole[other]);
    why.sides[side] = {
      rows: why.steps[other].rows - 1,
      relation: why.relationNumbers[other],
      count: rows.length,
      values,
      whole,
      index: indexOf(values, whole),
    };
  }
  return { why, other: why.sides[side], t };
}

// Why row `row` of side `side` (0 left, 1 right) of join `k` found no
// partner: its values of the common attributes, the nearest rows of the
// other side (those that agree on the most common attributes, a near miss
// counted nearer than a plain difference; each {row, sources, parts}, with
// sources as `unmatched` gives them and parts each attribute where the two
// rows part: {attribute, mine, theirs, kind}), and the names with two
// types, which the join keeps apart.
//
// Only the rows that share a value with this one, or nearly miss one, can
// be nearer than the rest: they are found by value, so telling a row costs
// what it has in common, not the other side's size.
export function whyNot(steps, k, side, row, decoder) {
  const { why, other, t } = sideOf(steps, k, side, decoder);
  const all = t.keys && t.keys[side] ? t.keys[side][row - 1] || [] : [];
  const allWhole = t.whole && t.whole[side] ? t.whole[side][row - 1] || [] : [];
  const mine = why.pairs.map((p) => all[p] || "");
  const myWhole = why.pairs.map((p) => allWhole[p] || "");
  const n = why.attributes.length;
  const reason = {
    values: why.written.map((attribute, p) => ({ attribute, value: mine[p] })),
    otherRows: other.rows,
    nearestOfResult: ofResult(k, 1 - side),
    nearest: [],
    nearestCount: 0,
    agree: 0,
    clashes: why.clashes.slice(),
  };
  const relations = other.relation ? chainOf(steps).relations : null;
  const { values, whole, index } = other;
  // Row i of the other side: how many attributes agree, and each where
  // they part and how.
  const tell = (i) => {
    let agree = 0;
    let near = 0;
    const parts = [];
    for (let p = 0; p < n; ++p) {
      if (values[p][i] === mine[p]) {
        ++agree;
        continue;
      }
      const kind = nearMiss(mine[p], myWhole[p], values[p][i], whole ? whole[p][i] : "");
      if (kind !== "other") ++near;
      parts.push({ attribute: why.written[p], mine: mine[p], theirs: values[p][i], kind });
    }
    return { i, agree, parts, score: agree * 2 + near };
  };
  const candidates = new Set();
  for (let p = 0; p < n; ++p) {
    for (const i of index.byValue[p].get(mine[p]) || []) candidates.add(i);
    for (const i of (myWhole[p] && index.byWhole[p].get(myWhole[p])) || []) candidates.add(i);
    for (const i of index.sameCase(p, mine[p]) || []) candidates.add(i);
  }
  let best = [...candidates].sort((a, b) => a - b).map(tell);
  const top = best.reduce((m, c) => Math.max(m, c.score), 0);
  best = best.filter((c) => c.score === top);
  let count = best.length;
  if (top === 0) {
    // No row shares a value or nearly: every row is as near as any, the first ones named.
    best = Array.from({ length: Math.min(3, other.count) }, (_, i) => tell(i));
    count = other.count;
  }
  reason.nearestCount = count;
  reason.agree = best.length ? best[0].agree : 0;
  reason.nearest = best.slice(0, 3).map((c) => ({
    row: c.i + 1,
    sources: relations ? [sourceRow(relations, other.relation, c.i + 1, decoder)]
      : resultRowSources(steps, k - 1, c.i + 1, decoder),
    parts: c.parts,
  }));
  return reason;
}

// What a join's rows without a partner have in common: the common
// attributes a side holds twice, as written.
export function twiceIn(steps, k, decoder) {
  return sideOf(steps, k, 0, decoder).why.twice.slice();
}
