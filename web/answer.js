// A learner's answer checked against the run's result: the answer (written
// as natjoin writes its result block: `result(attr type, ...)`, the header
// line optional, then a row a line) as natjoin's core reads it, compared
// with the final result as a bag of rows, columns matched by stored attribute name
// (name and type, white space removed), values byte for byte; and what tells
// why a row is missing or extra. Plain functions; answer_view.js puts their
// findings into words.
import { written } from "./attribute.js";
import protocol from "./protocol.json" with { type: "json" };

// A block as the core read it (natjoin_web.cc's valaszt_rogzit, by the
// rules of natjoin's reader): its attributes, each {name, type, written,
// stored}, and its rows, each {line, values}; `decoder` decodes its texts.
function block(record, decoder) {
  const attributes = record.attributes.map((a) => {
    const [name, type] = [decoder.decode(a.name), decoder.decode(a.type)];
    return { name, type, written: written(name, type), stored: decoder.decode(a.stored) };
  });
  const lines = decoder.decode(record.cells).split("\n");
  lines.pop();
  return { attributes, rows: lines.map((l, i) => ({ line: record.lines[i], values: l.split("\t") })) };
}

// The learner's answer, as the core read it from the record of both
// (runner_client.js's readAnswer): {attributes (null without a header
// line), rows: [{line, values}]}, or {error: {line, key, args}} for the
// first line that cannot be read (`key` a word of words.js).
export function answerOf(record) {
  const a = record.answer[0];
  const utf8 = new TextDecoder();
  const key = Object.keys(protocol.answerError).find((k) => protocol.answerError[k] === a.error);
  if (a.error === protocol.answerError.refused)
    return { error: { line: a.line, key: "answerRefused", args: [utf8.decode(a.refusal)] } };

  if (a.error === protocol.answerError.valueCount)
    return { error: { line: a.line, key, args: [a.count, a.want] } };
  if (a.error !== protocol.answerError.none) return { error: { line: a.line, key, args: [] } };
  const read = block(a, utf8);
  return { attributes: a.header ? read.attributes : null, rows: read.rows };
}

// The result block of the run's output file, as the core read it from the
// record of both: its attributes and rows (each its values), decoded as the
// page shows the run.
export function resultOf(record, decoder) {
  const r = block(record.result[0], decoder);
  return { attributes: r.attributes, rows: r.rows.map((row) => row.values) };
}

// Compares the answer `a` (as `answerOf` gives it) with the result `r` (as
// `resultOf` gives it): the column findings ({kind: "columns", what:
// "missing" | "tooMany" | "twice" | "unknown", attribute}), and per row
// that differs {kind: "missing" | "extra" | "count", values (in the
// answer's column order, its matched columns), answer (times in the
// answer), result (times in the result), resultRow (a result row of it,
// from 1), answerRow (an answer row of it, from 1)}. `known` tells whether
// a loaded relation has a stored name; `typesOf` gives the types that the
// loaded relations write a name with (an unknown attribute's finding
// carries them as `types`: the same name with another type).
export function compare(a, r, known, typesOf = () => []) {
  const findings = [];
  const attrs = a.attributes || r.attributes;
  // Answer column i is result column map[i], or -1.
  const used = new Array(r.attributes.length).fill(false);
  const map = attrs.map((at) => {
    const c = r.attributes.findIndex((ra, k) => !used[k] && ra.stored === at.stored);
    if (c >= 0) used[c] = true;
    return c;
  });
  const count = (list, s) => list.filter((x) => x.stored === s).length;
  r.attributes.forEach((ra, k) => {
    if (!used[k]) findings.push({ kind: "columns", what: "missing", attribute: ra.written });
  });
  attrs.forEach((at, i) => {
    if (map[i] >= 0) return;
    const what = count(attrs, at.stored) > 1 && count(r.attributes, at.stored) > 0 ? "twice"
      : known(at.stored) ? "tooMany" : "unknown";
    const name = at.written.split(" ")[0];
    findings.push({ kind: "columns", what, attribute: at.written, types: what === "unknown" ? typesOf(name) : [] });
  });
  const matched = map.map((c, i) => i).filter((i) => map[i] >= 0);
  const bag = new Map();
  const entry = (values) => {
    const key = values.join("\u0000");
    if (!bag.has(key)) bag.set(key, { values, answer: 0, result: 0, resultRow: 0, answerRow: 0, order: bag.size });
    return bag.get(key);
  };
  r.rows.forEach((row, k) => {
    const e = entry(matched.map((i) => row[map[i]]));
    if (e.result++ === 0) e.resultRow = k + 1;
  });
  a.rows.forEach((row, k) => {
    const e = entry(matched.map((i) => row.values[i]));
    if (e.answer++ === 0) e.answerRow = k + 1;
  });
  const rows = [...bag.values()];
  for (const kind of ["missing", "extra", "count"])
    for (const e of rows) {
      const k = e.answer === 0 ? "missing" : e.result === 0 ? "extra" : e.answer !== e.result ? "count" : null;
      if (k === kind) findings.push({ kind, values: e.values, answer: e.answer, result: e.result,
                                      resultRow: e.resultRow, answerRow: e.answerRow });
    }
  return { findings };
}

// Why a row that is not in the result cannot be there, from the loaded
// relations (each {name, attributes: [{stored, written}], integer, rows,
// lines}) and the joins' common attributes (per join, stored names):
// `values` by stored name. Gives the values found in no input row
// (`nowhere`: [{attribute, value}]), the nearest combination of input rows
// (`rows`: per relation {relation, name, row, line}: the row agreeing with
// the answer on the most values, a near miss counted nearer than a plain
// difference), and either the join that drops it (`dropped`: {join, parts})
// or, when the combination passes every join, where its row differs from
// the answer's (`differs`: parts); a part is {attribute, mine, theirs,
// kind}. `near(stored, a, b)` tells how two different values part.
export function whyExtra(values, relations, joins, near) {
  const nowhere = [];
  for (const [s, v] of values) {
    const holders = relations.filter((rel) => rel.attributes.some((at) => at.stored === s));
    if (holders.length === 0) continue;
    const found = holders.some((rel) => {
      const c = rel.attributes.findIndex((at) => at.stored === s);
      return rel.rows.some((row) => row[c] === v);
    });
    if (!found) nowhere.push({ attribute: writtenIn(relations, s), value: v });
  }
  const chosen = relations.map((rel) => {
    let best = -1;
    let at = 0;
    rel.rows.forEach((row, r) => {
      let score = 0;
      rel.attributes.forEach((a, c) => {
        if (!values.has(a.stored)) return;
        const v = values.get(a.stored);
        if (row[c] === v) score += 2;
        else if (near(a.stored, v, row[c]) !== "other") score += 1;
      });
      if (score > best) {
        best = score;
        at = r;
      }
    });
    return rel.rows.length ? at : -1;
  });
  const valueIn = (j, s) => {
    const rel = relations[j];
    const c = rel.attributes.findIndex((a) => a.stored === s);
    return c >= 0 && chosen[j] >= 0 ? rel.rows[chosen[j]][c] : null;
  };
  const rows = relations.map((rel, j) => (chosen[j] < 0 ? null
    : { relation: j + 1, name: rel.name, row: chosen[j] + 1, line: rel.lines[chosen[j]] })).filter(Boolean);
  for (let k = 1; k <= joins.length && k < relations.length; ++k) {
    const parts = [];
    for (const s of joins[k - 1]) {
      let left = null;
      for (let j = 0; j < k && left === null; ++j) left = valueIn(j, s);
      const right = valueIn(k, s);
      if (left !== null && right !== null && left !== right)
        parts.push({ attribute: writtenIn(relations, s), mine: left, theirs: right, kind: near(s, left, right) });
    }
    if (parts.length) return { nowhere, rows, dropped: { join: k, parts } };
  }
  const differs = [];
  for (const [s, v] of values) {
    let input = null;
    for (let j = 0; j < relations.length && input === null; ++j) input = valueIn(j, s);
    if (input !== null && input !== v)
      differs.push({ attribute: writtenIn(relations, s), mine: v, theirs: input, kind: near(s, v, input) });
  }
  return { nowhere, rows, dropped: null, differs };
}

function writtenIn(relations, s) {
  for (const rel of relations) {
    const a = rel.attributes.find((at) => at.stored === s);
    if (a) return a.written;
  }
  return s;
}
