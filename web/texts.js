// Bytes and texts: which decoder shows a run's texts, the input's text, the
// base64 of addresses and embedded parts, downloads, and a long text shown in
// a <pre> in pieces that are laid out only as they scroll into view.
//
// A run's texts are shown as UTF-8 when its input is valid UTF-8, otherwise
// as Latin-2 (ISO 8859-2); a byte-order mark stays a character.
"use strict";
const natjoinTexts = (() => {
  // A text of more lines than this goes in pieces of that many lines.
  const LINES_PER_PIECE = 200;
  const LINE_HEIGHT_EM = 1.35; // as the style sheet sets for pre

  function isUtf8(bytes) {
    try {
      new TextDecoder("utf-8", { fatal: true }).decode(bytes);
      return true;
    } catch (e) {
      return false;
    }
  }

  function decoderFor(bytes) {
    return isUtf8(bytes)
      ? new TextDecoder("utf-8", { ignoreBOM: true })
      : new TextDecoder("iso-8859-2");
  }

  // The input as the text box shows it: a UTF-16 file as UTF-16.
  function inputText(bytes) {
    if (bytes.length >= 2 && bytes[0] === 0xff && bytes[1] === 0xfe)
      return new TextDecoder("utf-16le", { ignoreBOM: true }).decode(bytes);
    if (bytes.length >= 2 && bytes[0] === 0xfe && bytes[1] === 0xff)
      return new TextDecoder("utf-16be", { ignoreBOM: true }).decode(bytes);
    return decoderFor(bytes).decode(bytes);
  }

  function base64ToBytes(text) {
    const binary = atob(text.replace(/-/g, "+").replace(/_/g, "/").replace(/\s+/g, ""));
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // base64url without padding.
  function bytesToBase64url(bytes) {
    let binary = "";
    for (let i = 0; i < bytes.length; i += 0x8000)
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
  }

  // The bytes put in the page at the element `id`, as base64.
  function embedded(id) {
    return base64ToBytes(document.getElementById(id).textContent);
  }

  // The bytes of a gzip stream.
  async function gunzip(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("gzip"));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  function download(bytes, name) {
    const url = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    const a = document.createElement("a");
    a.href = url;
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  // The pieces of `bytes`, each {end, lines}: a piece ends after every
  // LINES_PER_PIECE line feeds, and at the end. A line feed is no part of a
  // longer character in UTF-8 or Latin-2, so each piece decodes alone.
  function pieceEnds(bytes) {
    const ends = [];
    let at = 0;
    for (;;) {
      let lines = 0;
      let end = at;
      while (lines < LINES_PER_PIECE) {
        const nl = bytes.indexOf(10, end);
        if (nl < 0) break;
        end = nl + 1;
        ++lines;
      }
      if (lines < LINES_PER_PIECE && end < bytes.length) {
        end = bytes.length;
        ++lines;
      }
      if (end > at) ends.push({ end, lines });
      if (end >= bytes.length) return ends;
      at = end;
    }
  }

  // Shows `bytes` whole in `pre`, so that its text is the report or the
  // output file exactly. A text of more than LINES_PER_PIECE lines goes in
  // pieces that the browser lays out only when they scroll into view
  // (content-visibility): the first piece gets its text at once, a piece
  // that comes near the screen when it does, and the others in the slices of
  // natjoinLater. The pieces' textContent is the whole text once they are
  // filled, but innerText then holds only the pieces laid out.
  function showText(pre, bytes, decoder) {
    const ends = pieceEnds(bytes);
    pre.classList.toggle("pieces", ends.length > 1);
    if (ends.length <= 1) {
      pre.textContent = decoder.decode(bytes);
      return;
    }
    const pieces = [];
    let start = 0;
    for (const { end, lines } of ends) {
      const piece = document.createElement("span");
      piece.className = "piece";
      // Its height until it is laid out: its lines.
      piece.style.containIntrinsicBlockSize = "auto " + (lines * LINE_HEIGHT_EM).toFixed(2) + "em";
      piece.style.minHeight = (lines * LINE_HEIGHT_EM).toFixed(2) + "em";
      pieces.push({ piece, bytes: bytes.subarray(start, end), filled: false });
      start = end;
    }
    const fill = (p) => {
      if (p.filled) return;
      p.filled = true;
      p.piece.textContent = decoder.decode(p.bytes);
      p.piece.style.minHeight = "";
    };
    fill(pieces[0]);
    pre.replaceChildren(...pieces.map((p) => p.piece));
    for (const p of pieces.slice(1)) natjoinLater.whenNear(p.piece, pre, () => fill(p));
    let next = 1;
    natjoinLater.add(() => {
      fill(pieces[next++]);
      return next < pieces.length;
    });
  }

  return { isUtf8, decoderFor, inputText, base64ToBytes, bytesToBase64url, embedded, gunzip, download, showText };
})();
