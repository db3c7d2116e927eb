// The page: takes the input (typed, pasted, opened, dropped, the example,
// an address's #in= or a saved exercise's), runs it in the runner and shows
// what the run gives: the status line, the warnings and the refusal (each
// selects its line), the console report and the output file with their
// downloads, and the steps with their explanations. It is the page's one
// entry, and wires its rooms together: the input (editor.js), the runner
// (runner_client.js), the steps and their explanations (steps.js,
// explain_view.js), the answer (answer_view.js), the chain (chain_view.js),
// the SQL section (sql_view.js), sharing and exercises (share.js,
// exercise.js), with the words and the status line (status.js) and what is
// shown after the first frame (later.js).
//
// An exercise is the learner's view of an input: the input, read-only, with
// a way to leave the exercise; the answer box, its check and report, and
// handing the answer in; the loaded relations and the chain's picture
// without row counts. Until the answer is right, or the solution is seen
// where the teacher offered it, nothing of the joins' results is made: not
// the report's joins, the output file, the joins' steps, a row count, the
// warnings (shown from the rows level up where the teacher chose), the SQL
// section, the teacher's controls nor the status line of the run.
//
// The body's data attributes say where the page is, for scripts and tests
// to wait on: `state` (idle, running, showing: the run is on the screen and
// the rest is filled in, done, failed), `runs` (runs shown), `inputs`
// (inputs put in the box), `runner` (worker or page) and, in an exercise,
// `exercise` (hidden while the joins' results are, then shown) and `hints`
// (how much a wrong answer tells while they are hidden: verdict, kinds,
// rows or all).
import * as answerView from "./answer_view.js";
import * as chainView from "./chain_view.js";
import * as editor from "./editor.js";
import * as exerciseFile from "./exercise.js";
import * as explainView from "./explain_view.js";
import * as later from "./later.js";
import { messageLine } from "./messages.js";
import protocol from "./protocol.json" with { type: "json" };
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
// The exercise: {settings (share.js), state: "hidden" while the joins'
// results are, then "shown"}, or null.
let exercise = null;
let runs = 0;
let runNumber = 0;
let ticker = null;

// Whether the joins' results are hidden: an exercise whose answer is not
// yet right.
const hidden = () => exercise !== null && exercise.state === "hidden";

// How much a wrong answer tells now: the exercise's level while its results
// are hidden, else everything.
const hintsNow = () => (hidden() ? exercise.settings.hints : "all");

// Whether the run's warnings are shown: outside an exercise's hidden
// results, or where its teacher chose so, from the rows level up.
const warningsShown = () =>
  !hidden() || (exercise.settings.warnings && protocol.hints[exercise.settings.hints] >= protocol.hints.rows);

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
  shown = { result, bytes, decoder, totalMs };
  showStatus();
  showTexts();
  showRunWords();
  showSql();
  // The chain's picture stands above the steps, below the first screen.
  chainView.clear();
  later.add(() => {
    showChain();
    return false;
  });
}

// The status line of the run shown; in an exercise whose results are
// hidden, what the learner is to do (or the input's refusal).
function showStatus() {
  const { result, decoder, totalMs } = shown;
  const refusal = result.messages.find((m) => m.refusal);
  if (result.status === 0 && hidden()) status.set("", "exerciseReady");
  else if (result.status === 0) status.set("ok", "ok", result.ms.toFixed(1), totalMs.toFixed(0));
  else if (result.status > 0)
    status.set("refused", "refused", result.status, (w) => (refusal ? messageLine(refusal, w.lang, decoder, false) : ""));
  else status.set("failed", "outOfMemory");
}

// The console report and the output file of the run shown; in an exercise
// whose results are hidden, only the report's loaded relations.
function showTexts() {
  const { result, decoder } = shown;
  const ok = result.status === 0;
  const report = hidden() ? result.console.subarray(0, result.reportJoinsAt) : result.console;
  texts.showText($("console"), report, decoder);
  if (hidden() && report.length < result.console.length)
    $("console").append("\n" + status.words().hiddenText + "\n");
  $("download-console").disabled = hidden();
  $("output-name").textContent = hidden() ? "" : OUT_NAME;
  texts.showText($("output"), hidden() ? new Uint8Array(0) : result.output, decoder);
  $("download").disabled = !ok || hidden();
  $("download-csv").disabled = !ok || hidden();
}

// The SQL section, which an exercise shows with its results.
function showSql() {
  if (hidden()) sqlView.clear();
  else sqlView.show(shown.bytes, editor.name(), shown.result.status, shown.decoder);
}

function showChain() {
  if (shown) chainView.show(shown.result, shown.decoder, !hidden());
}

// An exercise of `settings` starts, its results hidden; null ends it.
function setExercise(settings) {
  exercise = settings ? { settings, state: "hidden" } : null;
  applyExercise();
}

// The exercise's results are shown: its answer is right, or its solution
// was asked for.
function reveal() {
  if (!hidden()) return;
  exercise.state = "shown";
  applyExercise();
  if (!shown) return;
  later.reset();
  showStatus();
  showTexts();
  showRunWords();
  showSql();
  showChain();
}

// What the exercise (or none) shows of the page's own parts.
function applyExercise() {
  const settings = exercise ? exercise.settings : null;
  if (exercise) {
    body.exercise = exercise.state;
    body.hints = settings.hints;
  } else {
    delete body.exercise;
    delete body.hints;
  }
  $("exercise").hidden = !exercise;
  $("show-solution").hidden = !(hidden() && settings.solution);
  $("hand-in").hidden = !exercise;
  $("exercise-title").textContent = settings && settings.name ? settings.name : "";
  $("exercise-title").hidden = !(settings && settings.name);
  editor.setReadOnly(exercise !== null);
  showHintsNote();
}

// The exercise's note of how much a wrong answer tells.
function showHintsNote() {
  $("exercise-hints").textContent = hidden() ? status.words().hintsNote[exercise.settings.hints] : "";
}

// What the page says in its own words of the run shown: the warnings and
// the refusal (with the exit status), their marks in the input box and the
// steps. A language switch shows them again, not the report nor the
// output file.
function showRunWords() {
  const { result, bytes, decoder } = shown;
  const words = status.words();
  const messages = warningsShown() ? result.messages : result.messages.filter((m) => m.refusal);
  const items = messages.map((m) => {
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
  editor.mark(bytes, messages);
  explainView.closeOrigin();
  steps.show(result, decoder, {
    onRow: (k, r, button) => explainView.showOrigin(result, k, r, decoder, button),
    below: (k) => explainView.unmatchedElement(result, k, decoder),
  }, hidden());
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
  await answerView.check(shown, hintsNow());
  if (hidden() && body.answer === "right") reveal();
}

// The exercise that the teacher's controls make of the input.
function exerciseSettings() {
  return {
    hints: $("hints").value,
    warnings: $("share-warnings").checked,
    solution: $("share-solution").checked,
    lang: status.words().lang,
    name: $("exercise-name").value.trim() || defaultExerciseName(),
    answer: null,
  };
}

// An exercise's name when the teacher gives none: the input's file name
// without its extension.
function defaultExerciseName() {
  return editor.name().replace(/\.[^.]*$/, "") || "exercise";
}

// The exercise's answer box text goes with it, as a start for the learner,
// only when it holds no row of the result: else the exercise would give
// its answer away. A promise of the settings with it, and of what is said
// of it.
async function withAnswer(settings) {
  const answer = $("answer").value;
  if (answer.trim() === "") return { settings, said: "" };
  const bytes = editor.inputBytes();
  if (!shown || shown.bytes !== bytes) await run();
  let common = 0;
  if (shown && shown.bytes === bytes && shown.result.status === 0) {
    try {
      common = await answerView.rowsOfTheResult(answer, shown.decoder);
    } catch (e) {
      return { settings, said: "" };
    }
  }
  if (common > 0) return { settings, said: status.words().answerLeftOut };
  return { settings: { ...settings, answer }, said: "" };
}

async function shareExercise() {
  const { settings, said } = await withAnswer(exerciseSettings());
  await share.share(editor.inputBytes(), settings, said);
}

async function saveExercise() {
  const { settings, said } = await withAnswer(exerciseSettings());
  exerciseFile.saveExercise(editor.inputBytes(), settings, defaultExerciseName());
  const note = $("share-note");
  note.textContent = status.words().exerciseSaved(exerciseFile.fileNamePart(settings.name, defaultExerciseName()) +
                                                  ".html") + (said ? " " + said : "");
  note.hidden = false;
}

// The learner's answer saved as a file named after the exercise and the
// learner.
function saveAnswer() {
  const w = status.words();
  const note = $("hand-in-note");
  const learner = $("learner").value.trim();
  if (learner === "") {
    note.textContent = w.nameFirst;
    $("learner").focus();
    return;
  }
  if ($("answer").value.trim() === "") {
    note.textContent = w.answerEmpty;
    $("answer").focus();
    return;
  }
  const name = exerciseFile.saveAnswer($("answer").value, exercise.settings.name || defaultExerciseName(), learner,
                                       editor.inputBytes());
  note.textContent = w.answerSaved(name);
}

function example() {
  setExercise(null);
  editor.setInput(texts.embedded("natjoin-example"), EXAMPLE, null, "example");
}

// Leaves the exercise for the page of one's own: the example, at a plain
// address.
function leaveExercise() {
  history.replaceState(null, "", location.href.replace(/#.*$/, ""));
  answerView.clear();
  clearRun();
  status.set("", "notRun");
  example();
}

// Opens the exercise or input that the address brings, or else the saved
// exercise that this page holds; false when there is neither.
function loadFromAddress() {
  const from = share.fromAddress() || exerciseFile.embedded();
  if (!from) return false;
  if (from.bytes === null) {
    setExercise(null);
    editor.setInput(texts.embedded("natjoin-example"), EXAMPLE, "badAddress", "example");
    body.state = "idle";
    return true;
  }
  setExercise(from.exercise);
  if (from.exercise) $("answer").value = from.exercise.answer || "";
  editor.setInput(from.bytes, null, from.exercise ? "fromExercise" : "fromAddress", "address");
  run();
  return true;
}

async function openFile(file) {
  setExercise(null);
  editor.setInput(new Uint8Array(await file.arrayBuffer()), file.name, null, "file");
}

function init() {
  exerciseFile.keepPage();
  const wasm = texts.gunzip(texts.embedded("natjoin-wasm"));
  const from = share.fromAddress() || exerciseFile.embedded();
  runnerClient.init(wasm, $("natjoin-runner").textContent, from !== null && from.bytes !== null);
  editor.init();
  status.onLanguage(() => {
    editor.sayAgain();
    answerView.sayAgain();
    showHintsNote();
    sqlView.say();
    // The run shown: its report and output file stay as they are.
    if (shown) {
      showRunWords();
      showChain();
    }
  });
  status.init(from && from.exercise ? from.exercise.lang : null);
  $("run").onclick = run;
  $("check").onclick = checkAnswer;
  $("example").onclick = example;
  $("share").onclick = () => share.share(editor.inputBytes());
  $("share-exercise").onclick = shareExercise;
  $("save-exercise").onclick = saveExercise;
  // The name an exercise gets when the teacher gives none, shown in its field.
  $("exercise-maker").addEventListener("toggle", () => ($("exercise-name").placeholder = defaultExerciseName()));
  $("exercise-name").addEventListener("focus", () => ($("exercise-name").placeholder = defaultExerciseName()));
  $("show-solution").onclick = reveal;
  $("leave-exercise").onclick = leaveExercise;
  $("save-answer").onclick = saveAnswer;
  $("file").onchange = async (event) => {
    const file = event.target.files[0];
    if (file) await openFile(file);
    event.target.value = "";
  };
  $("download").onclick = () => shown && !hidden() && texts.download(shown.result.output, OUT_NAME);
  $("download-csv").onclick = () => !hidden() && sqlView.downloadCsv();
  $("download-sql").onclick = sqlView.downloadSql;
  $("download-console").onclick = () => shown && !hidden() && texts.download(shown.result.console, "report.txt");
  document.addEventListener("keydown", (event) => {
    if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      run();
    }
  });
  // A file dropped anywhere on the page is opened, but in an exercise.
  const box = $("input");
  document.addEventListener("dragover", (event) => {
    event.preventDefault();
    if (!exercise) box.classList.add("dropping");
  });
  document.addEventListener("dragleave", () => box.classList.remove("dropping"));
  document.addEventListener("drop", async (event) => {
    event.preventDefault();
    box.classList.remove("dropping");
    const file = event.dataTransfer && event.dataTransfer.files[0];
    if (file && !exercise) await openFile(file);
  });
  window.addEventListener("hashchange", loadFromAddress);

  if (!loadFromAddress()) {
    example();
    body.state = "idle";
  }
}

init();
