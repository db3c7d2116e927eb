// The explanations on the page, in its words: where a row of a join's result
// came from (a panel above the steps, with the rows marked in the tables),
// and under each join the rows of each side without a partner, each with why
// it found none. What they say is the core's: the page asks the runner of
// the run's tables (runner_client.js) and words the answers.
//
// For scripts and tests: the origin panel (#origin) is shown, with
// data-join and data-row, once its answer is in.
import * as later from "./later.js";
import * as runnerClient from "./runner_client.js";
import * as status from "./status.js";
import * as steps from "./steps.js";
import { nearWords } from "./words.js";

const BLOCK = 50; // rows without a partner asked at a time, more as the list scrolls into view
const $ = (id) => document.getElementById(id);
const words = () => status.words();
let originAsked = 0; // the latest origin asked: an older answer is dropped

// What the page has asked of a run's tables, kept with the run, so that a
// language switch words them again without asking again: by question, a
// promise of its answer.
function asked(result, key, ask) {
  if (!result.asked) result.asked = new Map();
  if (!result.asked.has(key)) {
    const answer = ask();
    // A question that failed (the runner stopped for a new run) is asked
    // anew the next time.
    answer.catch(() => result.asked.delete(key));
    result.asked.set(key, answer);
  }
  return result.asked.get(key);
}

export function closeOrigin() {
  ++originAsked;
  const box = $("origin");
  box.hidden = true;
  box.replaceChildren();
  delete box.dataset.join;
  delete box.dataset.row;
  steps.unmark();
}

// Shows where row `r` of join `k` came from, and marks its rows in the
// tables; `from` is the row's button, which Close goes back to.
export async function showOrigin(result, k, r, decoder, from) {
  closeOrigin();
  const mine = originAsked;
  let o;
  try {
    o = await asked(result, "origin " + k + " " + r, () => runnerClient.origin(k, r));
  } catch (e) {
    return; // a new run stopped the runner: this row is no longer shown
  }
  if (mine !== originAsked || !o.tables) return;
  const w = words();
  const box = $("origin");
  const h = document.createElement("h4");
  h.id = "origin-heading";
  h.tabIndex = -1;
  h.textContent = w.originHeading(k, r);
  const p = document.createElement("p");
  p.textContent = w.cameFrom;
  const list = document.createElement("ul");
  const names = new Set();
  for (const m of o.matches) for (const a of m.attributes) names.add(decoder.decode(a.stored));
  for (const src of o.sources) {
    const li = document.createElement("li");
    li.textContent = w.sourceRow(decoder.decode(src.name), src.relation, src.row, src.line);
    list.append(li);
    steps.markRow("relation-" + src.relation, src.row, names);
  }
  box.append(h, p, list);
  if (o.results.length > 1) {
    const p2 = document.createElement("p");
    p2.textContent = w.throughResults;
    const ul = document.createElement("ul");
    for (const res of o.results.slice(1)) {
      const li = document.createElement("li");
      li.textContent = w.resultRow(res.join, res.row);
      ul.append(li);
      steps.markRow("join-" + res.join, res.row, names);
    }
    box.append(p2, ul);
  }
  steps.markRow("join-" + k, r, names);
  const matches = document.createElement("ul");
  matches.className = "matches";
  for (const m of o.matches) {
    const li = document.createElement("li");
    li.textContent = w.joinedBy(m.join) + " " + (m.attributes.length
      ? m.attributes.map((a) => w.equalValue(decoder.decode(a.written), decoder.decode(a.value))).join(", ")
      : w.noCommonAttributes);
    matches.append(li);
  }
  const close = document.createElement("button");
  close.type = "button";
  close.textContent = w.closeOrigin;
  close.onclick = () => {
    closeOrigin();
    if (from && from.isConnected) from.focus();
  };
  box.append(matches, close);
  box.dataset.join = String(k);
  box.dataset.row = String(r);
  box.hidden = false;
  // The panel stands above the steps: the reader goes there, and Close
  // brings them back to the row.
  h.focus();
}

// A row of a join's side: "row 2 of dep (input line 9)", or of the result
// so far with the input lines of its sources.
function rowLabel(row, ofResult, decoder) {
  const w = words();
  const what = ofResult ? w.resultRowOf(row.row) : w.rowOf(decoder.decode(row.sources[0].name), row.row);
  return w.unmatchedRow(what, row.sources.length ? w.lineList(row.sources.map((src) => src.line)) : "");
}

// The rows of each side of join `k` without a partner, and why: the
// element at once, its rows as the runner tells them, the first block of
// each side before the page is done with the run, the rest a block at a
// time as the list scrolls into view.
export function unmatchedElement(result, k, decoder) {
  const section = document.createElement("div");
  section.className = "unmatched";
  const h = document.createElement("h4");
  h.textContent = words().unmatchedHeading;
  section.append(h);
  const filled = asked(result, "join " + k, () => runnerClient.joinFacts(k)).then((facts) => {
    if (facts.tables) fillUnmatched(section, result, k, facts, decoder);
  }, () => {});
  later.track(filled);
  return section;
}

function fillUnmatched(section, result, k, facts, decoder) {
  const w = words();
  const sides = facts.sides;
  if (sides[0].all === 0 && sides[1].all === 0) {
    const p = document.createElement("p");
    p.className = "all-matched";
    p.textContent = sides[0].size === 0 && sides[1].size === 0 ? w.bothEmpty : w.everyRowMatched;
    section.append(p);
    return;
  }
  for (const a of facts.twice) {
    const p = document.createElement("p");
    p.className = "note twice";
    p.textContent = w.twiceNote(decoder.decode(a.text));
    section.append(p);
  }
  sides.forEach((u, side) => {
    if (u.all === 0) return;
    const p = document.createElement("p");
    p.textContent = w.noPartner(side === 0 ? w.sideLeft(k) : w.sideRight, u.all);
    const ul = document.createElement("ul");
    ul.className = "side-" + (side === 0 ? "left" : "right");
    section.append(p, ul);
    const other = sides[1 - side];
    let made = 0;
    const list = () => {
      const from = made;
      const block = asked(result, "unmatched " + k + " " + side + " " + from,
                          () => runnerClient.unmatched(k, side, from, BLOCK));
      later.track(block.then((answer) => {
        if (!answer.tables || made !== from) return;
        const words_ = words();
        for (const row of answer.rows) {
          const li = document.createElement("li");
          li.dataset.row = String(row.row);
          const head = document.createElement("span");
          head.className = "which";
          head.textContent = rowLabel(row, u.ofResult, decoder);
          li.append(head, " ", whyElement(words_, row.why[0], other.ofResult, decoder));
          ul.append(li);
        }
        made += answer.rows.length;
        if (made < u.all && answer.rows.length > 0) later.whenNear(ul.lastElementChild, null, list);
      }, () => {}));
    };
    list();
  });
}



// Why a row found no partner, as the core tells it (`why`); the nearest
// rows are of the other side, the result so far when `otherOfResult`.
function whyElement(w, why, otherOfResult, decoder) {
  const span = document.createElement("span");
  span.className = "why";
  const parts = [];
  if (why.values.length)
    parts.push(w.itsValues(why.values.map((v) => w.equalValue(decoder.decode(v.attribute),
                                                               decoder.decode(v.value))).join(", ")));
  if (why.otherRows === 0) {
    parts.push(w.otherEmpty);
  } else if (why.values.length) {
    const near = why.nearest.map((n) => {
      const what = rowLabel(n, otherOfResult, decoder);
      if (n.parts.length === 0) return what;
      return w.partsAt(what, n.parts.map((x) => w.partHere(decoder.decode(x.attribute), decoder.decode(x.mine),
                                                           decoder.decode(x.theirs)) + nearWords(w, x.kind)));
    });
    parts.push(w.nearest(why.agreeMin, why.agreeMax, why.values.length, why.nearestCount) + " " +
               near.join("; ") + ".");
  }
  const types = (list) => list.map((t) => decoder.decode(t.text)).join(w.and);
  for (const c of why.clashes) parts.push(w.clash(decoder.decode(c.name), types(c.left), types(c.right)));
  span.textContent = parts.join(" ");
  return span;
}
