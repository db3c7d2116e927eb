// The chain as a picture, above the steps: each loaded relation with its row
// count, each join with its common attributes and its result's row count, in
// the chain's order, with a bar under each that shows its rows against the
// largest table's, so that where rows are lost shows at a glance. A join
// without a common attribute is drawn as the cross product it is, in the
// warning's style. A part's label is whole, in as many lines as it needs,
// and the part as high as they are. Choosing a part opens its step. A
// paragraph says the same in words, for those who do not see the picture.
import { chainOf, commonWritten } from "./chain.js";
import * as status from "./status.js";

const SVG = "http://www.w3.org/2000/svg";
const W = 170; // a part's width
const H = 64; // and height, with one line of its label
const LINE = 16; // a line of a label, which grows the part's height
const PAD = 10; // around a part's label
const FONT_PX = 13; // as the style sheet sets for the picture
const GAP = 36;
const $ = (id) => document.getElementById(id);
const words = () => status.words();

function el(name, attrs, text) {
  const e = document.createElementNS(SVG, name);
  for (const [k, v] of Object.entries(attrs)) e.setAttribute(k, String(v));
  if (text !== undefined) e.textContent = text;
  return e;
}

let measure = null; // a canvas's context, which measures a text as the picture's font sets it

function textWidth(s) {
  if (!measure) measure = document.createElement("canvas").getContext("2d");
  measure.font = FONT_PX + "px " + getComputedStyle($("chain")).fontFamily;
  return measure.measureText(s).width;
}

// `s` in lines that each fit in `width` pixels: broken after a blank or a
// comma, and inside a word only where the word alone is wider than a line
// (it then goes on from where the line has got to). Nothing of it is left
// out.
function wrap(s, width) {
  const fits = (t) => textWidth(t.trimEnd()) <= width;
  const lines = [];
  let line = "";
  for (const piece of s.split(/(?<=[ ,])/)) {
    if (fits(line + piece)) {
      line += piece;
    } else if (fits(piece)) {
      lines.push(line.trimEnd());
      line = piece;
    } else {
      // As many of its characters as fit on each line.
      let chars = [...piece];
      while (!fits(line + chars.join(""))) {
        let n = 0;
        while (n < chars.length && fits(line + chars.slice(0, n + 1).join(""))) ++n;
        if (n === 0 && line === "") n = 1;
        lines.push((line + chars.slice(0, n).join("")).trimEnd());
        line = "";
        chars = chars.slice(n);
      }
      line += chars.join("");
    }
  }
  lines.push(line.trimEnd());
  return lines.filter((l, i) => l !== "" || i === lines.length - 1);
}

// A part's label: its lines, and how many of them are the row count, last
// (none when `counted` is false).
function label(part, w, counted) {
  let head;
  if (part.kind === "relation") head = part.number + ". " + part.name;
  else if (part.refused) head = "⋈ " + part.number;
  else head = (part.common.length ? "⋈ " + part.common.join(", ") : "× " + w.crossShort);
  const count = part.refused ? w.refusedShort : counted ? w.rowCount(part.rows) : "";
  const inner = W - 2 * PAD;
  const first = wrap(head, inner);
  const last = count ? wrap(count, inner) : [];
  return { lines: [...first, ...last], counts: last.length };
}

// The height of a part whose label has `lines` lines.
const heightOf = (lines) => H + (lines - 2) * LINE;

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

// What a part says in words: with its row count when `counted`.
function said(part, w, counted) {
  const rows = counted ? part.rows : null;
  return part.kind === "relation" ? w.chainRelation(part.number, part.name, rows)
    : part.refused ? w.chainRefused(part.number) : w.chainJoin(part.number, part.common, rows);
}

// A part of the picture, `h` high: a box that opens its step; its rows as a
// bar when `counted`.
function box(x, y, h, part, max, w, counted) {
  const id = (part.kind === "join" ? "join-" : "relation-") + part.number;
  const a = el("a", { href: "#" + id, class: "part " + part.kind + (part.kind === "join" && !part.refused &&
    part.common.length === 0 ? " cross" : "") + (part.refused ? " refused" : "") });
  const title = said(part, w, counted);
  const { lines, counts } = label(part, w, counted);
  // Its name is its text as shown; the title says it in full.
  a.append(el("title", {}, title));
  a.append(el("rect", { x, y, width: W, height: h, rx: 6 }));
  // The label's lines from the top, the row count a little apart.
  lines.forEach((line, i) => {
    const count = i >= lines.length - counts;
    a.append(el("text", { x: x + PAD, y: y + 22 + i * LINE + (count ? 4 : 0), ...(count ? { class: "count" } : {}) },
                line));
  });
  // Its rows against the largest table's, at the foot.
  if (counted) {
    const bar = max > 0 ? Math.max(part.rows > 0 ? 2 : 0, Math.round(((W - 20) * part.rows) / max)) : 0;
    a.append(el("rect", { x: x + PAD, y: y + h - 14, width: W - 20, height: 6, class: "bar-room" }));
    a.append(el("rect", { x: x + PAD, y: y + h - 14, width: bar, height: 6, class: "bar" }));
  }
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

// Draws the chain of `result` in #chain, with its words in #chain-words;
// without a row count anywhere when `counted` is false (an exercise whose
// results are hidden).
export function show(result, decoder, counted = true) {
  const box0 = $("chain");
  const { relations, joins } = partsOf(result, decoder);
  if (relations.length === 0) {
    clear();
    return;
  }
  const w = words();
  const max = Math.max(...relations.map((r) => r.rows), ...joins.map((j) => j.rows));
  // Relation 1 and the joins along the bottom; relation k + 1 above join k.
  // Each row of parts is as high as its longest label needs.
  const columns = 1 + joins.length;
  const width = columns * (W + GAP) - GAP + 20;
  const tallest = (parts) => Math.max(H, ...parts.map((part) => heightOf(label(part, w, counted).lines.length)));
  const top = joins.length ? tallest(relations.slice(1)) : 0;
  const low = tallest([relations[0], ...joins]);
  const height = joins.length ? top + low + GAP + 20 : low + 20;
  const svg = el("svg", { width, height, viewBox: `0 0 ${width} ${height}`, role: "group",
                          "aria-labelledby": "chain-heading", "aria-describedby": "chain-words" });
  const defs = el("defs", {});
  const marker = el("marker", { id: "chain-head", viewBox: "0 0 10 10", refX: 9, refY: 5,
                                markerWidth: 7, markerHeight: 7, orient: "auto-start-reverse" });
  marker.append(el("path", { d: "M0,0 L10,5 L0,10 z" }));
  defs.append(marker);
  svg.append(defs);
  const bottom = joins.length ? top + GAP + 10 : 10;
  svg.append(box(10, bottom, low, relations[0], max, w, counted));
  joins.forEach((j, i) => {
    const x = 10 + (i + 1) * (W + GAP);
    const right = relations[i + 1];
    svg.append(arrow(x - GAP, bottom + low / 2, x - 2, bottom + low / 2));
    if (right) {
      svg.append(box(x, 10, top, right, max, w, counted));
      svg.append(arrow(x + W / 2, 10 + top, x + W / 2, bottom - 2));
    }
    svg.append(box(x, bottom, low, j, max, w, counted));
  });
  box0.replaceChildren(svg);
  box0.hidden = false;
  $("chain-heading").hidden = false;
  const parts = [relations[0]];
  joins.forEach((j, i) => parts.push(...(relations[i + 1] ? [relations[i + 1]] : []), j));
  $("chain-words").textContent = parts.map((part) => said(part, w, counted)).join(" ");
}

export function clear() {
  $("chain").replaceChildren();
  $("chain").hidden = true;
  $("chain-heading").hidden = true;
  $("chain-words").textContent = "";
}
