// Sharing an input by its address: the page's address with #in= and the
// input's bytes in base64url, copied where the browser lets the page copy;
// and the input such an address brings. An exercise's address adds
// `&exercise`, `&hints=` with how much a wrong answer tells (verdict, rows
// or all; an older address without it tells all), and `&answer=` with the
// answer box's text in base64url when there is one; a plain address is as
// it always was.
import * as status from "./status.js";
import * as texts from "./texts.js";

const $ = (id) => document.getElementById(id);

// What an address brings: {bytes (null when its #in= cannot be read),
// exercise, hints (in an exercise: "verdict", "rows" or "all"), answer (a
// text, or null)}.
function addressInput() {
  const none = { bytes: null, exercise: false, hints: null, answer: null };
  const m = /^#in=([A-Za-z0-9_-]*)(&exercise(?:&hints=(verdict|rows|all))?(?:&answer=([A-Za-z0-9_-]*))?)?$/
    .exec(location.hash);
  if (!m) return none;
  try {
    return {
      bytes: texts.base64ToBytes(m[1]),
      exercise: Boolean(m[2]),
      hints: m[2] ? m[3] || "all" : null,
      answer: m[4] === undefined ? null : new TextDecoder().decode(texts.base64ToBytes(m[4])),
    };
  } catch (e) {
    return none;
  }
}

function shareAddress(bytes, exercise, answer) {
  let address = location.href.replace(/#.*$/, "") + "#in=" + texts.bytesToBase64url(bytes);
  if (exercise) {
    address += "&exercise&hints=" + exercise.hints;
    if (answer) address += "&answer=" + texts.bytesToBase64url(new TextEncoder().encode(answer));
  }
  return address;
}

// Puts the address of `bytes` in the address bar and copies it; as an
// exercise's when `exercise` ({hints}) is given, with `answer` when it is
// not empty.
export async function share(bytes, exercise = null, answer = "") {
  const words = status.words();
  const address = shareAddress(bytes, exercise, answer.trim() === "" ? "" : answer);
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
    (address.length > 2000000 ? words.tooLong(address.length) : address);
  note.hidden = false;
}

// What the address brings, as addressInput gives it; null when it
// brings no input.
export function fromAddress() {
  return location.hash.startsWith("#in=") ? addressInput() : null;
}
