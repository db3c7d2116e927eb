// Bytes and texts: which decoder shows a run's texts, the input's text, the
// base64 of addresses and embedded parts, downloads, and a long text shown in
// a <pre> in pieces that are laid out only as they scroll into view.
//
// A run's texts are shown as UTF-8 when its input is valid UTF-8, otherwise
// as Latin-2 (ISO 8859-2); a byte-order mark stays a character.
import * as later from "./later.js";

// A longer text than this goes in pieces of about this many bytes.
const PIECE_BYTES = 16 << 10;
const LINE_HEIGHT_EM = 1.35; // as the style sheet sets for pre

export function isUtf8(bytes) {
  try {
    new TextDecoder("utf-8", { fatal: true }).decode(bytes);
    return true;
  } catch (e) {
    return false;
  }
}

export function decoderFor(bytes) {
  return isUtf8(bytes)
    ? new TextDecoder("utf-8", { ignoreBOM: true })
    : new TextDecoder("iso-8859-2");
}

// Text as bytes in the encoding that `decoder` (decoderFor's) reads: what a
// learner types as an answer to a Latin-2 input is compared with the input's
// Latin-2 bytes. A character that Latin-2 lacks is written as UTF-8.
export function encoderFor(decoder) {
  const utf8 = new TextEncoder();
  if (decoder.encoding === "utf-8") return (text) => utf8.encode(text);
  const byteOf = new Map();
  for (let b = 0; b < 256; ++b) byteOf.set(decoder.decode(Uint8Array.of(b)), b);
  return (text) => {
    const out = [];
    for (const c of text) {
      const b = byteOf.get(c);
      if (b !== undefined) out.push(b);
      else out.push(...utf8.encode(c));
    }
    return Uint8Array.from(out);
  };
}

// The input as the text box shows it: a UTF-16 file as UTF-16.
export function inputText(bytes) {
  if (bytes.length >= 2 && bytes[0] === 0xff && bytes[1] === 0xfe)
    return new TextDecoder("utf-16le", { ignoreBOM: true }).decode(bytes);
  if (bytes.length >= 2 && bytes[0] === 0xfe && bytes[1] === 0xff)
    return new TextDecoder("utf-16be", { ignoreBOM: true }).decode(bytes);
  return decoderFor(bytes).decode(bytes);
}

export function base64ToBytes(text) {
  const binary = atob(text.replace(/-/g, "+").replace(/_/g, "/").replace(/\s+/g, ""));
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// base64url without padding.
export function bytesToBase64url(bytes) {
  let binary = "";
  for (let i = 0; i < bytes.length; i += 0x8000)
    binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

// The bytes put in the page at the element `id`, as base64.
export function embedded(id) {
  return base64ToBytes(document.getElementById(id).textContent);
}

// The bytes of a gzip stream.
export async function gunzip(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("gzip"));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

export function download(bytes, name) {
  const url = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
  const a = document.createElement("a");
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// Where the piece of `bytes` that starts at `at` ends: at the first line
// feed after PIECE_BYTES bytes, or at the end. A line feed is no part of a
// longer character in UTF-8 or Latin-2, so each piece decodes alone.
function pieceEnd(bytes, at) {
  if (bytes.length - at <= PIECE_BYTES) return bytes.length;
  const nl = bytes.indexOf(10, at + PIECE_BYTES);
  return nl < 0 ? bytes.length : nl + 1;
}

function lineFeeds(bytes) {
  let n = 0;
  for (let i = 0; i < bytes.length; ++i) if (bytes[i] === 10) ++n;
  return n;
}

// Shows `bytes` whole in `pre`, so that its text is the report or the
// output file exactly. A text of more than PIECE_BYTES bytes goes in
// pieces that the browser lays out only when they scroll into view
// (content-visibility): the first piece at once, the others in the slices
// of later.js, with a block that keeps their room meanwhile (their
// lines guessed from the first piece's). The pieces' textContent is the
// whole text once they are all in, but innerText then holds only the
// pieces laid out.
export function showText(pre, bytes, decoder) {
  if (bytes.length <= PIECE_BYTES) {
    pre.classList.remove("pieces");
    pre.textContent = decoder.decode(bytes);
    return;
  }
  pre.classList.add("pieces");
  let at = pieceEnd(bytes, 0);
  const bytesPerLine = at / Math.max(1, lineFeeds(bytes.subarray(0, at)));
  const piece = (start, end) => {
    const p = document.createElement("span");
    p.className = "piece";
    // Its room until it is first laid out.
    p.style.containIntrinsicBlockSize = "auto " + (((end - start) / bytesPerLine) * LINE_HEIGHT_EM).toFixed(2) + "em";
    p.textContent = decoder.decode(bytes.subarray(start, end));
    return p;
  };
  const rest = document.createElement("span");
  rest.className = "rest";
  const room = () => {
    rest.style.height = (((bytes.length - at) / bytesPerLine) * LINE_HEIGHT_EM).toFixed(2) + "em";
  };
  room();
  pre.replaceChildren(piece(0, at), rest);
  later.add(() => {
    const end = pieceEnd(bytes, at);
    rest.before(piece(at, end));
    at = end;
    if (at < bytes.length) {
      room();
      return true;
    }
    rest.remove();
    return false;
  });
}
