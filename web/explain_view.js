// The explanations on the page, in its words: where a row of a join's result
// came from (a panel above the steps, with the rows marked in the tables),
// and under each join the rows of each side without a partner, each with why
// it found none. What they say is worked out by explain.js.
import * as explain from "./explain.js";
import * as later from "./later.js";
import { nearMissWords } from "./near_miss.js";
import * as status from "./status.js";
import * as steps from "./steps.js";

const BLOCK = 50; // rows without a partner listed at a time, more as the list scrolls into view
const $ = (id) => document.getElementById(id);
const words = () => status.words();

export function closeOrigin() {
  const box = $("origin");
  box.hidden = true;
  box.replaceChildren();
  steps.unmark();
}

// Shows where row `r` of join `k` came from, and marks its rows in the
// tables; `from` is the row's button, which Close goes back to.
export function showOrigin(result, k, r, decoder, from) {
  closeOrigin();
  const w = words();
  const o = explain.origin(result.steps, k, r, decoder);
  const box = $("origin");
  const h = document.createElement("h4");
  h.id = "origin-heading";
  h.tabIndex = -1;
  h.textContent = w.originHeading(k, r);
  const p = document.createElement("p");
  p.textContent = w.cameFrom;
  const list = document.createElement("ul");
  const names = new Set();
  for (const m of o.matches) for (const a of m.attributes) names.add(a.stored);
  for (const src of o.sources) {
    const li = document.createElement("li");
    li.textContent = w.sourceRow(src.name, src.relation, src.row, src.line);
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
      ? m.attributes.map((a) => w.equalValue(a.attribute, a.value)).join(", ")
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
  box.hidden = false;
  box.dataset.join = String(k);
  box.dataset.row = String(r);
  // The panel stands above the steps: the reader goes there, and Close
  // brings them back to the row.
  h.focus();
}

// A row of a join's side: "row 2 of dep (input line 9)", or of the result
// so far with the input lines of its sources where they are known.
function rowLabel(row, ofResult) {
  const w = words();
  const what = ofResult ? w.resultRowOf(row.row) : w.rowOf(row.sources[0].name, row.row);
  return w.unmatchedRow(what, row.sources.length ? w.lineList(row.sources.map((src) => src.line)) : "");
}

// The rows of each side of join `k` without a partner, and why.
export function unmatchedElement(result, k, decoder) {
  const w = words();
  const section = document.createElement("div");
  section.className = "unmatched";
  const h = document.createElement("h4");
  h.textContent = w.unmatchedHeading;
  section.append(h);
  const sides = explain.unmatched(result.steps, k, decoder);
  if (sides[0].all === 0 && sides[1].all === 0) {
    const p = document.createElement("p");
    p.className = "all-matched";
    p.textContent = sides[0].size === 0 && sides[1].size === 0 ? w.bothEmpty : w.everyRowMatched;
    section.append(p);
    return section;
  }
  for (const a of explain.twiceIn(result.steps, k, decoder)) {
    const p = document.createElement("p");
    p.className = "note twice";
    p.textContent = w.twiceNote(a);
    section.append(p);
  }
  sides.forEach((u, side) => {
    if (u.all === 0) return;
    const p = document.createElement("p");
    p.textContent = w.noPartner(side === 0 ? w.sideLeft(k) : w.sideRight, u.all);
    const ul = document.createElement("ul");
    ul.className = "side-" + (side === 0 ? "left" : "right");
    let made = 0;
    const list = (to) => {
      to = Math.min(to, u.rows.length);
      for (; made < to; ++made) {
        const row = u.rows[made];
        const li = document.createElement("li");
        li.dataset.row = String(row.row);
        const head = document.createElement("span");
        head.className = "which";
        head.textContent = rowLabel(row, u.ofResult);
        li.append(head, " ", whyElement(result, k, side, row.row, decoder));
        ul.append(li);
      }
      if (made < u.rows.length) later.whenNear(ul.lastElementChild, null, () => list(made + BLOCK));
    };
    list(BLOCK);
    section.append(p, ul);
    if (u.all > u.rows.length) {
      const more = document.createElement("p");
      more.className = "more";
      more.textContent = w.moreRows(u.all - u.rows.length);
      section.append(more);
    }
  });
  return section;
}

function whyElement(result, k, side, row, decoder) {
  const w = words();
  const why = explain.whyNot(result.steps, k, side, row, decoder);
  const span = document.createElement("span");
  span.className = "why";
  const parts = [];
  if (why.values.length)
    parts.push(w.itsValues(why.values.map((v) => w.equalValue(v.attribute, v.value)).join(", ")));
  if (why.otherRows === 0) {
    parts.push(w.otherEmpty);
  } else if (why.values.length) {
    const near = why.nearest.map((n) => {
      const what = rowLabel(n, why.nearestOfResult);
      if (n.parts.length === 0) return what;
      return w.partsAt(what, n.parts.map((x) => w.partHere(x.attribute, x.mine, x.theirs) + nearMissWords(w, x.kind)));
    });
    parts.push(w.nearest(why.agree, why.values.length, why.nearestCount) + " " + near.join("; ") + ".");
  }
  for (const c of why.clashes) parts.push(w.clash(c.name, c.left.join(w.and), c.right.join(w.and)));
  span.textContent = parts.join(" ");
  return span;
}
