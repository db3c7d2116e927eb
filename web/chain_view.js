// The chain as a picture, above the steps: each loaded relation with its row
// count, each join with its common attributes and its result's row count, in
// the chain's order, with a bar under each that shows its rows against the
// largest table's, so that where rows are lost shows at a glance. A join
// without a common attribute is drawn as the cross product it is, in the
// warning's style. Choosing a part opens its step. A paragraph says the same
// in words, for those who do not see the picture.
import { chainOf, commonWritten } from "./chain.js";
import * as status from "./status.js";

const SVG = "http://www.w3.org/2000/svg";
const W = 170; // a part's width
const H = 64; // and height
const GAP = 36;
const $ = (id) => document.getElementById(id);
const words = () => status.words();

function el(name, attrs, text) {
  const e = document.createElementNS(SVG, name);
  for (const [k, v] of Object.entries(attrs)) e.setAttribute(k, String(v));
  if (text !== undefined) e.textContent = text;
  return e;
}

// A text cut to `n` characters, with an ellipsis.
const cut = (s, n) => (s.length > n ? s.slice(0, n - 1) + "…" : s);

// The chain's parts: relations ({kind: "relation", number, name, rows})
// and joins ({kind: "join", number, common: [written], rows, refused}).
function partsOf(result, decoder) {
  const chain = chainOf(result.steps);
  const relations = chain.relations.map((s, j) => ({ kind: "relation", number: j + 1,
                                                     name: decoder.decode(s.name), rows: s.rows - 1 }));
  const joins = chain.joins.map((s, k) => ({ kind: "join", number: k + 1, common: commonWritten(s, decoder),
                                             rows: s.rows - 1, refused: false }));
  if (result.refusedJoin > 0)
    joins.push({ kind: "join", number: result.refusedJoin, common: [], rows: 0, refused: true });
  return { relations, joins };
}

// A part of the picture: a box that opens its step.
function box(x, y, part, max, w) {
  const id = (part.kind === "join" ? "join-" : "relation-") + part.number;
  const a = el("a", { href: "#" + id, class: "part " + part.kind + (part.kind === "join" && !part.refused &&
    part.common.length === 0 ? " cross" : "") + (part.refused ? " refused" : "") });
  let title;
  let lines;
  if (part.kind === "relation") {
    title = w.chainRelation(part.number, part.name, part.rows);
    lines = [part.number + ". " + cut(part.name, 18), w.rowCount(part.rows)];
  } else if (part.refused) {
    title = w.chainRefused(part.number);
    lines = ["⋈ " + part.number, w.refusedShort];
  } else {
    title = w.chainJoin(part.number, part.common, part.rows);
    lines = [(part.common.length ? "⋈ " : "× ") + cut(part.common.length ? part.common.join(", ") : w.crossShort, 20),
             w.rowCount(part.rows)];
  }
  // Its name is its text as shown; the title says it in full.
  a.append(el("title", {}, title));
  a.append(el("rect", { x, y, width: W, height: H, rx: 6 }));
  a.append(el("text", { x: x + 10, y: y + 22 }, lines[0]));
  a.append(el("text", { x: x + 10, y: y + 42, class: "count" }, lines[1]));
  // Its rows against the largest table's.
  const bar = max > 0 ? Math.max(part.rows > 0 ? 2 : 0, Math.round(((W - 20) * part.rows) / max)) : 0;
  a.append(el("rect", { x: x + 10, y: y + 50, width: W - 20, height: 6, class: "bar-room" }));
  a.append(el("rect", { x: x + 10, y: y + 50, width: bar, height: 6, class: "bar" }));
  a.addEventListener("click", (event) => {
    event.preventDefault();
    const d = $(id);
    if (!d) return;
    d.open = true;
    d.scrollIntoView({ block: "start" });
    d.querySelector("summary").focus();
  });
  return a;
}

function arrow(x1, y1, x2, y2) {
  return el("line", { x1, y1, x2, y2, class: "arrow", "marker-end": "url(#chain-head)" });
}

// Draws the chain of `result` in #chain, with its words in #chain-words.
export function show(result, decoder) {
  const box0 = $("chain");
  const { relations, joins } = partsOf(result, decoder);
  if (relations.length === 0) {
    clear();
    return;
  }
  const w = words();
  const max = Math.max(...relations.map((r) => r.rows), ...joins.map((j) => j.rows));
  // Relation 1 and the joins along the bottom; relation k + 1 above join k.
  const columns = 1 + joins.length;
  const width = columns * (W + GAP) - GAP + 20;
  const height = joins.length ? 2 * H + GAP + 20 : H + 20;
  const svg = el("svg", { width, height, viewBox: `0 0 ${width} ${height}`, role: "group",
                          "aria-labelledby": "chain-heading", "aria-describedby": "chain-words" });
  const defs = el("defs", {});
  const marker = el("marker", { id: "chain-head", viewBox: "0 0 10 10", refX: 9, refY: 5,
                                markerWidth: 7, markerHeight: 7, orient: "auto-start-reverse" });
  marker.append(el("path", { d: "M0,0 L10,5 L0,10 z" }));
  defs.append(marker);
  svg.append(defs);
  const bottom = joins.length ? H + GAP + 10 : 10;
  svg.append(box(10, bottom, relations[0], max, w));
  joins.forEach((j, i) => {
    const x = 10 + (i + 1) * (W + GAP);
    const right = relations[i + 1];
    svg.append(arrow(x - GAP, bottom + H / 2, x - 2, bottom + H / 2));
    if (right) {
      svg.append(box(x, 10, right, max, w));
      svg.append(arrow(x + W / 2, 10 + H, x + W / 2, bottom - 2));
    }
    svg.append(box(x, bottom, j, max, w));
  });
  box0.replaceChildren(svg);
  box0.hidden = false;
  $("chain-heading").hidden = false;
  const said = [w.chainRelation(1, relations[0].name, relations[0].rows)];
  joins.forEach((j, i) => {
    if (relations[i + 1]) said.push(w.chainRelation(i + 2, relations[i + 1].name, relations[i + 1].rows));
    said.push(j.refused ? w.chainRefused(j.number) : w.chainJoin(j.number, j.common, j.rows));
  });
  $("chain-words").textContent = said.join(" ");
}

export function clear() {
  $("chain").replaceChildren();
  $("chain").hidden = true;
  $("chain-heading").hidden = true;
  $("chain-words").textContent = "";
}
