// The runner's client: starts the runner (runner.js) in a Web Worker as soon
// as the page opens, warms it up so that the first run is as fast as a later
// one, hands it runs, exports and questions of the latest run's tables, stops it when a new run comes before the
// old one ends, and where no worker can start runs the runner on the page
// itself: the same script, asked by the same messages.
import protocol from "./protocol.json" with { type: "json" };
import { readRecord, readResult } from "./record.js";

let wasmBytes = null; // a promise of the core's bytes
let source = ""; // the runner's script
let runner = null; // a promise of the started runner (a worker, or the page's), or null
let onPage = false; // no worker could start: the runner runs on the page
const asked = new Map(); // the questions the runner has yet to answer, by id: {resolve, reject}
let nextId = 0;

// Warming up: runs with the result thrown away, so that the browser has
// compiled the core's hot code well (it compiles a function fast first,
// and well once it has run a while) before the first real run; and the
// core's memory made ready for a run at the format's capacities. Only in a
// worker: on the page it would hold the page up.
let warmup = null; // {inputs, runs, later: after the first run}

// Inputs that do what runs do most: two relations of 9,000 rows and five
// columns on an integer key in no order, some rows without a partner and
// some near misses; and two of 2,000 rows and 14 columns on a key of three
// attributes.
function warmupInputs() {
  const rows = (n, f) => Array.from({ length: n }, (_, i) => f(i)).join("\n") + "\n";
  const narrow = (shift) => rows(9000, (i) => {
    const key = ((i * 7919) % 9000) + shift;
    return (key % 50 === shift % 7 ? "0" : "") + key + ",w" + (i % 97) + "," + (i * 31 % 10007) + ",v" +
      (i % 89) + "," + (i * 17 % 9973);
  });
  const wide = (shift, c) => rows(2000, (i) => [i % 40, (i + shift) % 50, "k" + (i % 7),
                                                ...Array.from({ length: 11 }, (_, k) => c + ((i * (k + 3)) % 1000))].join(","));
  const attrs = (c) => "k1 int, k2 int, k3 char(2), " + Array.from({ length: 11 }, (_, k) => c + k + " char(4)").join(", ");
  const encode = (t) => new TextEncoder().encode(t);
  return [
    encode("JOIN(a,b)\na(k int, s char(4), x int, t char(4), u int)\n" + narrow(0) +
           "b(k int, s2 char(4), y int, t2 char(4), u2 int)\n" + narrow(2700)),
    encode("JOIN(a,b)\na(" + attrs("x") + ")\n" + wide(0, "x") + "b(" + attrs("y") + ")\n" + wide(3, "y")),
  ];
}

// A worker of the runner's script, from the page's own copy of it.
function newWorker() {
  const url = URL.createObjectURL(new Blob([source], { type: "text/javascript" }));
  try {
    return new Worker(url);
  } finally {
    URL.revokeObjectURL(url);
  }
}

// The runner on the page, as a worker's face: its script runs here with a
// stand-in for the worker's `self`, and each message is handed over in a
// task of its own, as a worker's is (the data is not copied).
function pageWorker() {
  const inside = { onmessage: null };
  const outside = { onmessage: null, onerror: null, terminate() {} };
  const to = (end) => (data) => setTimeout(() => end.onmessage && end.onmessage({ data }), 0);
  inside.postMessage = to(outside);
  outside.postMessage = to(inside);
  new Function("self", source)(inside);
  return outside;
}

// Starts the runner, in a worker or on the page: a promise of it once it is
// ready.
async function start() {
  const wasm = await wasmBytes;
  return new Promise((resolve, reject) => {
    let w;
    try {
      w = onPage ? pageWorker() : newWorker();
    } catch (e) {
      reject(e);
      return;
    }
    let ready = false;
    w.onmessage = (event) => {
      const m = event.data;
      if (m.type === protocol.message.ready) {
        ready = true;
        // The warm-up runs go first.
        if (warmup && !warmup.later) warm(w);
        resolve(w);
      } else if (!ready) {
        reject(new Error(m.message));
      } else if (asked.has(m.id)) {
        const question = asked.get(m.id);
        asked.delete(m.id);
        if (m.type === protocol.message.failed) question.reject(new Error(m.message));
        else question.resolve(m);
      }
    };
    w.onerror = (event) => {
      event.preventDefault();
      const e = new Error(event.message || "the worker stopped");
      if (!ready) reject(e);
      else failAll(e);
    };
    w.postMessage({ type: protocol.message.init, wasm });
  });
}

// The runner, started when it is not yet: in a worker, or on the page once
// no worker could start.
async function started() {
  if (!runner) runner = start();
  try {
    return await runner;
  } catch (e) {
    runner = null;
    if (onPage) throw e;
    onPage = true;
    return started();
  }
}

function warm(w) {
  if (onPage) return;
  w.postMessage({ type: protocol.message.warm, inputs: warmup.inputs, runs: warmup.runs, memory: 96 << 20 });
  warmup = null;
}

// Asks the runner `w` a question of `type` with `fields`: a promise of its
// answer, the message as it came.
function ask(w, type, fields) {
  const id = ++nextId;
  return new Promise((resolve, reject) => {
    asked.set(id, { resolve, reject });
    w.postMessage({ type, id, ...fields });
  });
}

function failAll(e) {
  for (const question of asked.values()) question.reject(e);
  asked.clear();
}

// Starts the worker at once, so that the first run need not wait for it:
// `wasm` is a promise of the core's bytes, `runnerSource` the runner's
// script. With `runAtOnce` (the page opens with an input to run) the
// warm-up waits until that run is done.
export function init(wasm, runnerSource, runAtOnce) {
  wasmBytes = wasm;
  source = runnerSource;
  warmup = { inputs: warmupInputs(), runs: 5, later: runAtOnce };
  runner = start();
  runner.catch(() => {});
}

// Runs `bytes` as the input file `name`, writing `outName`: a promise of the
// result (record.js's readResult). `where` is told where it runs ("worker"
// or "page") as it starts; a run on the page blocks it, so the run waits for
// the promise `where` returns.
export async function run(bytes, name, outName, where) {
  const w = await started();
  await where(onPage ? "page" : "worker");
  const answer = ask(w, protocol.message.run, { bytes, inName: name, outName });
  // A warm-up left for later goes after this run.
  if (warmup) warm(w);
  return readResult((await answer).result);
}

// A question of the latest run's tables, of message `type` with `fields`:
// a promise of its answer's record (record.js), whose `tables` is 0 when
// the question names nothing the run has. The runner answers of the latest
// run it was given, running it again where it must.
async function question(type, fields) {
  return readRecord((await ask(await started(), type, fields)).record);
}

// Where row `row` of join `join`'s result came from (natjoin_web.cc's
// natjoin_eredet).
export function origin(join, row) {
  return question(protocol.message.origin, { join, row });
}

// Join `join` as its explanations tell it (natjoin_join).
export function joinFacts(join) {
  return question(protocol.message.join, { join });
}

// The rows `from` to `from + count - 1` (from 0) of side `side` (0 left,
// 1 right) of join `join` that found no partner, each with why
// (natjoin_par_nelkul).
export function unmatched(join, side, from, count) {
  return question(protocol.message.unmatched, { join, side, from, count });
}

// The learner's answer `answer` (bytes) judged against the latest run's
// result at hint level `level` (protocol.json's hints; natjoin_ellenoriz).
export function check(answer, level) {
  return question(protocol.message.check, { answer, level });
}

// The input's SQL script (`sql`) or CSV as natjoin --sql or --csv writes
// it, the script's comments in English with `english` (--lang en): a
// promise of its record (record.js): `status`, `text`, `refusal`, `line` and
// `differences`.
export async function exported(bytes, name, sql, english = false) {
  return readRecord((await ask(await started(), protocol.message.export, { bytes, inName: name, sql, english })).record);
}

// Stops the worker and what it was asked; the next run starts a new one.
// The runner on the page has ended its run by now, and stays.
export function stop() {
  if (runner && !onPage) {
    runner.then((w) => w.terminate(), () => {});
    runner = null;
  }
  failAll(new Error("stopped"));
}

// After a failure: a new worker, or runner on the page, for the next run.
export function reset() {
  stop();
  runner = null;
  onPage = false;
}
