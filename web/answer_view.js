// The answer box: a learner's result judged against the run of the input by
// natjoin's core (what it reads and finds is the core's: runner_client.js's
// check) and what differs, in the page's words: each missing row with the
// input rows that make it, each extra row with why it cannot be in the
// result, each row whose count differs, and the columns; as much as the
// hint level lets the core tell.
//
// For scripts and tests: after a check the body's data-answer is right,
// wrong or unreadable, and each finding is an `li` of #answer-report with
// data-kind (missing, extra, count or columns, and at the kinds level one
// `kinds` of how many rows differ) and, for a row whose values are told,
// data-row (its values joined by commas).
import { attributes as attributesOf } from "./chain.js";
import { findings, kindName, kindNumber, kindShape, misconceptions, sayKind } from "./facts.js";
import { messageLine } from "./messages.js";
import protocol from "./protocol.json" with { type: "json" };
import * as runnerClient from "./runner_client.js";
import * as status from "./status.js";
import { encoderFor } from "./texts.js";
import { nearWords, say } from "./words.js";

const $ = (id) => document.getElementById(id);
const words = () => status.words();
const utf8 = new TextDecoder();
let said = null; // what the latest check said, to say again in another language: () => void

// The name of each number of a group of protocol.json.
const namesOf = (group) => Object.fromEntries(Object.entries(group).map(([name, n]) => [n, name]));
const errorName = namesOf(protocol.answerError);

function show(verdict, kind, items) {
  const v = $("answer-verdict");
  v.textContent = verdict;
  v.className = kind;
  $("answer-report").replaceChildren(...items);
  if (kind) document.body.dataset.answer = kind;
  else delete document.body.dataset.answer;
}

// Checks the answer box against the run `shown` ({result, bytes, decoder})
// of the input, telling what hint level `level` ("verdict", "rows" or
// "all") lets tell. The answer is read as the run is shown: its text in the
// input's encoding, its values decoded as the input's are.
export async function check(shown, level) {
  const text = $("answer").value;
  if (text.trim() === "") {
    said = () => show(words().answerEmpty, "", []);
    said();
    return;
  }
  const { result, decoder } = shown;
  let judged = null;
  try {
    if (result.status === 0) judged = await runnerClient.check(encoderFor(decoder)(text), protocol.hints[level]);
  } catch (e) {
    return; // a new run stopped the runner: the check is of an input no longer shown
  }
  if (!judged || !judged.tables) {
    said = () => show(words().answerNoResult, "", []);
    said();
    return;
  }
  if (judged.error !== protocol.answerError.none) {
    said = () => {
      const w = words();
      const key = errorName[judged.error];
      const bad = decoder.decode(judged.bad);
      const why = key === "refused" ? w.answerRefused(messageLine(judged.refusal[0], w.lang, decoder, false))
        : key === "valueCount" ? w.valueCount(judged.count, judged.want, bad, judged.headed === 1)
        : key === "whiteSpace" ? w.whiteSpace(bad) : say(w, key);
      show(w.answerUnreadable(judged.line, why), "unreadable", []);
    };
    said();
    return;
  }
  said = () => {
    const w = words();
    // Columns in another order than the result's (an answer without a header).
    const order = judged.order.length ? [orderElement(w, judged.order, result, decoder)] : [];
    if (judged.right) show(w.answerRight, "right", order);
    else if (judged.level === protocol.hints.verdict) show(w.answerWrongOnly, "wrong", []);
    else show(w.answerWrong(judged.differences), "wrong", [
      ...order,
      ...judged.misconceptions.map((m) => misconceptionElement(w, m)),
      ...(judged.level === protocol.hints.kinds ? [kindsElement(w, judged)] : []),
      ...withMore(w, judged, judged.findings.map((f) => findingElement(w, f, decoder))),
    ]);
  };
  said();
}

// The answer's columns in another order: the result's attributes as the
// answer holds them.
function orderElement(w, order, result, decoder) {
  const li = document.createElement("li");
  li.dataset.kind = "order";
  // The final table is the last step's (the final one shows it again).
  const tables = result.steps.filter((s) => s.kind !== protocol.stepKind.final);
  const final = attributesOf(tables[tables.length - 1], decoder);
  li.textContent = w.otherOrder([...order].map((k) => final[k].written).join(", "));
  return li;
}

// The findings' elements, and after the rows of a kind that are told (the
// first 10), one that says how many more there are.
function withMore(w, judged, items) {
  const more = { missing: judged.moreMissing, extra: judged.moreExtra, count: judged.moreCounted };
  const out = [];
  items.forEach((li, i) => {
    out.push(li);
    const kind = li.dataset.kind;
    const next = items[i + 1];
    if (more[kind] > 0 && (!next || next.dataset.kind !== kind)) {
      const m = document.createElement("li");
      m.dataset.kind = "more";
      m.textContent = w.moreRows(kind, more[kind]);
      out.push(m);
    }
  });
  return out;
}

// A misconception that explains the answer, or probably does.
function misconceptionElement(w, m) {
  const li = document.createElement("li");
  const key = utf8.decode(m.key);
  li.dataset.kind = "misconception";
  li.dataset.key = key;
  li.textContent = w.misconception(key, sayKind(misconceptions, kindNumber(misconceptions, key), w.lang), m.probable === 1);
  return li;
}

// How many rows differ, of each kind: the kinds level's finding.
function kindsElement(w, judged) {
  const li = document.createElement("li");
  li.dataset.kind = "kinds";
  li.textContent = w.kindsCounts(judged.missing, judged.extra, judged.counted);
  return li;
}

// How many rows of `answer` (a text, to a run shown by `decoder`) the result
// has: a promise of it, 0 for an answer that cannot be read.
export async function rowsOfTheResult(answer, decoder) {
  const judged = await runnerClient.check(encoderFor(decoder)(answer), protocol.hints.all);
  return judged && judged.tables && judged.error === protocol.answerError.none ? judged.common : 0;
}

// A finding in words `w`: its first line in its kind's words
// (leletek.json), then what it holds, alike for every kind. What the run and
// the answer have is decoded as the run is shown (`decoder`).
function findingElement(w, f, decoder) {
  const li = document.createElement("li");
  const kind = kindName(findings, f.kind);
  const list = (texts, d) => texts.map((t) => d.decode(t.text));
  const rows = (sources) => sources.map((s) => w.inputRow(decoder.decode(s.name), s.relation, s.row, s.line)).join("; ");
  // As the result writes it where it has it, else as the answer does.
  const attribute = decoder.decode(f.attribute);
  const values = list(f.values, decoder);
  const column = kindShape(findings, f.kind) !== "row";
  li.dataset.kind = column ? "columns" : kind;
  if (!column && values.length) li.dataset.row = values.join(",");
  const parts = [sayKind(findings, f.kind, w.lang, {
    cases: f.cases,
    values: [attribute, String(f.answer), String(f.result), w.rowValues(values), String(f.answerLine)],
    formats: { times: (n) => w.times(Number(n)) },
  })];
  const types = list(f.types, decoder);
  if (types.length) parts.push(w.otherType(attribute.split(" ")[0], types.join(w.and)));
  if (f.sources.length) parts.push(w.madeOf(rows(f.sources)));
  for (const n of f.nowhere) parts.push(w.nowhere(decoder.decode(n.attribute), decoder.decode(n.value)));
  if (f.nearest.length) parts.push(w.nearestRows(rows(f.nearest)));
  // Where the nearest rows part: at the join that drops them, both values
  // the input's; else the answer's value against the input's. Where the
  // level hides the input's values, the attributes, and the answer's value
  // of a near miss.
  const told = (word, mine) => f.parts.map((p) => word(decoder.decode(p.attribute), mine.decode(p.mine),
                                                       decoder.decode(p.theirs)) + nearWords(w, p.kind)).join("; ");
  const named = (yours) => f.parts.map((p) => w.partNamed(decoder.decode(p.attribute),
    yours && p.kind !== protocol.nearKind.other ? decoder.decode(p.mine) : null) + nearWords(w, p.kind)).join("; ");
  if (f.dropped > 0) parts.push(f.valued ? w.droppedAt(f.dropped, told(w.partOf, decoder)) : w.droppedOn(f.dropped, named(false)));
  else if (f.parts.length) parts.push(f.valued ? w.differsFrom(told(w.partYours, decoder)) : w.differsIn(named(true)));
  li.textContent = parts.join(" ");
  return li;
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
