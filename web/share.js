// Sharing an input by its address: the page's address with #in= and the
// input's bytes in base64url, copied where the browser lets the page copy;
// and the input such an address brings. An exercise's address adds
// `&exercise` and its settings (exercise.js): `&hints=` with how much a
// wrong answer tells (an older address without it tells all), `&warnings`
// when the input's warnings are shown to the learner, `&solution` when "See
// the solution" is offered, `&lang=` the teacher's language, `&name=` the
// exercise's name and `&answer=` the answer box's text, each text in
// base64url; a plain address is as it always was.
//
// A page opened from a file has an address that opens only on its own
// computer: the note under the address says so, and what to send instead.
import protocol from "./protocol.json" with { type: "json" };
import * as status from "./status.js";
import * as texts from "./texts.js";

const $ = (id) => document.getElementById(id);

// An exercise's settings from what an address or a saved exercise holds:
// a level it does not name tells all; a language it does not know, or
// none, is the learner's; a name or an answer that is not text is none.
export function exerciseSettings({ hints, warnings, solution, lang, name, answer }) {
  return {
    hints: Object.hasOwn(protocol.hints, hints) ? hints : "all",
    warnings: warnings === true,
    solution: solution === true,
    lang: lang === "en" || lang === "hu" ? lang : null,
    name: typeof name === "string" ? name : "",
    answer: typeof answer === "string" && answer !== "" ? answer : null,
  };
}

const textOf = (b64) => new TextDecoder().decode(texts.base64ToBytes(b64));
const b64Of = (text) => texts.bytesToBase64url(new TextEncoder().encode(text));

// What an address brings: {bytes (null when its #in= cannot be read),
// exercise: its settings ({hints, warnings, solution, lang, name, answer}),
// or null}.
function addressInput() {
  const none = { bytes: null, exercise: null };
  const [first, ...rest] = location.hash.slice(1).split("&");
  const m = /^in=([A-Za-z0-9_-]*)$/.exec(first);
  if (!m) return none;
  const params = new Map();
  for (const p of rest) {
    const eq = p.indexOf("=");
    params.set(eq < 0 ? p : p.slice(0, eq), eq < 0 ? "" : p.slice(eq + 1));
  }
  try {
    const bytes = texts.base64ToBytes(m[1]);
    if (!params.has("exercise")) return { bytes, exercise: null };
    return {
      bytes,
      exercise: exerciseSettings({
        hints: params.get("hints"),
        warnings: params.has("warnings"),
        solution: params.has("solution"),
        lang: params.get("lang"),
        name: params.has("name") ? textOf(params.get("name")) : "",
        answer: params.has("answer") ? textOf(params.get("answer")) : null,
      }),
    };
  } catch (e) {
    return none;
  }
}

// The address of `bytes`, an exercise's when `exercise` (its settings) is
// given.
export function addressOf(bytes, exercise = null) {
  let address = location.href.replace(/#.*$/, "") + "#in=" + texts.bytesToBase64url(bytes);
  if (exercise) {
    address += "&exercise&hints=" + exercise.hints;
    if (exercise.warnings) address += "&warnings";
    if (exercise.solution) address += "&solution";
    if (exercise.lang) address += "&lang=" + exercise.lang;
    if (exercise.name) address += "&name=" + b64Of(exercise.name);
    if (exercise.answer) address += "&answer=" + b64Of(exercise.answer);
  }
  return address;
}

// Puts the address of `bytes` in the address bar and copies it; as an
// exercise's when `exercise` (its settings) is given. `said` is added to
// the note under it.
export async function share(bytes, exercise = null, said = "") {
  const words = status.words();
  const address = addressOf(bytes, exercise);
  history.replaceState(null, "", address);
  const note = $("share-note");
  let copied = false;
  try {
    await navigator.clipboard.writeText(address);
    copied = true;
  } catch (e) {
    const field = document.createElement("textarea");
    field.value = address;
    document.body.append(field);
    field.select();
    try {
      copied = document.execCommand("copy");
    } catch (e2) {
      copied = false;
    }
    field.remove();
  }
  note.textContent =
    (copied ? words.copied : words.address) +
    (address.length > 2000000 ? words.tooLong(address.length) : address) +
    (location.protocol === "file:" ? " " + words.fileAddress : "") +
    (said ? " " + said : "");
  note.hidden = false;
}

// What the address brings, as addressInput gives it; null when it
// brings no input.
export function fromAddress() {
  return location.hash.startsWith("#in=") ? addressInput() : null;
}
