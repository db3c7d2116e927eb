// An exercise that travels as a file, and a learner's answer handed in.
//
// The teacher can save an exercise as one HTML file: this page as it was
// loaded, with the exercise's input and settings in a script element of its
// own ("natjoin-exercise", JSON: `in`, the input's bytes in base64url, and
// the settings that an exercise's address carries, share.js), so that it
// opens by double-click on any computer, offline, as that exercise. A
// learner saves the answer box as a text file named after the exercise and
// the learner, which natjoin --check reads as it is.
import { exerciseSettings } from "./share.js";
import * as texts from "./texts.js";

const ELEMENT = "natjoin-exercise";
let pristine = null; // the page's document as it was loaded

// Keeps the page as it was loaded, before anything of it changes: the saved
// exercise is made of it.
export function keepPage() {
  pristine = document.documentElement.cloneNode(true);
}

// The exercise this page holds, as a saved exercise file does: {bytes,
// exercise: its settings}, or null.
export function embedded() {
  const el = document.getElementById(ELEMENT);
  if (!el) return null;
  try {
    const data = JSON.parse(el.textContent);
    return { bytes: texts.base64ToBytes(data.in), exercise: exerciseSettings(data) };
  } catch (e) {
    return null;
  }
}

// A name as a file's name on any system: no character that Windows, macOS
// or Linux keeps out of one, no control character, blanks as one, no dot or
// blank at its ends, at most 80 characters; `fallback` when nothing is left.
export function fileNamePart(name, fallback) {
  const cleaned = [...name.normalize("NFC").replace(/[\\/:*?"<>|\u0000-\u001f\u007f]/g, "_")
    .replace(/\s+/g, " ").replace(/^[ .]+|[ .]+$/g, "")].slice(0, 80).join("").trim();
  return cleaned || fallback;
}

// The page of the exercise: the page as loaded, titled by the exercise's
// name, holding the input `bytes` and the exercise's settings.
export function exercisePage(bytes, settings) {
  const root = pristine.cloneNode(true);
  const old = root.querySelector("#" + ELEMENT);
  if (old) old.remove();
  const el = document.createElement("script");
  el.type = "application/json";
  el.id = ELEMENT;
  // No "<" inside: the element ends only at its own end tag.
  el.textContent = JSON.stringify({ in: texts.bytesToBase64url(bytes), ...settings }).replace(/</g, "\\u003c");
  root.querySelector("#natjoin-example").before(el, "\n");
  if (settings.name) root.querySelector("title").textContent = "natjoin: " + settings.name;
  return "<!DOCTYPE html>\n" + root.outerHTML + "\n";
}

// Saves the exercise as a file named after it.
export function saveExercise(bytes, settings, fallbackName) {
  const html = new TextEncoder().encode(exercisePage(bytes, settings));
  texts.download(html, fileNamePart(settings.name, fallbackName) + ".html");
}

// Saves `answer` as the answer file of learner `learner` to the exercise
// `exerciseName`: "EXERCISE - LEARNER.txt", as natjoin --check reads it,
// in the encoding of the exercise's input `input` (bytes), whose values it
// is compared with.
export function saveAnswer(answer, exerciseName, learner, input) {
  const text = answer.endsWith("\n") || answer === "" ? answer : answer + "\n";
  const name = fileNamePart(exerciseName, "exercise") + " - " + fileNamePart(learner, "answer") + ".txt";
  texts.download(texts.encoderFor(texts.decoderFor(input))(text), name);
  return name;
}
