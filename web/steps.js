// The steps of a run: each loaded relation, each join's result and the final
// table, as the console report shows them, each a <details> with its title,
// its size and its common attributes. A step's table is made after the first
// frame (at once when it opens), and its rows as they scroll into view, a
// block at a time: a run costs the page what is on the screen, not what the
// run holds.
import { attributes as attributesOf, commonWritten, texts } from "./chain.js";
import * as later from "./later.js";
import protocol from "./protocol.json" with { type: "json" };
import * as status from "./status.js";

const OPEN_CELLS = 20000; // the tables start open when they have fewer cells than this
const BLOCK = 60; // rows made at a time
const $ = (id) => document.getElementById(id);
const words = () => status.words();
// Each step element's function that fills it with its table (a closed one
// is filled when it opens), and each table's function that makes its rows
// up to a given one.
const fills = new WeakMap();
const rowMakers = new WeakMap();

// Shows the steps of `result`. `hooks.onRow(k, r, button)` is called when
// the row number `r` of join `k` is chosen; `hooks.below(k)` gives what a
// join's step shows under its table. With `onlyRelations` (an exercise whose
// results are hidden) only the loaded relations are shown, without their
// row counts.
export function show(result, decoder, hooks, onlyRelations = false) {
  const box = $("steps");
  const steps = onlyRelations ? result.steps.filter((s) => s.kind === protocol.stepKind.relation) : result.steps;
  let cells = 0;
  for (const s of steps) if (s.kind !== protocol.stepKind.final) cells += s.shownRows * s.cols;
  const open = cells < OPEN_CELLS;
  const elements = [];
  let joins = 0;
  let relations = 0;
  let last = null;
  for (const s of steps) {
    if (s.kind === protocol.stepKind.final) {
      if (last) elements.push(stepElement(s, last, joins, decoder, open, hooks, true));
      continue;
    }
    const number = s.kind === protocol.stepKind.join ? ++joins : ++relations;
    elements.push(stepElement(s, s, number, decoder, open, hooks, !onlyRelations));
    last = s;
  }
  if (result.refusedJoin > 0 && !onlyRelations) {
    const note = document.createElement("p");
    note.className = "note refused-join";
    note.textContent = words().refusedJoin;
    elements.push(note);
  }
  box.replaceChildren(...elements);
  // The open steps' tables: those near the screen as they come near it,
  // all of them in the slices after the first frame.
  const toFill = elements.filter((d) => d.open);
  for (const d of toFill) later.whenNear(d, null, fills.get(d));
  let next = 0;
  if (toFill.length > 0)
    later.add(() => {
      fills.get(toFill[next++])();
      return next < toFill.length;
    });
}

// What a step is: "relation 2, dep", or "the result of join 1".
function stepName(step, number, decoder) {
  return step.kind === protocol.stepKind.join ? words().joinStep(number)
    : words().relationStep(number, decoder.decode(step.name));
}

// The element of step `titled`, showing the table of `step` (the same one
// but for the final table, which shows the last step's); its row count in
// its heading with `counted`.
function stepElement(titled, step, number, decoder, open, hooks, counted) {
  const final = titled.kind === protocol.stepKind.final;
  const join = step.kind === protocol.stepKind.join && !final;
  const d = document.createElement("details");
  d.className = "step " + (final ? "final" : join ? "join" : "relation");
  if (!final) d.id = (join ? "join-" : "relation-") + number;
  const summary = document.createElement("summary");
  const title = document.createElement("span");
  title.className = "step-title";
  title.textContent = decoder.decode(titled.title);
  const info = document.createElement("span");
  info.className = "step-info";
  let text = counted ? words().stepInfo(decoder.decode(step.name), step.rows - 1, step.cols)
    : words().stepColumns(decoder.decode(step.name), step.cols);
  if (join) {
    const common = commonWritten(step, decoder);
    text += common.length ? words().joinedOn(common.join(", ")) : words().noCommon;
  }
  info.textContent = text;
  summary.append(title, info);
  d.append(summary);
  const fill = () => {
    if (d.dataset.filled) return;
    d.dataset.filled = "1";
    d.append(tableElement(step, number, decoder, final, join ? hooks.onRow : null));
    if (join) d.append(hooks.below(number));
  };
  fills.set(d, fill);
  // An open step is filled by `show`, a closed one when it opens. Opening
  // it here fires a toggle event too, which is not the reader's.
  d.open = open;
  let ours = open;
  d.addEventListener("toggle", () => {
    if (ours) ours = false;
    else if (d.open) fill();
  });
  return d;
}

function tableElement(step, number, decoder, final, onRow) {
  const wrap = document.createElement("div");
  wrap.className = "table-wrap";
  // A box that may scroll: the keyboard reaches it, and it is named by its table.
  wrap.tabIndex = 0;
  wrap.setAttribute("role", "region");
  const table = document.createElement("table");
  const caption = document.createElement("caption");
  caption.textContent = final ? words().finalTable : stepName(step, number, decoder);
  wrap.setAttribute("aria-label", caption.textContent);
  const rows = texts(step, decoder).rows;
  const thead = document.createElement("thead");
  const tr = document.createElement("tr");
  const corner = document.createElement("th");
  corner.scope = "col";
  corner.className = "rownum";
  corner.textContent = words().rowNumber;
  tr.append(corner);
  const attributes = attributesOf(step, decoder);
  (rows[0] || []).forEach((name, k) => {
    const th = document.createElement("th");
    th.scope = "col";
    // As written (name and type), then as stored, as the report shows it.
    const a = attributes[k];
    if (a && a.type) {
      const w = document.createElement("span");
      w.className = "written";
      w.textContent = a.written;
      th.append(w, " ");
    }
    const attr = document.createElement("span");
    attr.className = "attr";
    attr.textContent = name;
    th.append(attr);
    if (step.common[k] && !final) {
      th.className = "common";
      th.title = words().commonTitle;
      const mark = document.createElement("span");
      mark.className = "mark";
      mark.textContent = " ⋈ ";
      const said = document.createElement("span");
      said.className = "said";
      said.textContent = "(" + words().common + ")";
      mark.append(said);
      th.append(mark);
    }
    tr.append(th);
  });
  thead.append(tr);
  const tbody = document.createElement("tbody");
  let made = 0; // rows made
  const makeRows = (to) => {
    to = Math.min(to, rows.length - 1);
    if (to <= made) return;
    const frag = document.createDocumentFragment();
    for (let r = made + 1; r <= to; ++r) {
      const row = document.createElement("tr");
      row.dataset.row = String(r);
      const th = document.createElement("th");
      th.scope = "row";
      th.className = "rownum";
      if (onRow) {
        const b = document.createElement("button");
        b.type = "button";
        b.textContent = String(r);
        b.setAttribute("aria-label", words().whereFrom(r));
        b.onclick = () => onRow(number, r, b);
        th.append(b);
      } else {
        th.textContent = String(r);
      }
      row.append(th);
      const values = rows[r];
      for (let k = 0; k < step.cols; ++k) {
        const td = document.createElement("td");
        td.textContent = values[k] || "";
        row.append(td);
      }
      frag.append(row);
    }
    tbody.append(frag);
    made = to;
    if (made < rows.length - 1) later.whenNear(tbody.lastElementChild, wrap, () => makeRows(made + BLOCK));
  };
  makeRows(BLOCK);
  rowMakers.set(wrap, makeRows);
  table.append(caption, thead, tbody);
  wrap.append(table);
  if (step.shownRows < step.rows) {
    const more = document.createElement("p");
    more.className = "more";
    more.textContent = words().firstRows(step.shownRows - 1, step.rows - 1);
    wrap.append(more);
  }
  return wrap;
}


export function clear() {
  $("steps").replaceChildren();
}

// Marks row `r` of the step `id` ("relation-2", "join-1"), and its cells
// of the attributes whose stored names are in `names`: the step opens
// and its table is made up to the row.
export function markRow(id, r, names) {
  const d = $(id);
  if (!d) return;
  // Its toggle event would fill a table that opens only later: filled now.
  d.open = true;
  fills.get(d)();
  rowMakers.get(d.querySelector(".table-wrap"))(r);
  const row = d.querySelector('tr[data-row="' + r + '"]');
  if (!row) return;
  row.classList.add("origin-row");
  row.setAttribute("aria-current", "true");
  const heads = [...d.querySelectorAll("thead th")].map((th) => (th.querySelector(".attr") || th).textContent);
  [...row.children].forEach((cell, i) => {
    if (names.has(heads[i])) cell.classList.add("origin-cell");
  });
}

// Takes the marks of a row's origin away.
export function unmark() {
  for (const el of document.querySelectorAll("#steps .origin-row, #steps .origin-cell"))
    el.classList.remove("origin-row", "origin-cell");
  for (const el of document.querySelectorAll("#steps [aria-current]")) el.removeAttribute("aria-current");
}
