// The page: takes the input (typed, pasted, opened, dropped, the example or
// an address's #in=), runs it in the runner (a Web Worker made from the
// runner's script, or the page itself where no worker starts) and shows what
// the run gives: the console report, the output file and its download, the
// warnings and the refusal, and every table as the report shows it.
//
// The input is kept as bytes, as natjoin reads a file: an opened file's or
// an address's bytes run as they are, whatever their encoding; only an edit
// in the text box turns the text into UTF-8. Texts are shown as UTF-8 when
// they are valid UTF-8, otherwise as Latin-2 (ISO 8859-2).
//
// The body's data attributes say where the page is, for scripts and tests
// to wait on: `state` (idle, running, showing, done, failed), `runs` (runs
// shown), `inputs` (inputs put in the box) and `runner` (worker or page).
//
// The page's own words come from words.js, in the language the browser asks
// for or the user chose (remembered); the report, the output file and the
// warnings stay exactly as natjoin writes them. The explanations of a join
// (where a row came from, why a row found no partner) come from explain.js.
"use strict";
(function () {
  const IN_NAME = "input.txt"; // the input's name when it is not an opened file
  const OUT_NAME = "result.txt"; // the output file's name
  // A browser lays out a long text slowly (a text box of 512 KB took a second
  // here), so a large input, report or output file is shown in part at first.
  const INPUT_SHOW_LIMIT = 256 << 10; // characters of the input in the text box
  const PIECE_CHARS = 1 << 21; // a text longer than this is shown in pieces
  const LINES_PER_PIECE = 200;
  const LINE_HEIGHT_EM = 1.35; // as the style sheet sets for pre
  const OPEN_CELLS = 20000; // the tables start open when they have fewer cells than this
  const $ = (id) => document.getElementById(id);

  const input = {
    bytes: new Uint8Array(0),
    name: IN_NAME,
    text: "", // the input as text
    shown: "", // the text put in the text box, before it turned CR LF into LF
    edited: false, // the text box was edited since: its text is the input
  };
  let shown = null; // the run shown: {result, bytes, totalMs, decoder}, or null
  let status = { kind: "", key: "notRun", args: [] }; // what the status line says, in words
  let runs = 0;
  let words = natjoinWords.en;
  let inputNote = []; // the input's notes: [key of words, argument] each
  let inputs = 0; // inputs put in the box: opened, dropped, from the address, the example

  // --- bytes and texts ---------------------------------------------------

  function isUtf8(bytes) {
    try {
      new TextDecoder("utf-8", { fatal: true }).decode(bytes);
      return true;
    } catch (e) {
      return false;
    }
  }

  // A decoder for the texts of a run over `bytes`: UTF-8 when they are, else
  // Latin-2. A byte-order mark stays a character.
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

  function embedded(id) {
    return base64ToBytes($(id).textContent);
  }

  // --- the input -----------------------------------------------------------

  function setInput(bytes, name, note) {
    input.bytes = bytes;
    input.name = name || IN_NAME;
    input.edited = false;
    input.text = inputText(bytes);
    showInput(input.text.length <= INPUT_SHOW_LIMIT);
    $("input-name").textContent = input.name;
    inputNote = [];
    if (note) inputNote.push([note]);
    if (!isUtf8(bytes))
      inputNote.push(["notUtf8", input.text !== decoderFor(bytes).decode(bytes) ? "UTF-16" : "Latin-2"]);
    showInputNote();
    document.body.dataset.inputs = String(++inputs);
  }

  function showInputNote() {
    const text = inputNote.map(([key, arg]) => (typeof words[key] === "function" ? words[key](arg) : words[key]));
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
    box.readOnly = !whole;
    $("edit-all").hidden = whole;
    $("partial-note").hidden = whole;
    showPartialNote();
    showGutter();
  }

  // The note of an input shown in part: how large it is, and how much is shown.
  function showPartialNote() {
    const note = $("partial-note");
    if (!note.hidden) note.textContent = words.partial(input.bytes.length, input.shown.length);
  }

  function inputBytes() {
    if (input.edited) {
      input.bytes = new TextEncoder().encode($("input").value);
      input.edited = false;
    }
    return input.bytes;
  }

  async function openFile(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    setInput(bytes, file.name);
  }

  // The #in= part of an address: the input's bytes, or null.
  function addressInput() {
    const m = /^#in=([A-Za-z0-9_-]*)$/.exec(location.hash);
    if (!m) return null;
    try {
      return base64ToBytes(m[1]);
    } catch (e) {
      return null;
    }
  }

  function shareAddress(bytes) {
    return location.href.replace(/#.*$/, "") + "#in=" + bytesToBase64url(bytes);
  }

  async function share() {
    const address = shareAddress(inputBytes());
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

  // Selects line `n` (counted from 1, as natjoin counts the line feeds of the
  // input) in the text box.
  function selectLine(n) {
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
    const lineHeight = parseFloat(getComputedStyle(box).lineHeight) || 18;
    box.scrollTop = Math.max(0, (n - 3) * lineHeight);
  }

  // --- the editor's line numbers and marks ---------------------------------

  // Numbers the lines of the text box in its gutter, and puts the marks of
  // the latest run's warnings and refusal on their lines: a sign in the
  // gutter, and the line tinted behind the text.
  function showGutter() {
    const box = $("input");
    const lines = (box.value.match(/\n/g) || []).length + 1;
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
    markInput();
  }

  // The marks of the latest run on the lines of the text box, while the box
  // holds the input that ran.
  function markInput() {
    const gutter = $("gutter-lines");
    const marks = $("input-marks");
    for (const d of gutter.querySelectorAll(".marked")) {
      d.classList.remove("marked", "warning", "refusal");
      d.textContent = d.textContent.replace(/^\D+/, "");
    }
    marks.replaceChildren();
    const said = [];
    if (shown && !input.edited && shown.bytes === input.bytes) {
      const lineHeight = parseFloat(getComputedStyle($("input")).lineHeight) || 18;
      for (const m of shown.result.messages) {
        if (m.line <= 0) continue;
        const d = gutter.children[m.line - 1];
        if (!d) continue;
        const refusal = m.kind === "refusal" || d.classList.contains("refusal");
        d.classList.add("marked", refusal ? "refusal" : "warning");
        d.classList.toggle("warning", !refusal);
        d.textContent = (refusal ? "✖ " : "⚠ ") + m.line;
        const tint = document.createElement("div");
        tint.className = "tint " + m.kind;
        tint.style.top = ((m.line - 1) * lineHeight) + "px";
        tint.style.height = lineHeight + "px";
        marks.append(tint);
        said.push(words.lineMark(m.line, m.kind));
      }
    }
    $("input-marks-list").textContent = said.join("; ");
    followScroll();
  }

  function followScroll() {
    const box = $("input");
    $("gutter-lines").style.transform = "translateY(" + -box.scrollTop + "px)";
    $("input-marks").style.transform = "translate(" + -box.scrollLeft + "px, " + -box.scrollTop + "px)";
  }

  // --- the page's language ------------------------------------------------

  const LANG_KEY = "natjoin-lang";

  function chosenLanguage() {
    let lang = null;
    try {
      lang = localStorage.getItem(LANG_KEY);
    } catch (e) {
      lang = null;
    }
    if (natjoinWords[lang]) return lang;
    const asked = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language];
    return asked.some((l) => /^hu\b/i.test(l || "")) ? "hu" : "en";
  }

  function applyLanguage(lang, remember) {
    words = natjoinWords[lang];
    document.documentElement.lang = lang;
    $("lang").value = lang;
    if (remember) {
      try {
        localStorage.setItem(LANG_KEY, lang);
      } catch (e) {
        // A page opened from disk may have no storage: the choice lasts the visit.
      }
    }
    for (const el of document.querySelectorAll("[data-w]")) el.textContent = words[el.dataset.w];
    $("input").setAttribute("aria-label", words.inputLabel);
    $("diagnostics").setAttribute("aria-label", words.diagnostics);
    showInputNote();
    showPartialNote();
    showStatus();
    // The run shown: its report and output file stay as they are.
    if (shown) showRunWords();
  }

  // --- the runner ----------------------------------------------------------

  let wasmBytes = null;
  let worker = null; // a promise of a started worker, or null
  let pageRunner = null; // the runner on the page, once a worker has failed
  let waiting = null; // the run the worker works on: {id, resolve, reject}

  function runnerSource() {
    return $("natjoin-runner").textContent;
  }

  function startWorker() {
    return new Promise((resolve, reject) => {
      let w;
      try {
        const url = URL.createObjectURL(new Blob([runnerSource()], { type: "text/javascript" }));
        w = new Worker(url);
        URL.revokeObjectURL(url);
      } catch (e) {
        reject(e);
        return;
      }
      let ready = false;
      w.onmessage = (event) => {
        const m = event.data;
        if (m.type === "ready") {
          ready = true;
          resolve(w);
        } else if (!ready) {
          reject(new Error(m.message));
        } else if (waiting && m.id === waiting.id) {
          const done = waiting;
          waiting = null;
          if (m.type === "result") done.resolve(m.result);
          else done.reject(new Error(m.message));
        }
      };
      w.onerror = (event) => {
        event.preventDefault();
        const e = new Error(event.message || "the worker stopped");
        if (!ready) reject(e);
        else if (waiting) {
          const done = waiting;
          waiting = null;
          done.reject(e);
        }
      };
      w.postMessage({ type: "init", wasm: wasmBytes });
    });
  }

  function stopWorker() {
    if (worker) worker.then((w) => w.terminate(), () => {});
    worker = null;
    if (waiting) {
      waiting.reject(new Error("stopped"));
      waiting = null;
    }
  }

  async function onPage() {
    if (!pageRunner) {
      if (typeof natjoinRunner !== "function") {
        const script = document.createElement("script");
        script.textContent = runnerSource();
        document.head.append(script);
      }
      pageRunner = natjoinRunner(wasmBytes);
    }
    return pageRunner;
  }

  let nextId = 0;
  async function runBytes(bytes, name) {
    if (!pageRunner) {
      if (!worker) worker = startWorker();
      let w = null;
      try {
        w = await worker;
      } catch (e) {
        worker = null;
      }
      if (w) {
        document.body.dataset.runner = "worker";
        const id = ++nextId;
        return new Promise((resolve, reject) => {
          waiting = { id, resolve, reject };
          w.postMessage({ type: "run", id, bytes, inName: name, outName: OUT_NAME });
        });
      }
    }
    // No worker: the run blocks the page, so let the progress line show first.
    setStatus("", "onPage");
    await new Promise((r) => setTimeout(r, 50));
    document.body.dataset.runner = "page";
    const runner = await onPage();
    return runner.run(bytes, name, OUT_NAME);
  }

  // --- a run ---------------------------------------------------------------

  let runNumber = 0;
  let ticker = null;

  // The status line: of `kind` (ok, refused, failed or none), the word `key`
  // of words.js with `args`. Kept, so that it can be said again in another
  // language.
  function setStatus(kind, key, ...args) {
    status = { kind, key, args };
    showStatus();
  }

  function showStatus() {
    const s = $("status");
    const w = words[status.key];
    s.textContent = typeof w === "function" ? w(...status.args) : w;
    s.className = status.kind;
  }

  async function run() {
    const bytes = inputBytes();
    const name = input.name;
    const id = ++runNumber;
    if (document.body.dataset.state === "running") stopWorker();
    document.body.dataset.state = "running";
    const started = performance.now();
    setStatus("", "running");
    clearInterval(ticker);
    ticker = setInterval(() => {
      setStatus("", "runningFor", ((performance.now() - started) / 1000).toFixed(1));
    }, 500);
    let result = null;
    let failure = null;
    try {
      result = await runBytes(bytes, name);
    } catch (e) {
      failure = e;
    }
    if (id !== runNumber) return;
    clearInterval(ticker);
    if (failure) {
      // A worker or a runner that failed is made anew for the next run.
      stopWorker();
      pageRunner = null;
      clearRun();
      setStatus("failed", "couldNotFinish", failure.message);
      document.body.dataset.state = "failed";
      return;
    }
    document.body.dataset.state = "showing";
    show(result, bytes, performance.now() - started);
    document.body.dataset.runs = String(++runs);
    document.body.dataset.state = "done";
  }

  // --- showing a run -------------------------------------------------------

  // Shows the whole text in `pre`, so that the element's text is the report
  // or the output file exactly. A text of more than PIECE_CHARS characters
  // goes in pieces of LINES_PER_PIECE lines that the browser lays out only
  // when they scroll into view (content-visibility): chain9's 27 MB report as
  // one text froze the page for 7 s; in pieces it shows in under a second.
  // The pieces' textContent is still the whole text, but innerText then holds
  // only the pieces laid out.
  function showText(pre, bytes, decoder) {
    const text = decoder.decode(bytes);
    pre.classList.toggle("pieces", text.length > PIECE_CHARS);
    if (text.length <= PIECE_CHARS) {
      pre.textContent = text;
      return;
    }
    const pieces = [];
    let start = 0;
    while (start < text.length) {
      let end = start;
      let lines = 0;
      while (end < text.length && lines < LINES_PER_PIECE) {
        const nl = text.indexOf("\n", end);
        end = nl < 0 ? text.length : nl + 1;
        ++lines;
      }
      const piece = document.createElement("span");
      piece.className = "piece";
      piece.style.containIntrinsicBlockSize = "auto " + (lines * LINE_HEIGHT_EM).toFixed(2) + "em";
      piece.textContent = text.slice(start, end);
      pieces.push(piece);
      start = end;
    }
    pre.replaceChildren(...pieces);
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

  function show(result, bytes, totalMs) {
    const decoder = decoderFor(bytes);
    shown = { result, bytes, totalMs, decoder };
    const ok = result.status === 0;
    const refusal = result.messages.find((m) => m.kind === "refusal");
    if (ok) {
      setStatus("ok", "ok", OUT_NAME, result.ms.toFixed(1), totalMs.toFixed(0));
    } else if (result.status > 0) {
      setStatus("refused", "refused", result.status, refusal ? decoder.decode(refusal.text) : "");
    } else {
      setStatus("failed", "outOfMemory");
    }

    showText($("console"), result.console, decoder);
    $("download-console").disabled = false;
    $("output-name").textContent = OUT_NAME;
    showText($("output"), result.output, decoder);
    $("download").disabled = !ok;
    showRunWords();
  }

  // What the page says in its own words of the run shown: the warnings and
  // the refusal (with the exit status), their marks in the input box and the
  // steps. A language switch shows them again, not the report nor the
  // output file.
  function showRunWords() {
    const { result, decoder } = shown;
    const list = $("diagnostics");
    list.replaceChildren();
    for (const m of result.messages) {
      const li = document.createElement("li");
      li.className = m.kind;
      const b = document.createElement("button");
      b.type = "button";
      b.textContent = decoder.decode(m.text) + (m.kind === "refusal" ? words.exitStatus(result.status) : "");
      if (m.line > 0) {
        b.dataset.line = String(m.line);
        b.title = words.selectLine(m.line);
        b.onclick = () => selectLine(m.line);
      } else {
        b.disabled = true;
      }
      li.append(b);
      list.append(li);
    }

    markInput();
    showSteps(result, decoder);
  }

  // No run shown: after one that could not finish.
  function clearRun() {
    shown = null;
    for (const id of ["console", "output"]) {
      $(id).classList.remove("pieces");
      $(id).replaceChildren();
    }
    $("output-name").textContent = "";
    $("download-console").disabled = true;
    $("download").disabled = true;
    $("diagnostics").replaceChildren();
    markInput();
    closeOrigin();
    $("steps").replaceChildren();
  }

  function showSteps(result, decoder) {
    const box = $("steps");
    box.replaceChildren();
    closeOrigin();
    const steps = result.steps;
    let cells = 0;
    for (const s of steps) cells += s.shownRows * s.cols;
    const open = cells < OPEN_CELLS;
    let joins = 0;
    let relations = 0;
    for (const s of steps) {
      const number = s.join ? ++joins : ++relations;
      box.append(stepElement(result, s, number, decoder, open, false));
    }
    if (result.status === 0 && steps.length > 0)
      box.append(stepElement(result, steps[steps.length - 1], joins, decoder, open, true));
    else if (result.status > 0 && relations > 1 && joins < relations - 1 &&
             result.messages.some((m) => m.kind === "refusal" && /join nem vegezheto el/.test(decoder.decode(m.text)))) {
      const note = document.createElement("p");
      note.className = "note refused-join";
      note.textContent = words.refusedJoin;
      box.append(note);
    }
  }

  // What a step is: "relation 2, dep", or "the result of join 1".
  function stepName(step, number, decoder) {
    return step.join ? words.joinStep(number) : words.relationStep(number, decoder.decode(step.name));
  }

  // Each step element's function that fills it with its table: a closed one
  // is filled when it opens.
  const stepFills = new WeakMap();

  function stepElement(result, step, number, decoder, open, final) {
    const d = document.createElement("details");
    d.className = "step " + (final ? "final" : step.join ? "join" : "relation");
    if (!final) d.id = (step.join ? "join-" : "relation-") + number;
    const summary = document.createElement("summary");
    const title = document.createElement("span");
    title.className = "step-title";
    title.textContent = final
      ? "-----------------JOIN EREDMENYTABLA------------------"
      : decoder.decode(step.title);
    const info = document.createElement("span");
    info.className = "step-info";
    const header = natjoinExplain.texts(step, decoder).rows[0] || [];
    const common = header.filter((n, k) => step.common[k]);
    let text = words.stepInfo(decoder.decode(step.name), step.rows - 1, step.cols);
    if (step.join && !final) text += common.length ? words.joinedOn(common.join(", ")) : words.noCommon;
    info.textContent = text;
    summary.append(title, info);
    d.append(summary);
    const fill = () => {
      if (d.dataset.filled) return;
      d.dataset.filled = "1";
      d.append(tableElement(result, step, number, decoder, final));
      if (step.join && !final) d.append(unmatchedElement(result, number, decoder));
    };
    stepFills.set(d, fill);
    if (open) {
      d.open = true;
      fill();
    } else {
      d.addEventListener("toggle", () => d.open && fill());
    }
    return d;
  }

  function tableElement(result, step, number, decoder, final) {
    const wrap = document.createElement("div");
    wrap.className = "table-wrap";
    const table = document.createElement("table");
    const caption = document.createElement("caption");
    caption.textContent = final ? words.finalTable : stepName(step, number, decoder);
    const rows = natjoinExplain.texts(step, decoder).rows;
    const thead = document.createElement("thead");
    const tr = document.createElement("tr");
    const corner = document.createElement("th");
    corner.scope = "col";
    corner.className = "rownum";
    corner.textContent = words.rowNumber;
    tr.append(corner);
    (rows[0] || []).forEach((name, k) => {
      const th = document.createElement("th");
      th.scope = "col";
      const attr = document.createElement("span");
      attr.className = "attr";
      attr.textContent = name;
      th.append(attr);
      if (step.common[k] && !final) {
        th.className = "common";
        th.title = words.commonTitle;
        const mark = document.createElement("span");
        mark.className = "mark";
        mark.textContent = " ⋈ ";
        const said = document.createElement("span");
        said.className = "said";
        said.textContent = "(" + words.common + ")";
        mark.append(said);
        th.append(mark);
      }
      tr.append(th);
    });
    thead.append(tr);
    const tbody = document.createElement("tbody");
    const origin = step.join && !final;
    for (let r = 1; r < rows.length; ++r) {
      const row = document.createElement("tr");
      row.dataset.row = String(r);
      const th = document.createElement("th");
      th.scope = "row";
      th.className = "rownum";
      if (origin) {
        const b = document.createElement("button");
        b.type = "button";
        b.textContent = String(r);
        b.setAttribute("aria-label", words.whereFrom(r));
        b.onclick = () => showOrigin(result, number, r, decoder, b);
        th.append(b);
      } else {
        th.textContent = String(r);
      }
      row.append(th);
      for (let k = 0; k < step.cols; ++k) {
        const td = document.createElement("td");
        td.textContent = rows[r][k] || "";
        row.append(td);
      }
      tbody.append(row);
    }
    table.append(caption, thead, tbody);
    wrap.append(table);
    if (step.shownRows < step.rows) {
      const more = document.createElement("p");
      more.className = "more";
      more.textContent = words.firstRows(step.shownRows - 1, step.rows - 1);
      wrap.append(more);
    }
    return wrap;
  }

  // --- where a row came from ---------------------------------------------

  function closeOrigin() {
    const box = $("origin");
    box.hidden = true;
    box.replaceChildren();
    for (const el of document.querySelectorAll("#steps .origin-row, #steps .origin-cell"))
      el.classList.remove("origin-row", "origin-cell");
    for (const el of document.querySelectorAll("#steps [aria-current]")) el.removeAttribute("aria-current");
  }

  // Marks row `r` of the step table `id`, and its cells of the attributes
  // named `names` (stored names).
  function markRow(id, r, names) {
    const d = $(id);
    if (!d) return;
    // Its toggle event would fill a table that opens only later: filled now.
    d.open = true;
    stepFills.get(d)();
    const row = d.querySelector('tr[data-row="' + r + '"]');
    if (!row) return;
    row.classList.add("origin-row");
    row.setAttribute("aria-current", "true");
    const heads = [...d.querySelectorAll("thead th")].map((th) => (th.querySelector(".attr") || th).textContent);
    [...row.children].forEach((cell, i) => {
      if (names.has(heads[i])) cell.classList.add("origin-cell");
    });
  }

  function showOrigin(result, k, r, decoder, from) {
    closeOrigin();
    const o = natjoinExplain.origin(result.steps, k, r, decoder);
    const box = $("origin");
    const h = document.createElement("h4");
    h.id = "origin-heading";
    h.tabIndex = -1;
    h.textContent = words.originHeading(k, r);
    const p = document.createElement("p");
    p.textContent = words.cameFrom;
    const list = document.createElement("ul");
    const names = new Set();
    for (const m of o.matches) for (const a of m.attributes) names.add(a.stored);
    for (const src of o.sources) {
      const li = document.createElement("li");
      li.textContent = words.sourceRow(src.name, src.relation, src.row, src.line);
      list.append(li);
      markRow("relation-" + src.relation, src.row, names);
    }
    box.append(h, p, list);
    if (o.results.length > 1) {
      const p2 = document.createElement("p");
      p2.textContent = words.throughResults;
      const ul = document.createElement("ul");
      for (const res of o.results.slice(1)) {
        const li = document.createElement("li");
        li.textContent = words.resultRow(res.join, res.row);
        ul.append(li);
        markRow("join-" + res.join, res.row, names);
      }
      box.append(p2, ul);
    }
    markRow("join-" + k, r, names);
    const matches = document.createElement("ul");
    matches.className = "matches";
    for (const m of o.matches) {
      const li = document.createElement("li");
      li.textContent = words.joinedBy(m.join) + " " + (m.attributes.length
        ? m.attributes.map((a) => words.equalValue(a.attribute, a.value)).join(", ")
        : words.noCommonAttributes);
      matches.append(li);
    }
    const close = document.createElement("button");
    close.type = "button";
    close.textContent = words.closeOrigin;
    close.onclick = () => {
      closeOrigin();
      if (from && from.isConnected) from.focus();
    };
    box.append(matches, close);
    box.hidden = false;
    box.dataset.join = String(k);
    box.dataset.row = String(r);
    // The panel stands above the steps: the reader goes there, and Close
    // brings them back to the row.
    h.focus();
  }

  // --- rows without a partner, and why ------------------------------------

  // A row of a join's side: "row 2 of dep (input line 9)", or of the result
  // so far with the input lines of its sources where they are known.
  function rowLabel(row, ofResult) {
    const what = ofResult ? words.resultRowOf(row.row) : words.rowOf(row.sources[0].name, row.row);
    return words.unmatchedRow(what, row.sources.length ? words.lineList(row.sources.map((src) => src.line)) : "");
  }

  function unmatchedElement(result, k, decoder) {
    const section = document.createElement("div");
    section.className = "unmatched";
    const h = document.createElement("h4");
    h.textContent = words.unmatchedHeading;
    section.append(h);
    const sides = natjoinExplain.unmatched(result.steps, k, decoder);
    if (sides[0].all === 0 && sides[1].all === 0) {
      const p = document.createElement("p");
      p.className = "all-matched";
      p.textContent = words.everyRowMatched;
      section.append(p);
      return section;
    }
    sides.forEach((u, side) => {
      if (u.all === 0) return;
      const p = document.createElement("p");
      p.textContent = words.noPartner(side === 0 ? words.sideLeft(k) : words.sideRight, u.all);
      const ul = document.createElement("ul");
      ul.className = "side-" + (side === 0 ? "left" : "right");
      for (const row of u.rows) {
        const li = document.createElement("li");
        li.dataset.row = String(row.row);
        const head = document.createElement("span");
        head.className = "which";
        head.textContent = rowLabel(row, u.ofResult);
        li.append(head, " ", whyElement(result, k, side, row.row, decoder));
        ul.append(li);
      }
      section.append(p, ul);
      if (u.all > u.rows.length) {
        const more = document.createElement("p");
        more.className = "more";
        more.textContent = words.moreRows(u.all - u.rows.length);
        section.append(more);
      }
    });
    return section;
  }

  function whyElement(result, k, side, row, decoder) {
    const why = natjoinExplain.whyNot(result.steps, k, side, row, decoder);
    const span = document.createElement("span");
    span.className = "why";
    const parts = [];
    if (why.values.length)
      parts.push(words.itsValues(why.values.map((v) => words.equalValue(v.attribute, v.value)).join(", ")));
    if (why.otherRows === 0) {
      parts.push(words.otherEmpty);
    } else if (why.values.length) {
      const near = why.nearest.map((n) => {
        const what = rowLabel(n, why.nearestOfResult);
        if (!n.parts) return what;
        const miss = n.parts.kind === "integer" ? words.integerMiss : n.parts.kind === "case" ? words.caseMiss : "";
        return words.partsAt(what, n.parts.attribute, n.parts.mine, n.parts.theirs) + miss;
      });
      parts.push(words.nearest(why.agree, why.values.length, why.nearestCount) + " " + near.join("; ") + ".");
    }
    for (const c of why.clashes) parts.push(words.clash(c.name, c.left, c.right));
    span.textContent = parts.join(" ");
    return span;
  }

  // --- wiring --------------------------------------------------------------

  function loadFromAddress() {
    if (!location.hash.startsWith("#in=")) return false;
    const bytes = addressInput();
    if (bytes === null) {
      setInput(embedded("natjoin-example"), "emp_dep.txt", "badAddress");
      document.body.dataset.state = "idle";
      return true;
    }
    setInput(bytes, IN_NAME, "fromAddress");
    run();
    return true;
  }

  function init() {
    wasmBytes = embedded("natjoin-wasm");
    const box = $("input");
    box.addEventListener("input", () => {
      input.edited = true;
      input.text = input.shown = box.value;
      inputNote = [];
      $("input-note").hidden = true;
      showGutter();
      // An emptied box starts a new input, no longer the file that was opened.
      if (box.value === "") {
        input.name = IN_NAME;
        $("input-name").textContent = IN_NAME;
      }
    });
    box.addEventListener("scroll", followScroll);
    $("lang").onchange = () => applyLanguage($("lang").value, true);
    applyLanguage(chosenLanguage(), false);
    $("run").onclick = run;
    $("edit-all").onclick = () => showInput(true);
    $("example").onclick = () => setInput(embedded("natjoin-example"), "emp_dep.txt");
    $("share").onclick = share;
    $("file").onchange = async (event) => {
      const file = event.target.files[0];
      if (file) await openFile(file);
      event.target.value = "";
    };
    $("download").onclick = () => shown && download(shown.result.output, OUT_NAME);
    $("download-console").onclick = () => shown && download(shown.result.console, "report.txt");
    document.addEventListener("keydown", (event) => {
      if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) {
        event.preventDefault();
        run();
      }
    });
    // A file dropped anywhere on the page is opened.
    document.addEventListener("dragover", (event) => {
      event.preventDefault();
      box.classList.add("dropping");
    });
    document.addEventListener("dragleave", () => box.classList.remove("dropping"));
    document.addEventListener("drop", async (event) => {
      event.preventDefault();
      box.classList.remove("dropping");
      const file = event.dataTransfer && event.dataTransfer.files[0];
      if (file) await openFile(file);
    });
    window.addEventListener("hashchange", loadFromAddress);

    if (!loadFromAddress()) {
      setInput(embedded("natjoin-example"), "emp_dep.txt");
      document.body.dataset.state = "idle";
    }
    // The worker starts at once, so that the first run need not wait for it.
    if (!worker && !pageRunner) {
      worker = startWorker();
      worker.catch(() => {});
    }
  }

  init();
})();
