// The page: takes the input (typed, pasted, opened, dropped, the example or
// an address's #in=), runs it in the runner and shows what the run gives: the
// status line, the warnings and the refusal (each selects its line), the
// console report and the output file with their downloads, and the steps
// with their explanations. It is the page's one entry, and wires its rooms
// together: the input (editor.js), the runner (runner_client.js), the steps
// and their explanations (steps.js, explain_view.js), the answer
// (answer_view.js), the chain (chain_view.js) and the SQL section
// (sql_view.js), with the words and the status line (status.js) and what
// is shown after the first frame (later.js).
//
// The body's data attributes say where the page is, for scripts and tests
// to wait on: `state` (idle, running, showing: the run is on the screen and
// the rest is filled in, done, failed), `runs` (runs shown), `inputs`
// (inputs put in the box), `runner` (worker or page) and, in an exercise,
// `exercise` (hidden while the joins' results are, then shown) and `hints`
// (how much a wrong answer tells while they are hidden: verdict, rows or
// all).
import * as answerView from "./answer_view.js";
import * as chainView from "./chain_view.js";
import * as editor from "./editor.js";
import * as explainView from "./explain_view.js";
import * as later from "./later.js";
import { messageLine } from "./messages.js";
import * as runnerClient from "./runner_client.js";
import * as share from "./share.js";
import * as sqlView from "./sql_view.js";
import * as status from "./status.js";
import * as steps from "./steps.js";
import * as texts from "./texts.js";

const OUT_NAME = "result.txt"; // the output file's name
const EXAMPLE = "emp_dep.txt";
const $ = (id) => document.getElementById(id);
const body = document.body.dataset;

let shown = null; // the run shown: {result, bytes, decoder}, or null
let exercise = null; // in an exercise: "hidden" while the joins' results are, then "shown"
let hints = "all"; // in an exercise: how much a wrong answer tells while its results are hidden
let runs = 0;
let runNumber = 0;
let ticker = null;

async function run() {
  const bytes = editor.inputBytes();
  const name = editor.name();
  const id = ++runNumber;
  if (body.state === "running") runnerClient.stop();
  body.state = "running";
  const started = performance.now();
  status.set("", "running");
  clearInterval(ticker);
  ticker = setInterval(() => {
    status.set("", "runningFor", ((performance.now() - started) / 1000).toFixed(1));
  }, 500);
  let result = null;
  let failure = null;
  try {
    result = await runnerClient.run(bytes, name, OUT_NAME, async (where) => {
      body.runner = where;
      if (where === "page") {
        // The run blocks the page: let the progress line show first.
        status.set("", "onPage");
        await new Promise((r) => setTimeout(r, 50));
      }
    });
  } catch (e) {
    failure = e;
  }
  if (id !== runNumber) return;
  clearInterval(ticker);
  if (failure) {
    // A worker or a runner that failed is made anew for the next run.
    runnerClient.reset();
    clearRun();
    status.set("failed", "couldNotFinish", failure.message);
    body.state = "failed";
    return;
  }
  show(result, bytes, performance.now() - started);
  body.runs = String(++runs);
  body.state = "showing";
  later.whenSettled(() => {
    if (id === runNumber) body.state = "done";
  });
}

// Shows a run: what is on the screen now, the rest as later.js lets.
function show(result, bytes, totalMs) {
  later.reset();
  const decoder = texts.decoderFor(bytes);
  shown = { result, bytes, decoder };
  const ok = result.status === 0;
  const refusal = result.messages.find((m) => m.refusal);
  if (ok) status.set("ok", "ok", OUT_NAME, result.ms.toFixed(1), totalMs.toFixed(0));
  else if (result.status > 0)
    status.set("refused", "refused", result.status, (w) => (refusal ? messageLine(refusal, w.lang, decoder, false) : ""));
  else status.set("failed", "outOfMemory");
  showTexts();
  showRunWords();
  sqlView.show(bytes, editor.name(), result.status, decoder);
  // The chain's picture stands above the steps, below the first screen.
  chainView.clear();
  later.add(() => {
    chainView.show(result, decoder);
    return false;
  });
}

// The console report and the output file of the run shown; in an exercise
// whose results are hidden, only the report's loaded relations.
function showTexts() {
  const { result, decoder } = shown;
  const ok = result.status === 0;
  const hidden = exercise === "hidden";
  const report = hidden ? result.console.subarray(0, result.reportJoinsAt) : result.console;
  texts.showText($("console"), report, decoder);
  if (hidden && report.length < result.console.length)
    $("console").append("\n" + status.words().hiddenText + "\n");
  $("download-console").disabled = hidden;
  $("output-name").textContent = OUT_NAME;
  texts.showText($("output"), hidden ? new Uint8Array(0) : result.output, decoder);
  $("download").disabled = !ok || hidden;
  $("download-csv").disabled = !ok || hidden;
}

// An exercise: "hidden" or "shown"; null ends it. `level` is how much a
// wrong answer tells in it ("verdict", "rows" or "all"), kept when not given.
function setExercise(state, level = hints) {
  const was = exercise;
  exercise = state;
  hints = state ? level : "all";
  $("exercise").hidden = state !== "hidden";
  if (state) {
    document.body.dataset.exercise = state;
    document.body.dataset.hints = hints;
  } else {
    delete document.body.dataset.exercise;
    delete document.body.dataset.hints;
  }
  showHintsNote();
  if (shown && was === "hidden" && state !== "hidden") showTexts();
}

// The exercise's note of how much a wrong answer tells.
function showHintsNote() {
  $("exercise-hints").textContent = exercise ? status.words().hintsNote[hints] : "";
}

// What the page says in its own words of the run shown: the warnings and
// the refusal (with the exit status), their marks in the input box and the
// steps. A language switch shows them again, not the report nor the
// output file.
function showRunWords() {
  const { result, bytes, decoder } = shown;
  const words = status.words();
  const items = result.messages.map((m) => {
    const li = document.createElement("li");
    li.className = m.refusal ? "refusal" : "warning";
    const b = document.createElement("button");
    b.type = "button";
    b.textContent = messageLine(m, words.lang, decoder, !m.refusal) + (m.refusal ? words.exitStatus(result.status) : "");
    if (m.line > 0) {
      b.dataset.line = String(m.line);
      b.title = words.selectLine(m.line);
      b.onclick = () => editor.selectLine(m.line);
    } else {
      b.disabled = true;
    }
    li.append(b);
    return li;
  });
  $("diagnostics").replaceChildren(...items);
  editor.mark(bytes, result.messages);
  explainView.closeOrigin();
  steps.show(result, decoder, {
    onRow: (k, r, button) => explainView.showOrigin(result, k, r, decoder, button),
    below: (k) => explainView.unmatchedElement(result, k, decoder),
  });
}

// No run shown: after one that could not finish.
function clearRun() {
  later.reset();
  shown = null;
  for (const id of ["console", "output"]) {
    $(id).classList.remove("pieces");
    $(id).replaceChildren();
  }
  $("output-name").textContent = "";
  $("download-console").disabled = true;
  $("download").disabled = true;
  $("download-csv").disabled = true;
  sqlView.clear();
  $("diagnostics").replaceChildren();
  editor.mark(null);
  explainView.closeOrigin();
  chainView.clear();
  steps.clear();
}

// Checks the answer against the run of the input as it is now: run first
// when the run shown is of another input.
async function checkAnswer() {
  const bytes = editor.inputBytes();
  if (!shown || shown.bytes !== bytes) await run();
  if (!shown || shown.bytes !== bytes) return;
  // An exercise's answer tells what its level lets, until its results are shown.
  await answerView.check(shown, exercise === "hidden" ? hints : "all");
  if (exercise === "hidden" && document.body.dataset.answer === "right") setExercise("shown");
}

function example() {
  setExercise(null);
  editor.setInput(texts.embedded("natjoin-example"), EXAMPLE);
}

function loadFromAddress() {
  const from = share.fromAddress();
  if (!from) return false;
  if (from.bytes === null) {
    setExercise(null);
    editor.setInput(texts.embedded("natjoin-example"), EXAMPLE, "badAddress");
    body.state = "idle";
    return true;
  }
  setExercise(from.exercise ? "hidden" : null, from.hints);
  if (from.answer !== null) $("answer").value = from.answer;
  editor.setInput(from.bytes, null, from.exercise ? "fromExercise" : "fromAddress");
  run();
  return true;
}

async function openFile(file) {
  setExercise(null);
  editor.setInput(new Uint8Array(await file.arrayBuffer()), file.name);
}

function init() {
  const wasm = texts.gunzip(texts.embedded("natjoin-wasm"));
  runnerClient.init(wasm, $("natjoin-runner").textContent, location.hash.startsWith("#in="));
  editor.init();
  status.onLanguage(() => {
    editor.sayAgain();
    answerView.sayAgain();
    showHintsNote();
    sqlView.say();
    // The run shown: its report and output file stay as they are.
    if (shown) {
      showRunWords();
      chainView.show(shown.result, shown.decoder);
    }
  });
  status.init();
  $("run").onclick = run;
  $("check").onclick = checkAnswer;
  $("example").onclick = example;
  $("share").onclick = () => share.share(editor.inputBytes());
  $("share-exercise").onclick = () => share.share(editor.inputBytes(), { hints: $("hints").value }, $("answer").value);
  $("show-solution").onclick = () => setExercise("shown");
  $("file").onchange = async (event) => {
    const file = event.target.files[0];
    if (file) await openFile(file);
    event.target.value = "";
  };
  $("download").onclick = () => shown && exercise !== "hidden" && texts.download(shown.result.output, OUT_NAME);
  $("download-csv").onclick = () => exercise !== "hidden" && sqlView.downloadCsv();
  $("download-sql").onclick = sqlView.downloadSql;
  $("download-console").onclick = () => shown && texts.download(shown.result.console, "report.txt");
  document.addEventListener("keydown", (event) => {
    if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      run();
    }
  });
  // A file dropped anywhere on the page is opened.
  const box = $("input");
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
    example();
    body.state = "idle";
  }
}

init();
