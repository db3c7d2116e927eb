// The explanations of a join: where a row of a join result came from, which
// rows of each side found no partner, and why not. Plain functions over the
// steps of a run (runner.js) and their texts, decoded as the page shows them;
// the page puts them into words (words.js) and on the screen.
"use strict";
const natjoinExplain = (() => {
  // A step's texts, decoded once: its name, its header, the written name of
  // each attribute and its type, its shown rows, and for a join each side's
  // values of the common attributes (`keys`) and those values as natjoin's
  // integer check reads them (`whole`: a whole number's canonical form, or ""
  // for a value that is none; null for a join without an integer attribute).
  function texts(step, decoder) {
    if (step.texts) return step.texts;
    const table = (bytes) => {
      const lines = decoder.decode(bytes).split("\n");
      lines.pop();
      return lines.map((l) => l.split("\t"));
    };
    const rows = table(step.cells);
    const attributes = header(step, decoder);
    const side = (bytes) => (bytes.length === 0 ? null : table(bytes));
    const join = step.kind === 1;
    step.texts = {
      name: decoder.decode(step.name),
      rows,
      attributes,
      keys: join ? [side(step.leftKeys), side(step.rightKeys)] : null,
      whole: join ? [side(step.leftWhole), side(step.rightWhole)] : null,
    };
    return step.texts;
  }

  // A step's attributes, from its header line alone: each as stored, its
  // name and its type.
  function header(step, decoder) {
    if (!step.header) {
      const end = step.cells.indexOf(10);
      const line = decoder.decode(step.cells.subarray(0, end < 0 ? 0 : end));
      step.header = line === "" && step.cols === 0 ? [] : line.split("\t").map((stored, k) => {
        const n = Math.min(step.nameLengths[k], stored.length);
        return { stored, name: stored.slice(0, n), type: stored.slice(n) };
      });
    }
    return step.header;
  }

  // How an attribute is written: its name, a blank and its type.
  function written(attribute) {
    return attribute.type ? attribute.name + " " + attribute.type : attribute.name;
  }

  // The steps' order: relations 1 to n, then the joins. `relations[j]` is the
  // step of relation j + 1, `joins[k]` that of join k + 1.
  function chainOf(steps) {
    return {
      relations: steps.filter((s) => s.kind === 0),
      joins: steps.filter((s) => s.kind === 1),
    };
  }

  // The input line of data row `row` of relation step `relation`.
  function lineOf(relation, row) {
    return relation.lines[row - 1];
  }

  // Row `r` of loaded relation number `j` (1-based), as a row's source:
  // {relation: its number, name, row, line}.
  function sourceRow(relations, j, r, decoder) {
    const relation = relations[j - 1];
    return { relation: j, name: texts(relation, decoder).name, row: r, line: lineOf(relation, r) };
  }

  // Where row `row` of join number `k` (1-based) came from: the loaded
  // relations' rows (each as `sourceRow` gives it), the rows of the earlier
  // results it was made of (each {join, row}) where they are known, and for
  // each join of the chain its common attributes, as written and as stored,
  // with their value (equal on both sides).
  function origin(steps, k, row, decoder) {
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
        const mine = own.attributes.findIndex((a) => a.stored === stored);
        attributes.push({ attribute: written(t.attributes[col]), stored,
                          value: mine >= 0 ? values[mine] : "" });
      });
      matches.push({ join: j2, attributes });
    }
    return { sources, results, matches };
  }

  // Whether side `side` (0 left, 1 right) of join `k` is the result of the
  // join before: the left side of every join but the first.
  function ofResult(k, side) {
    return side === 0 && k > 1;
  }

  // The rows of each side of join `k` without a partner: [left, right], each
  // {all, ofResult, rows: [{row, sources}]}, the sources as `sourceRow` gives
  // them.
  function unmatched(steps, k, decoder) {
    const { relations, joins } = chainOf(steps);
    const step = joins[k - 1];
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
      return { all: u.all, ofResult: ofResult(k, side), rows };
    });
  }

  // The other side's rows as the rows of one side without a partner are told
  // against, found by value: for each common attribute the rows of each
  // value, and for the first the rows of each whole number (as natjoin reads
  // it) and, made when first asked, of each spelling regardless of letter
  // case.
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
    const byWhole = new Map();
    if (whole && whole.length > 0) whole[0].forEach((w, i) => w && add(byWhole, w, i));
    let byCase = null;
    const caseKey = (v) => v.toLowerCase() + "\u0000" + v.toUpperCase();
    return {
      byValue,
      byWhole,
      // The rows whose first value differs from `v` in letter case at most.
      sameCase(v) {
        if (values.length === 0 || v.toLowerCase() === v.toUpperCase()) return byValue.length ? byValue[0].get(v) : null;
        if (!byCase) {
          byCase = new Map();
          values[0].forEach((u, i) => add(byCase, caseKey(u), i));
        }
        return byCase.get(caseKey(v));
      },
    };
  }

  // What the rows of one side of join `k` without a partner are told
  // against, worked out once per join and side and kept with the join's
  // texts: the common attributes (as the left side writes them), the
  // attributes of one name and two types, and the other side's rows (their
  // number; the relation they are, or none for the result so far) with
  // their values of the common attributes, by attribute, and their index.
  function sideOf(steps, k, side, decoder) {
    const { relations, joins } = chainOf(steps);
    const step = joins[k - 1];
    const t = texts(step, decoder);
    if (!t.why) {
      const left = k === 1 ? relations[0] : joins[k - 2];
      const right = relations[k];
      const leftAttributes = texts(left, decoder).attributes;
      const attributes = Array.from(step.keyColumns, (l) => leftAttributes[l]);
      t.why = {
        attributes,
        written: attributes.map(written),
        clashes: step.clashes.map((c) => ({ name: decoder.decode(c.name), left: decoder.decode(c.left),
                                             right: decoder.decode(c.right) })),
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
      const byAttribute = (table) =>
        table ? why.attributes.map((_, p) => table.map((values) => values[p])) : null;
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

  // How two different values of common attribute `p` part: "integer" when
  // natjoin reads both as the same whole number, "case" when only letter case
  // differs, else "other".
  function howTheyPart(mine, myWhole, theirs, theirWhole) {
    if (myWhole && myWhole === theirWhole) return "integer";
    if (mine.toLowerCase() === theirs.toLowerCase() && mine.toUpperCase() === theirs.toUpperCase()) return "case";
    return "other";
  }

  // Why row `row` of side `side` (0 left, 1 right) of join `k` found no
  // partner: its values of the common attributes, the nearest rows of the
  // other side (those that agree on the most common attributes, a near miss
  // first; each {row, sources, parts} with sources as `unmatched` gives them,
  // none for a row of the result so far) with where each parts, and the
  // attributes of one name and two types, which the join keeps apart.
  //
  // Only the rows that share a value with this one, or nearly miss it on
  // the first attribute, can be nearer than the rest: they are found by
  // value, so telling a row costs what it has in common, not the other
  // side's size.
  function whyNot(steps, k, side, row, decoder) {
    const { why, other, t } = sideOf(steps, k, side, decoder);
    const mine = t.keys && t.keys[side] ? t.keys[side][row - 1] || [] : [];
    const myWhole = t.whole && t.whole[side] ? t.whole[side][row - 1] || [] : [];
    const n = why.attributes.length;
    const reason = {
      values: why.written.map((attribute, p) => ({ attribute, value: mine[p] || "" })),
      otherRows: other.rows,
      nearestOfResult: ofResult(k, 1 - side),
      nearest: [],
      nearestCount: 0,
      agree: 0,
      clashes: why.clashes.slice(),
    };
    const relations = other.relation ? chainOf(steps).relations : null;
    const { values, whole, index } = other;
    // Row i of the other side: how many attributes agree, and how the first
    // different one parts.
    const tell = (i) => {
      let agree = 0;
      let first = -1;
      for (let p = 0; p < n; ++p) {
        if (values[p][i] === mine[p]) ++agree;
        else if (first < 0) first = p;
      }
      const kind = first < 0 ? "other"
        : howTheyPart(mine[first] || "", myWhole[first], values[first][i], whole ? whole[first][i] : "");
      // A near miss scores one more than its agreement alone.
      return { i, agree, first, kind, score: agree * 2 + (kind === "other" ? 0 : 1) };
    };
    const candidates = new Set();
    if (n > 0) {
      for (let p = 0; p < n; ++p) for (const i of index.byValue[p].get(mine[p]) || []) candidates.add(i);
      for (const i of (myWhole[0] && index.byWhole.get(myWhole[0])) || []) candidates.add(i);
      for (const i of index.sameCase(mine[0] || "") || []) candidates.add(i);
    }
    let best = [...candidates].sort((a, b) => a - b).map(tell);
    const top = best.reduce((m, c) => Math.max(m, c.score), 0);
    best = best.filter((c) => c.score === top);
    let count = best.length;
    if (top === 0) {
      // No row shares a value: every row is as near as any, the first ones named.
      best = Array.from({ length: Math.min(3, other.count) }, (_, i) => tell(i));
      count = other.count;
    }
    reason.nearestCount = count;
    reason.agree = best.length ? best[0].agree : 0;
    reason.nearest = best.slice(0, 3).map((c) => ({
      row: c.i + 1,
      sources: relations ? [sourceRow(relations, other.relation, c.i + 1, decoder)] : [],
      parts: c.first < 0 ? null
        : { attribute: why.written[c.first], mine: mine[c.first], theirs: values[c.first][c.i], kind: c.kind },
    }));
    return reason;
  }

  return { origin, unmatched, whyNot, texts, header };
})();
if (typeof module !== "undefined") module.exports = natjoinExplain;
