// The page's language and its status line. The page's own words come from
// words.js, in the language the browser asks for or the user chose
// (remembered); the report and the output file stay exactly as natjoin
// writes them. The status line is kept as a word and its values, so
// that it can be said again in another language.
import { languages, say } from "./words.js";

const LANG_KEY = "natjoin-lang";
const $ = (id) => document.getElementById(id);
let current = languages.en; // the words of the page's language
let status = { kind: "", key: "notRun", args: [] };
const listeners = []; // told when the language changes

// The language the user chose (remembered), else `preferred` (an
// exercise's), else the one the browser asks for.
function chosenLanguage(preferred) {
  let lang = null;
  try {
    lang = localStorage.getItem(LANG_KEY);
  } catch (e) {
    lang = null;
  }
  if (languages[lang]) return lang;
  if (languages[preferred]) return preferred;
  const asked = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language];
  return asked.some((l) => /^hu\b/i.test(l || "")) ? "hu" : "en";
}

function show() {
  const s = $("status");
  s.textContent = say(current, status.key, ...status.args.map((a) => (typeof a === "function" ? a(current) : a)));
  s.className = status.kind;
}

function applyLanguage(lang, remember) {
  current = languages[lang];
  document.documentElement.lang = lang;
  $("lang").value = lang;
  if (remember) {
    try {
      localStorage.setItem(LANG_KEY, lang);
    } catch (e) {
      // A page opened from disk may have no storage: the choice lasts the visit.
    }
  }
  for (const el of document.querySelectorAll("[data-w]")) el.textContent = current[el.dataset.w];
  $("diagnostics").setAttribute("aria-label", current.diagnostics);
  $("answer").setAttribute("aria-label", current.answerLabel);
  show();
  for (const f of listeners) f();
}

// The words of the page's language.
export function words() {
  return current;
}

// Sets the language the user chose, or `preferred` (an exercise's), or the
// one the browser asks for, and lets the user choose another.
export function init(preferred = null) {
  $("lang").onchange = () => applyLanguage($("lang").value, true);
  applyLanguage(chosenLanguage(preferred), false);
}

// Calls `f` after each change of language.
export function onLanguage(f) {
  listeners.push(f);
}

// The status line: of `kind` (ok, refused, failed or none), the word
// `key` of words.js with `args`; an argument that is a function is called
// with the words of the page's language, so that what it says is said again
// in another language.
export function set(kind, key, ...args) {
  status = { kind, key, args };
  show();
}
