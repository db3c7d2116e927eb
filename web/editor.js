// The input and its editor: the input's bytes and name, the text box that
// shows it (whole, or its first part when it is large), its gutter of line
// numbers, the marks of the latest run's warnings and refusal on their lines,
// and selecting a line.
//
// The input is kept as bytes, as natjoin reads a file: an opened file's or an
// address's bytes run as they are, whatever their encoding; only an edit in
// the text box turns the text into UTF-8. Its name follows what was done:
// an opened file's name, kept through an edit; input.txt for a text typed
// or pasted over the example or an address's input, and for a paste that
// replaces the whole text.
//
// The box is as high as its lines, up to a screenful; a longer input
// scrolls, its numbers with it, and no line is cut.
import * as status from "./status.js";
import * as texts from "./texts.js";
import { say } from "./words.js";

const IN_NAME = "input.txt"; // the input's name when it is not an opened file
// A browser lays out a long text slowly (a text box of 512 KB took a second
// here), so a large input is shown in part at first.
const INPUT_SHOW_LIMIT = 256 << 10; // characters of the input in the text box
const $ = (id) => document.getElementById(id);
const words = () => status.words();

const MAX_LINES_SHOWN = 30; // the box grows with its lines up to this many
const MIN_LINES_SHOWN = 8;
const input = {
  bytes: new Uint8Array(0),
  name: IN_NAME,
  source: "typed", // where it came from: file, example, address or typed
  text: "", // the input as text
  shown: "", // the text put in the text box, before it turned CR LF into LF
  edited: false, // the text box was edited since: its text is the input
};
let note = []; // the input's notes: [key of words, argument] each
let inputs = 0; // inputs put in the box: opened, dropped, from the address, the example
let marks = null; // the latest run's {bytes, messages}
let lineHeight = 18; // of the text box, in pixels, read once
let readOnly = false; // an exercise's input may not be edited

// Puts `bytes` in the box as the input named `name` (input.txt when none),
// which came from `source` (file, example or address); `noteKey` names a
// note of words.js to say of it.
export function setInput(bytes, name, noteKey, source = "typed") {
  input.bytes = bytes;
  input.name = name || IN_NAME;
  input.source = source;
  input.edited = false;
  input.text = texts.inputText(bytes);
  showInput(input.text.length <= INPUT_SHOW_LIMIT);
  $("input-name").textContent = input.name;
  note = [];
  if (noteKey) note.push([noteKey]);
  if (!texts.isUtf8(bytes))
    note.push(["notUtf8", input.text !== texts.decoderFor(bytes).decode(bytes) ? "UTF-16" : "Latin-2"]);
  showNote();
  document.body.dataset.inputs = String(++inputs);
}

function showNote() {
  const w = words();
  const text = note.map(([key, arg]) => say(w, key, arg));
  $("input-note").textContent = text.join(" ");
  $("input-note").hidden = text.length === 0;
}

// Puts the input in the text box: whole, or its first lines, and then the
// box cannot be edited until the whole input is in it.
function showInput(whole) {
  const box = $("input");
  let text = input.text;
  if (!whole) {
    const cut = text.lastIndexOf("\n", INPUT_SHOW_LIMIT);
    text = text.slice(0, cut > 0 ? cut + 1 : INPUT_SHOW_LIMIT);
  }
  input.shown = text;
  box.value = text;
  box.readOnly = !whole || readOnly;
  $("edit-all").hidden = whole;
  $("partial-note").hidden = whole;
  showPartialNote();
  showGutter();
  requestAnimationFrame(followScroll);
}

// The note of an input shown in part: how large it is, and how much is shown.
function showPartialNote() {
  const p = $("partial-note");
  if (!p.hidden) p.textContent = words().partial(input.bytes.length, input.shown.length);
}

// The input's bytes as they run: the text box's text as UTF-8 once edited.
export function inputBytes() {
  if (input.edited) {
    input.bytes = new TextEncoder().encode($("input").value);
    input.edited = false;
  }
  return input.bytes;
}

// Selects line `n` (counted from 1, as natjoin counts the line feeds of the
// input) in the text box.
export function selectLine(n) {
  let text = input.shown;
  if (text !== input.text && !input.edited && (text.match(/\n/g) || []).length < n) {
    showInput(true);
    text = input.shown;
  }
  let start = 0;
  for (let i = 1; i < n; ++i) {
    const j = text.indexOf("\n", start);
    if (j < 0) {
      start = text.length;
      break;
    }
    start = j + 1;
  }
  let end = text.indexOf("\n", start);
  if (end < 0) end = text.length;
  if (end > start && text[end - 1] === "\r") --end;
  // The text box holds every CR LF as LF.
  const inBox = (at) => at - (text.slice(0, at).match(/\r(?=\n)/g) || []).length;
  const box = $("input");
  box.focus();
  box.setSelectionRange(inBox(start), inBox(end));
  box.scrollTop = Math.max(0, (n - 3) * lineHeight);
}

// Numbers the lines of the text box in its gutter, makes the box as high
// as they are (up to MAX_LINES_SHOWN), and puts the marks on.
function showGutter() {
  const lines = ($("input").value.match(/\n/g) || []).length + 1;
  fitBox(lines);
  const gutter = $("gutter-lines");
  if (gutter.childElementCount !== lines) {
    const frag = document.createDocumentFragment();
    for (let i = gutter.childElementCount; i < lines; ++i) {
      const d = document.createElement("div");
      d.textContent = String(i + 1);
      frag.append(d);
    }
    while (gutter.childElementCount > lines) gutter.lastElementChild.remove();
    gutter.append(frag);
  }
  showMarks();
}

// The marks of the latest run on the lines of the text box, while the box
// holds the input that ran: a sign in the gutter, and the line tinted
// behind the text. Reads nothing of the layout.
function showMarks() {
  const gutter = $("gutter-lines");
  const tints = $("input-marks");
  for (const d of gutter.querySelectorAll(".marked")) {
    d.classList.remove("marked", "warning", "refusal");
    d.textContent = d.textContent.replace(/^\D+/, "");
  }
  tints.replaceChildren();
  const said = [];
  if (marks && !input.edited && marks.bytes === input.bytes) {
    for (const m of marks.messages) {
      if (m.line <= 0) continue;
      const d = gutter.children[m.line - 1];
      if (!d) continue;
      const kind = m.refusal ? "refusal" : "warning";
      const refusal = m.refusal || d.classList.contains("refusal");
      d.classList.add("marked", refusal ? "refusal" : "warning");
      d.classList.toggle("warning", !refusal);
      d.textContent = (refusal ? "✖ " : "⚠ ") + m.line;
      const tint = document.createElement("div");
      tint.className = "tint " + kind;
      tint.style.top = ((m.line - 1) * lineHeight) + "px";
      tint.style.height = lineHeight + "px";
      tints.append(tint);
      said.push(words().lineMark(m.line, kind));
    }
  }
  $("input-marks-list").textContent = said.join("; ");
}

// The box as high as `lines` lines, between MIN_LINES_SHOWN and
// MAX_LINES_SHOWN, and whole lines of them: its padding, its border and a
// scroll bar's height come on top. The gutter shows its numbers no lower
// than the box shows its text, above the scroll bar.
function fitBox(lines) {
  const box = $("input");
  const shownLines = Math.min(MAX_LINES_SHOWN, Math.max(MIN_LINES_SHOWN, lines));
  const bar = box.offsetHeight - box.clientHeight; // the borders and a horizontal scroll bar
  const style = getComputedStyle(box);
  const padding = parseFloat(style.paddingTop) + parseFloat(style.paddingBottom);
  const height = shownLines * lineHeight + padding + bar + "px";
  if (box.style.height !== height) box.style.height = height;
  $("gutter").style.clipPath = "inset(0 0 " + bar + "px 0)";
}

// The gutter and the marks follow the text box's scrolling.
function followScroll() {
  const box = $("input");
  $("gutter-lines").style.transform = "translateY(" + -box.scrollTop + "px)";
  $("input-marks").style.transform = "translate(" + -box.scrollLeft + "px, " + -box.scrollTop + "px)";
}

export function init() {
  const box = $("input");
  lineHeight = parseFloat(getComputedStyle(box).lineHeight) || 18;
  // A paste over the whole text is a new input, whatever was there.
  box.addEventListener("paste", () => {
    if (box.selectionStart === 0 && box.selectionEnd === box.value.length) input.source = "typed";
  });
  box.addEventListener("input", () => {
    input.edited = true;
    input.text = input.shown = box.value;
    note = [];
    $("input-note").hidden = true;
    showGutter();
    // Typed over the example or an address's input, or an emptied box: no
    // longer the file that was opened or the example.
    if (input.source !== "file" || box.value === "") {
      input.source = "typed";
      input.name = IN_NAME;
      $("input-name").textContent = IN_NAME;
    }
  });
  box.addEventListener("scroll", followScroll);
  $("edit-all").onclick = () => showInput(true);
}

// Whether the box may be edited: not in an exercise, nor while it shows a
// large input in part.
export function setReadOnly(on) {
  readOnly = on;
  $("input").readOnly = on || input.shown !== input.text;
}

// The input's name: the opened file's, or input.txt.
export function name() {
  return input.name;
}

// Marks the messages of a run of `bytes`; null for none.
export function mark(bytes, messages) {
  marks = bytes ? { bytes, messages } : null;
  showMarks();
}

// Says the notes again in the page's language.
export function sayAgain() {
  $("input").setAttribute("aria-label", words().inputLabel);
  showNote();
  showPartialNote();
  showMarks();
}
