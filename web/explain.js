// The explanations of a join: where a row of a join result came from, which
// rows of each side found no partner, and why not. Plain functions over the
// steps of a run (runner.js) and their texts, decoded as the page shows them;
// the page puts them into words (words.js) and on the screen.
"use strict";
const natjoinExplain = (() => {
  // A step's texts, decoded once: its header, the written name of each
  // attribute and its type, its shown rows, and each side's key values.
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
    step.texts = { rows, attributes, keys };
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

  // Where row `row` of join number `k` (1-based) came from: the loaded
  // relations' rows (each {relation: its number, name, row, line}), the rows
  // of the earlier results it was made of (each {join, row}) where they are
  // known, and for each join of the chain its common attributes with their
  // value (equal on both sides).
  function origin(steps, k, row, decoder) {
    const { relations, joins } = chainOf(steps);
    const step = joins[k - 1];
    const F = step.sources.length;
    const at = (row - 1) * (F + 2);
    const sources = [];
    for (let f = 0; f < F; ++f) {
      const relation = relations[step.sources[f] - 1];
      const r = step.origin[at + f];
      sources.push({
        relation: step.sources[f],
        name: decoder.decode(relation.name),
        row: r,
        line: lineOf(relation, r),
      });
    }
    // The rows of the earlier results: each join's left row, as far as the
    // rows are shown.
    const results = [{ join: k, row }];
    let j = k;
    let r = row;
    while (j > 1) {
      const s = joins[j - 1];
      const w = s.sources.length + 2;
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
        attributes.push({ attribute: written(t.attributes[col]), value: mine >= 0 ? values[mine] : "" });
      });
      matches.push({ join: j2, attributes });
    }
    return { sources, results, matches };
  }

  // The rows of each side of join `k` without a partner: [left, right], each
  // {all, rows: [{row, sources: [{relation, name, row, line}]}]}.
  function unmatched(steps, k, decoder) {
    const { relations } = chainOf(steps);
    const step = chainOf(steps).joins[k - 1];
    // The left side is relation 1 or the result before; its sources are the
    // first F - 1 of this join's. The right side is relation k + 1.
    const sides = [step.sources.slice(0, step.sources.length - 1), step.sources.slice(-1)];
    return step.unmatched.map((u, side) => {
      const rows = [];
      for (let i = 0; i < u.rows.length; i += u.width) {
        const sources = [];
        for (let f = 0; f < u.width - 1; ++f) {
          const relation = relations[sides[side][f] - 1];
          const r = u.rows[i + 1 + f];
          sources.push({ relation: sides[side][f], name: decoder.decode(relation.name), row: r,
                         line: lineOf(relation, r) });
        }
        rows.push({ row: u.rows[i], sources });
      }
      return { all: u.all, rows };
    });
  }

  const INTEGER_TYPES = new Set(["int", "integer", "smallint", "bigint"]);

  // A value as a whole number, without a plus sign or leading zeros; null
  // when it is not one.
  function wholeNumber(v) {
    const m = /^([+-]?)0*(\d+)$/.exec(v);
    if (!m) return null;
    return (m[1] === "-" && !/^0+$/.test(m[2]) ? "-" : "") + m[2].replace(/^0+(?=\d)/, "");
  }

  // How two different values part: "integer" when they are equal as whole
  // numbers (for an integer attribute), "case" when only letter case differs.
  function miss(a, b, integer) {
    if (integer) {
      const x = wholeNumber(a);
      if (x !== null && x === wholeNumber(b)) return "integer";
    }
    if (a.toLowerCase() === b.toLowerCase() && a.toUpperCase() === b.toUpperCase()) return "case";
    return "other";
  }

  // Why row `row` of side `side` (0 left, 1 right) of join `k` found no
  // partner: its values of the common attributes, the nearest rows of the
  // other side (those that agree on the most common attributes, a near miss
  // first) with where each parts, and the attributes of one name and two
  // types, which the join keeps apart.
  function whyNot(steps, k, side, row, decoder) {
    const { joins } = chainOf(steps);
    const step = joins[k - 1];
    const t = texts(step, decoder);
    const left = k === 1 ? chainOf(steps).relations[0] : joins[k - 2];
    const right = chainOf(steps).relations[k];
    const leftAttributes = texts(left, decoder).attributes;
    const rightAttributes = texts(right, decoder).attributes;
    const pairs = step.keyColumns;
    const attributes = pairs.map(([l]) => leftAttributes[l]);
    const integer = attributes.map((a) => INTEGER_TYPES.has(a.type.toLowerCase()));
    const mine = t.keys && t.keys[side] ? t.keys[side][row - 1] || [] : [];
    const theirs = (t.keys && t.keys[1 - side]) || [];
    const reason = {
      values: attributes.map((a, p) => ({ attribute: written(a), value: mine[p] || "" })),
      otherRows: (side === 0 ? right : left).rows - 1,
      nearest: [],
      nearestCount: 0,
      agree: 0,
      clashes: [],
    };
    let best = -1;
    theirs.forEach((values, i) => {
      let agree = 0;
      let first = -1;
      for (let p = 0; p < pairs.length; ++p) {
        if (values[p] === mine[p]) ++agree;
        else if (first < 0) first = p;
      }
      const kind = first < 0 ? "other" : miss(mine[first], values[first], integer[first]);
      const score = agree * 2 + (kind === "other" ? 0 : 1);
      if (score < best) return;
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
          parts: first < 0 ? null : { attribute: written(attributes[first]), mine: mine[first],
                                      theirs: values[first], kind },
        });
    });
    // One name, two types: the join keeps them apart.
    for (const a of leftAttributes)
      for (const b of rightAttributes)
        if (a.name === b.name && a.type && b.type && a.type !== b.type &&
            !reason.clashes.some((c) => c.name === a.name))
          reason.clashes.push({ name: a.name, left: a.type, right: b.type });
    return reason;
  }

  return { origin, unmatched, whyNot, wholeNumber, texts };
})();
if (typeof module !== "undefined") module.exports = natjoinExplain;
