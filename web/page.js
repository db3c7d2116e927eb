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
  let current = null; // the latest run's result
  let runs = 0;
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
    const lossy = !isUtf8(bytes);
    const notes = [];
    if (note) notes.push(note);
    if (lossy)
      notes.push(
        "This input is not UTF-8 text: it is shown as " +
          (input.text !== decoderFor(bytes).decode(bytes) ? "UTF-16" : "Latin-2") +
          ", and it runs as the bytes it is. An edit here turns it into UTF-8.");
    $("input-note").textContent = notes.join(" ");
    $("input-note").hidden = notes.length === 0;
    document.body.dataset.inputs = String(++inputs);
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
    if (!whole)
      $("partial-note").textContent =
        "The input is large (" + input.bytes.length.toLocaleString("en") + " bytes): the box shows its first " +
        text.length.toLocaleString("en") + " characters and cannot be edited. It runs whole.";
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
      (copied ? "The address of this input is copied: " : "The address of this input: ") +
      (address.length > 2000000
        ? "(" + address.length + " characters: too long for most browsers)"
        : address);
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
    setStatus("Running on the page itself (no worker could start): the page waits until it ends…", "");
    await new Promise((r) => setTimeout(r, 50));
    document.body.dataset.runner = "page";
    const runner = await onPage();
    return runner.run(bytes, name, OUT_NAME);
  }

  // --- a run ---------------------------------------------------------------

  let runNumber = 0;
  let ticker = null;

  function setStatus(text, kind) {
    const s = $("status");
    s.textContent = text;
    s.className = kind || "";
  }

  async function run() {
    const bytes = inputBytes();
    const name = input.name;
    const id = ++runNumber;
    if (document.body.dataset.state === "running") stopWorker();
    document.body.dataset.state = "running";
    const started = performance.now();
    setStatus("Running…", "");
    clearInterval(ticker);
    ticker = setInterval(() => {
      setStatus("Running… " + ((performance.now() - started) / 1000).toFixed(1) + " s", "");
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
      current = null;
      setStatus("The run could not finish: " + failure.message, "failed");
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
    current = result;
    const decoder = decoderFor(bytes);
    const ok = result.status === 0;
    const refusal = result.messages.find((m) => m.kind === "refusal");
    if (ok) {
      setStatus(
        "Exit status 0: the output file " + OUT_NAME + " is written. The run took " +
          result.ms.toFixed(1) + " ms (" + totalMs.toFixed(0) + " ms with the page's part).",
        "ok");
    } else if (result.status > 0) {
      setStatus(
        "Refused: exit status " + result.status + ", no output file is written. " +
          (refusal ? decoder.decode(refusal.text) : ""),
        "refused");
    } else {
      setStatus("The run ran out of memory: the input is too large for this browser.", "failed");
    }

    showText($("console"), result.console, decoder);
    $("download-console").disabled = false;
    $("output-name").textContent = OUT_NAME;
    showText($("output"), result.output, decoder);
    $("download").disabled = !ok;

    const list = $("diagnostics");
    list.replaceChildren();
    for (const m of result.messages) {
      const li = document.createElement("li");
      li.className = m.kind;
      const b = document.createElement("button");
      b.type = "button";
      b.textContent =
        decoder.decode(m.text) + (m.kind === "refusal" ? "  (exit status " + result.status + ")" : "");
      if (m.line > 0) {
        b.dataset.line = String(m.line);
        b.title = "Select line " + m.line + " of the input";
        b.onclick = () => selectLine(m.line);
      } else {
        b.disabled = true;
      }
      li.append(b);
      list.append(li);
    }

    showSteps(result, decoder);
  }

  function showSteps(result, decoder) {
    const box = $("steps");
    box.replaceChildren();
    const steps = result.steps;
    let cells = 0;
    for (const s of steps) cells += s.shownRows * s.cols;
    const open = cells < OPEN_CELLS;
    for (const s of steps) box.append(stepElement(s, decoder, open, false));
    if (result.status === 0 && steps.length > 0)
      box.append(stepElement(steps[steps.length - 1], decoder, open, true));
  }

  function stepElement(step, decoder, open, final) {
    const d = document.createElement("details");
    d.className = "step " + (final ? "final" : step.join ? "join" : "relation");
    const summary = document.createElement("summary");
    const title = document.createElement("span");
    title.className = "step-title";
    title.textContent = final
      ? "-----------------JOIN EREDMENYTABLA------------------"
      : decoder.decode(step.title);
    const info = document.createElement("span");
    info.className = "step-info";
    const names = decoder.decode(step.name);
    const header = rowsOf(step, decoder, 1)[0] || [];
    const common = header.filter((n, k) => step.common[k]);
    let text = " " + names + ": " + (step.rows - 1) + " rows, " + step.cols + " columns";
    if (step.join && !final)
      text += common.length ? "; joined on " + common.join(", ") : "; no common attribute";
    info.textContent = text;
    summary.append(title, info);
    d.append(summary);
    const fill = () => {
      if (d.dataset.filled) return;
      d.dataset.filled = "1";
      d.append(tableElement(step, decoder));
    };
    if (open) {
      d.open = true;
      fill();
    } else {
      d.addEventListener("toggle", () => d.open && fill());
    }
    return d;
  }

  // The first `limit` rows of a step (header row included) as texts.
  function rowsOf(step, decoder, limit) {
    let bytes = step.cells;
    if (limit !== undefined) {
      let at = -1;
      for (let i = 0; i < limit; ++i) {
        at = bytes.indexOf(10, at + 1);
        if (at < 0) break;
      }
      if (at >= 0) bytes = bytes.subarray(0, at + 1);
    }
    const lines = decoder.decode(bytes).split("\n");
    lines.pop();
    return lines.map((l) => l.split("\t"));
  }

  function tableElement(step, decoder) {
    const wrap = document.createElement("div");
    wrap.className = "table-wrap";
    const table = document.createElement("table");
    const rows = rowsOf(step, decoder);
    const thead = document.createElement("thead");
    const tr = document.createElement("tr");
    (rows[0] || []).forEach((name, k) => {
      const th = document.createElement("th");
      th.textContent = name;
      if (step.common[k]) {
        th.className = "common";
        th.title = "common attribute of the join";
      }
      tr.append(th);
    });
    thead.append(tr);
    const tbody = document.createElement("tbody");
    for (let r = 1; r < rows.length; ++r) {
      const row = document.createElement("tr");
      for (let k = 0; k < step.cols; ++k) {
        const td = document.createElement("td");
        td.textContent = rows[r][k] || "";
        row.append(td);
      }
      tbody.append(row);
    }
    table.append(thead, tbody);
    wrap.append(table);
    if (step.shownRows < step.rows) {
      const more = document.createElement("p");
      more.className = "more";
      more.textContent =
        "The first " + (step.shownRows - 1) + " of " + (step.rows - 1) +
        " rows; the console report has them all.";
      wrap.append(more);
    }
    return wrap;
  }

  // --- wiring --------------------------------------------------------------

  function loadFromAddress() {
    if (!location.hash.startsWith("#in=")) return false;
    const bytes = addressInput();
    if (bytes === null) {
      setInput(embedded("natjoin-example"), "emp_dep.txt",
               "The address's #in= is not base64url: the example is shown instead.");
      document.body.dataset.state = "idle";
      return true;
    }
    setInput(bytes, IN_NAME, "The input came with the page's address.");
    run();
    return true;
  }

  function init() {
    wasmBytes = embedded("natjoin-wasm");
    const box = $("input");
    box.addEventListener("input", () => {
      input.edited = true;
      input.text = input.shown = box.value;
      $("input-note").hidden = true;
      // An emptied box starts a new input, no longer the file that was opened.
      if (box.value === "") {
        input.name = IN_NAME;
        $("input-name").textContent = IN_NAME;
      }
    });
    $("run").onclick = run;
    $("edit-all").onclick = () => showInput(true);
    $("example").onclick = () => setInput(embedded("natjoin-example"), "emp_dep.txt");
    $("share").onclick = share;
    $("file").onchange = async (event) => {
      const file = event.target.files[0];
      if (file) await openFile(file);
      event.target.value = "";
    };
    $("download").onclick = () => current && download(current.output, OUT_NAME);
    $("download-console").onclick = () => current && download(current.console, "report.txt");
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
