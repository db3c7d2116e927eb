// The explanations of a join: where a row of a join result came from, which
// rows of each side found no partner, and why not. Plain functions over the
// steps of a run (runner.js) and their texts, decoded as the page shows them;
// the page puts them into words (words.js) and on the screen.
"use strict";
const natjoinExplain = (() => {
  // A step's texts, decoded once: its name, its header, the written name of
  // each attribute and its type, its shown rows, and each side's key values.
  function texts(step, decoder) {
    if (step.texts) return step.texts;
    const lines = decoder.decode(step.cells).split("\n");
    lines.pop();
    const rows = lines.map((l) => l.split("\t"));
    const header = rows[0] || [];
    const attributes = header.map((stored, k) => {
      const n = Math.min(step.nameLengths[k], stored.length);
      return { stored, name: stored.slice(0, n), type: stored.slice(n) };
    });
    const keys = step.join
      ? step.keys.map((bytes) => {
          if (bytes.length === 0) return null;
          const ls = decoder.decode(bytes).split("\n");
          ls.pop();
          return ls.map((l) => l.split("\t"));
        })
      : null;
    step.texts = { name: decoder.decode(step.name), rows, attributes, keys };
    return step.texts;
  }

  // How an attribute is written: its name, a blank and its type.
  function written(attribute) {
    return attribute.type ? attribute.name + " " + attribute.type : attribute.name;
  }

  // The steps' order: relations 1 to n, then the joins. `relations[j]` is the
  // step of relation j + 1, `joins[k]` that of join k + 1.
  function chainOf(steps) {
    return {
      relations: steps.filter((s) => !s.join),
      joins: steps.filter((s) => s.join),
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

  const INTEGER_TYPES = new Set(["int", "integer", "smallint", "bigint"]);

  // A value as a whole number, without a plus sign or leading zeros; null
  // when it is not one. As natjoin reads one: an optional sign, then 1 to 64
  // digits (leading zeros counted).
  function wholeNumber(v) {
    const m = /^([+-]?)(\d{1,64})$/.exec(v);
    if (!m) return null;
    const digits = m[2].replace(/^0+(?=\d)/, "");
    return (m[1] === "-" && digits !== "0" ? "-" : "") + digits;
  }

  // Rows' values of the common attributes and the forms that tell how two
  // values part: as whole numbers (for an integer attribute; else null) and
  // in lower and upper case. One list per attribute, of the rows in order,
  // so that telling a row against the other side's compares texts only.
  function formsOf(rows, integer) {
    return {
      values: integer.map((_, p) => rows.map((values) => values[p])),
      whole: integer.map((int, p) => rows.map((values) => (int ? wholeNumber(values[p]) : null))),
      lower: integer.map((_, p) => rows.map((values) => values[p].toLowerCase())),
      upper: integer.map((_, p) => rows.map((values) => values[p].toUpperCase())),
    };
  }

  // What the rows of one side of join `k` without a partner are told
  // against, worked out once per join and side and kept with the join's
  // texts: the common attributes (as the left side writes them, and whether
  // each has an integer type), the attributes of one name and two types, the
  // other side's rows (their number; the relation they are, or none for the
  // result so far) and their values of the common attributes with their forms.
  function sideOf(steps, k, side, decoder) {
    const { relations, joins } = chainOf(steps);
    const t = texts(joins[k - 1], decoder);
    if (!t.why) {
      const left = k === 1 ? relations[0] : joins[k - 2];
      const right = relations[k];
      const leftAttributes = texts(left, decoder).attributes;
      const rightAttributes = texts(right, decoder).attributes;
      const attributes = Array.from(joins[k - 1].keyColumns, (l) => leftAttributes[l]);
      // One name, two types: the join keeps them apart.
      const clashes = [];
      for (const a of leftAttributes)
        for (const b of rightAttributes)
          if (a.name === b.name && a.type && b.type && a.type !== b.type &&
              !clashes.some((c) => c.name === a.name))
            clashes.push({ name: a.name, left: a.type, right: b.type });
      t.why = {
        attributes,
        written: attributes.map(written),
        integer: attributes.map((a) => INTEGER_TYPES.has(a.type.toLowerCase())),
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
      const theirs = (t.keys && t.keys[other]) || [];
      why.sides[side] = {
        rows: why.steps[other].rows - 1,
        relation: why.relationNumbers[other],
        count: theirs.length,
        forms: formsOf(theirs, why.integer),
      };
    }
    return { why, other: why.sides[side], keys: t.keys };
  }

  // Why row `row` of side `side` (0 left, 1 right) of join `k` found no
  // partner: its values of the common attributes, the nearest rows of the
  // other side (those that agree on the most common attributes, a near miss
  // first; each {row, sources, parts} with sources as `unmatched` gives them,
  // none for a row of the result so far) with where each parts, and the
  // attributes of one name and two types, which the join keeps apart.
  function whyNot(steps, k, side, row, decoder) {
    const { why, other, keys } = sideOf(steps, k, side, decoder);
    const mine = keys && keys[side] ? keys[side][row - 1] || [] : [];
    const n = why.attributes.length;
    const own = formsOf([Array.from({ length: n }, (_, p) => mine[p] || "")], why.integer);
    const [ownWhole, ownLower, ownUpper] = [own.whole, own.lower, own.upper].map((f) => f.map((rows) => rows[0]));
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
    const { values, whole, lower, upper } = other.forms;
    let best = -1;
    for (let i = 0; i < other.count; ++i) {
      let agree = 0;
      let first = -1;
      for (let p = 0; p < n; ++p) {
        if (values[p][i] === mine[p]) ++agree;
        else if (first < 0) first = p;
      }
      // A near miss scores one more than its agreement alone.
      if (agree * 2 + 1 < best) continue;
      // How the first different values part: "integer" when they are equal
      // as whole numbers (for an integer attribute), "case" when only letter
      // case differs.
      const kind = first < 0 ? "other"
        : ownWhole[first] !== null && whole[first][i] === ownWhole[first] ? "integer"
        : lower[first][i] === ownLower[first] && upper[first][i] === ownUpper[first] ? "case"
        : "other";
      const score = agree * 2 + (kind === "other" ? 0 : 1);
      if (score < best) continue;
      if (score > best) {
        best = score;
        reason.nearest = [];
        reason.nearestCount = 0;
        reason.agree = agree;
      }
      ++reason.nearestCount;
      if (reason.nearest.length < 3)
        reason.nearest.push({
          row: i + 1,
          sources: relations ? [sourceRow(relations, other.relation, i + 1, decoder)] : [],
          parts: first < 0 ? null
            : { attribute: why.written[first], mine: mine[first], theirs: values[first][i], kind },
        });
    }
    return reason;
  }

  return { origin, unmatched, whyNot, texts };
})();
if (typeof module !== "undefined") module.exports = natjoinExplain;
