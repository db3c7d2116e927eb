// The answer box: a learner's result checked against the run of the input
// (answer.js compares them) and what differs, in the page's words: each
// missing row with the input rows that make it, each extra row with why it
// cannot be in the result, each row whose count differs, and the columns.
//
// For scripts and tests: after a check the body's data-answer is right,
// wrong or unreadable, and each finding is an `li` of #answer-report with
// data-kind (missing, extra, count or columns) and, for a row, data-row (its
// values joined by commas).
import * as answer from "./answer.js";
import { attributes, chainOf, sourceRow, texts } from "./chain.js";
import * as explain from "./explain.js";
import { nearMiss, nearMissWords } from "./near_miss.js";
import * as status from "./status.js";
import { say } from "./words.js";

const $ = (id) => document.getElementById(id);
const words = () => status.words();
let said = null; // what the latest check said, to say again in another language: () => void

// The loaded relations as answer.js reads them, and each join's common
// attributes (stored names).
function answerChain(result, decoder) {
  const { relations, joins } = chainOf(result.steps);
  return {
    relations: relations.map((s) => ({ name: texts(s, decoder).name, attributes: attributes(s, decoder),
                                       integer: s.integer, rows: texts(s, decoder).rows.slice(1), lines: s.lines })),
    joins: joins.map((s) => attributes(s, decoder).filter((a, k) => s.common[k]).map((a) => a.stored)),
  };
}

// How two different values of the attribute stored as `s` part (near_miss.js):
// `wholes` holds each value's whole number, read only for an attribute of
// an integer type.
function nearness(relations, wholes) {
  const integer = new Set();
  for (const rel of relations)
    rel.attributes.forEach((a, c) => rel.integer[c] && integer.add(a.stored));
  return (s, a, b) => {
    const whole = (v) => (integer.has(s) && wholes.get(v)) || "";
    return nearMiss(a, whole(a), b, whole(b));
  };
}

function show(verdict, kind, items) {
  const v = $("answer-verdict");
  v.textContent = verdict;
  v.className = kind;
  $("answer-report").replaceChildren(...items);
  if (kind) document.body.dataset.answer = kind;
  else delete document.body.dataset.answer;
}

// Checks the answer box against the run `shown` ({result, bytes, decoder})
// of the input; `readAnswer(answer, result)` reads the answer and the result
// block by natjoin's reader, `wholes(values)` reads values as natjoin's
// integer check.
export async function check(shown, readAnswer, wholes) {
  const text = $("answer").value;
  const w = words();
  if (text.trim() === "") {
    said = () => show(words().answerEmpty, "", []);
    said();
    return;
  }
  const { result, bytes, decoder } = shown;
  if (result.status !== 0) {
    said = () => show(words().answerNoResult, "", []);
    said();
    return;
  }
  const record = await readAnswer(new TextEncoder().encode(text), result.output.subarray(bytes.length));
  const r = answer.resultOf(record, decoder);
  const a = answer.answerOf(record);
  if (a.error) {
    said = () => {
      const ww = words();
      const why = say(ww, a.error.key, ...a.error.args);
      show(ww.answerUnreadable(a.error.line, why), "unreadable", []);
    };
    said();
    return;
  }
  const { relations, joins } = answerChain(result, decoder);
  const known = (s) => relations.some((rel) => rel.attributes.some((at) => at.stored === s));
  const typesOf = (name) => [...new Set(relations.flatMap((rel) => rel.attributes)
    .filter((at) => at.name === name && at.type).map((at) => at.type))];
  const { findings } = answer.compare(a, r, known, typesOf);
  const attrs = a.attributes || r.attributes;
  // The values an extra row is told against, read as natjoin's integer
  // check reads them: the extra rows' own, and the integer columns of the
  // attributes the answer has. Nothing is asked when no row is extra.
  const extra = findings.filter((f) => f.kind === "extra");
  const values = new Set();
  if (extra.length) {
    const named = new Set(attrs.map((at) => at.stored));
    for (const rel of relations)
      rel.attributes.forEach((at, c) => rel.integer[c] && named.has(at.stored) &&
                             rel.rows.forEach((row) => values.add(row[c])));
    for (const f of extra) for (const v of a.rows[f.answerRow - 1].values) values.add(v);
  }
  const list = [...values];
  const read = list.length ? await wholes(list) : [];
  const near = nearness(relations, new Map(list.map((v, i) => [v, read[i]])));
  said = () => show(findings.length ? words().answerWrong(findings.length) : words().answerRight,
                    findings.length ? "wrong" : "right",
                    findings.map((f) => findingElement(f, a, attrs, result, decoder, relations, joins, near)));
  said();
}

function findingElement(f, a, attrs, result, decoder, relations, joins, near) {
  const w = words();
  const li = document.createElement("li");
  li.dataset.kind = f.kind;
  const parts = [];
  if (f.kind === "columns") {
    const key = { missing: "colMissing", tooMany: "colTooMany", twice: "colTwice", unknown: "colUnknown" }[f.what];
    parts.push(w[key](f.attribute));
    if (f.types && f.types.length) parts.push(w.otherType(f.attribute.split(" ")[0], f.types.join(w.and)));
  } else {
    const values = f.kind === "extra" ? a.rows[f.answerRow - 1].values : f.values;
    li.dataset.row = values.join(",");
    const row = w.rowValues(values);
    if (f.kind === "missing") {
      parts.push(w.missing(row, f.result));
      const from = madeOf(result, f.resultRow, decoder);
      if (from.length) parts.push(w.madeOf(from.map((s) => w.inputRow(s.name, s.relation, s.row, s.line)).join("; ")));
    } else if (f.kind === "count") {
      parts.push(w.countDiffers(row, f.answer, f.result));
    } else {
      parts.push(w.extra(row));
      const byName = new Map();
      attrs.forEach((at, i) => byName.has(at.stored) || byName.set(at.stored, values[i]));
      const why = answer.whyExtra(byName, relations, joins, near);
      for (const n of why.nowhere) parts.push(w.nowhere(n.attribute, n.value));
      if (why.rows.length) parts.push(w.nearestRows(why.rows.map((s) => w.inputRow(s.name, s.relation, s.row, s.line)).join("; ")));
      const said = (list, word) => list.map((p) => word(p.attribute, p.mine, p.theirs) + nearMissWords(w, p.kind))
        .join("; ");
      if (why.dropped) parts.push(w.droppedAt(why.dropped.join, said(why.dropped.parts, w.partOf)));
      else if (why.differs.length) parts.push(w.differsFrom(said(why.differs, w.partYours)));
    }
  }
  li.textContent = parts.join(" ");
  return li;
}

// The input rows that make row `row` of the final result, as far as the
// page has them (the first rows of each table).
function madeOf(result, row, decoder) {
  const { relations, joins } = chainOf(result.steps);
  if (joins.length === 0) return row < relations[0].shownRows ? [sourceRow(relations, 1, row, decoder)] : [];
  if (row >= joins[joins.length - 1].shownRows) return [];
  return explain.origin(result.steps, joins.length, row, decoder).sources;
}

// Says the latest check again, in the page's language.
export function sayAgain() {
  if (said) said();
}

// Forgets the latest check: the input changed.
export function clear() {
  said = null;
  show("", "", []);
}
