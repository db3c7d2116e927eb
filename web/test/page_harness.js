// What the Chromium tests of the page share (each *_test.js file of them
// drives a browser of its own): the browser, opened in a file's `before`
// and closed in its `after`, with every request it makes; a tab of the
// built page (NATJOIN_PAGE) and the workers that it can hold back; a run
// in the page and its downloads; everything a run shows checked against the
// console program's run of the same bytes (NATJOIN); the cases that every
// run of the page is checked on; a row's origin; and a learner's answer
// checked.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { chromium } from "playwright-core";
import { consoleRun, decoderFor, HANG_MS, IN_NAME, NATJOIN, OUT_NAME, PAGE, ROOT, scratch } from "./harness.js";

export const PAGE_URL = "file://" + PAGE;
export const DATA = path.join(ROOT, "tests", "data");
const BANNER = "-".repeat(17) + "JOIN EREDMENYTABLA" + "-".repeat(18);

// --- the browser -----------------------------------------------------------

let context;

// Every request the browser makes, for the tests that check that the page
// makes none beyond its own file.
export const requests = [];

// Opens the page in a new tab. It starts in English (`lang`), whatever an
// earlier test left stored; with `lang: null` it starts in the stored or the
// browser's language. `init` runs in the page before its own scripts.
export async function openPage(url = PAGE_URL, { holdable = false, lang = "en", init = null } = {}) {
  const p = await context.newPage();
  p.on("pageerror", (e) => {
    throw new Error("page error: " + e.message);
  });
  if (lang) await p.addInitScript((l) => localStorage.setItem("natjoin-lang", l), lang);
  if (holdable) await p.addInitScript(holdableWorkers);
  if (init) await p.addInitScript(init);
  await p.goto(url);
  return p;
}

// Runs in the page before its own scripts: every Worker the page makes hands
// the page a run's result only when the test lets it. While `hold.on`, a
// result is kept in `hold.held`; `hold.release()` hands over what is kept,
// in order, and `hold.fail(message)` hands over instead that each of those
// runs failed, as a worker tells it. So "while a run is still going" is a
// state the test makes, not a race. `hold.latest` is the worker made last.
function holdableWorkers() {
  const hold = { on: false, held: [], latest: null };
  hold.release = () => {
    for (const { handler, worker, event } of hold.held.splice(0)) handler.call(worker, event);
  };
  hold.fail = (message) => {
    for (const { handler, worker, event } of hold.held.splice(0))
      handler.call(worker, new MessageEvent("message", { data: { type: "failed", id: event.data.id, message } }));
  };
  window.natjoinTestHold = hold;
  const RealWorker = window.Worker;
  window.Worker = class extends RealWorker {
    constructor(...args) {
      super(...args);
      hold.latest = this;
    }
    set onmessage(handler) {
      super.onmessage = (event) => {
        if (hold.on && event.data && event.data.type === "result") hold.held.push({ handler, worker: this, event });
        else handler.call(this, event);
      };
    }
  };
}

export function setHold(p, on) {
  return p.evaluate((v) => (window.natjoinTestHold.on = v), on);
}

export function heldResults(p) {
  return p.evaluate(() => window.natjoinTestHold.held.length);
}

// Waits until the worker made last has a result held.
export function latestWorkerHeld(p) {
  return p.waitForFunction(() => {
    const hold = window.natjoinTestHold;
    return hold.held.some((h) => h.worker === hold.latest);
  });
}

export async function releaseHeld(p) {
  await p.evaluate(() => window.natjoinTestHold.release());
}

export async function failHeld(p, message) {
  await p.evaluate((m) => window.natjoinTestHold.fail(m), message);
}

// Opens the browser, for a test file's `before`.
export async function launchBrowser() {
  assert.ok(fs.existsSync(NATJOIN), "the console program is built: " + NATJOIN);
  assert.ok(fs.existsSync(PAGE), "the page is built: " + PAGE);
  context = await chromium.launchPersistentContext(fs.mkdtempSync(path.join(scratch, "profile-")), {
    executablePath: "/usr/bin/chromium",
    headless: true,
    acceptDownloads: true,
    args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
  context.setDefaultTimeout(HANG_MS);
  await context.grantPermissions(["clipboard-read", "clipboard-write"]);
  context.on("request", (r) => requests.push(r.url()));
}

// Closes it, for the file's `after`.
// Closes the browser, and holds every test of the file to the page's
// promise that it fetches nothing: each request it saw was of a file or of
// the page's own worker.
export async function closeBrowser() {
  if (context) await context.close();
  const network = requests.filter((u) => !u.startsWith("file://") && !u.startsWith("blob:null/"));
  assert.deepEqual(network, [], "requests other than files and the page's own worker");
}

// --- a run in the page -----------------------------------------------------

export async function runsDone(p) {
  return Number(await p.evaluate(() => document.body.dataset.runs));
}

// Waits until the page has finished `n` runs in all.
export async function waitForRuns(p, n) {
  await p.waitForFunction((k) => Number(document.body.dataset.runs) >= k && document.body.dataset.state === "done",
                          n);
}

async function inputsTaken(p) {
  return Number(await p.evaluate(() => document.body.dataset.inputs || 0));
}

// Does `action` and waits until the page has put one more input in its box.
export async function newInput(p, action) {
  const before = await inputsTaken(p);
  await action();
  await p.waitForFunction((k) => Number(document.body.dataset.inputs) > k, before);
}

// Opens `bytes` as the file NAME with the file picker.
export async function openFile(p, bytes, name = IN_NAME) {
  await newInput(p, () => p.setInputFiles("#file", { name, mimeType: "text/plain", buffer: Buffer.from(bytes) }));
  assert.equal(await p.textContent("#input-name"), name);
}

// Opens `bytes` as the file NAME with the file picker and runs it.
export async function openAndRun(p, bytes, name = IN_NAME) {
  const runs = await runsDone(p);
  await openFile(p, bytes, name);
  await p.click("#run");
  await waitForRuns(p, runs + 1);
}

export async function download(p, button) {
  const [d] = await Promise.all([p.waitForEvent("download"), p.click(button)]);
  const file = path.join(scratch, "download-" + Date.now() + "-" + Math.random());
  await d.saveAs(file);
  return { name: d.suggestedFilename(), bytes: fs.readFileSync(file) };
}

// What the page shows of the latest run.
export function shown(p) {
  return p.evaluate(() => {
    const $ = (id) => document.getElementById(id);
    // A table's cells, without the row numbers, and each attribute's name
    // without the mark of a common one.
    const table = (d) => [...d.querySelectorAll("tr")].map((tr) =>
      [...tr.children].filter((c) => !c.classList.contains("rownum")).map((c) => (c.querySelector(".attr") || c).textContent));
    return {
      status: $("status").textContent,
      console: $("console").textContent,
      consoleInner: $("console").innerText,
      output: $("output").textContent,
      downloadEnabled: !$("download").disabled,
      diagnostics: [...$("diagnostics").querySelectorAll("li")].map((li) => {
        const b = li.querySelector("button");
        return { kind: li.className, text: b.textContent, line: b.dataset.line ? Number(b.dataset.line) : null };
      }),
      steps: [...$("steps").querySelectorAll("details.step")].map((d) => ({
        final: d.classList.contains("final"),
        title: d.querySelector(".step-title").textContent,
        rows: table(d),
        common: [...d.querySelectorAll("thead th:not(.rownum)")].map((th) => th.classList.contains("common")),
      })),
    };
  });
}

// The console's text of a table: each cell, one blank after the first column
// and five after every other, then a line end.
function tableText(rows) {
  return rows.map((row) => row.map((c, k) => c + (k === 0 ? " " : "     ")).join("") + "\n").join("");
}

// Checks everything the page shows of a run of `bytes` against the console
// program's run `expected`.
export async function checkRun(p, bytes, expected, inName = IN_NAME) {
  const dec = decoderFor(bytes);
  const s = await shown(p);
  const report = dec.decode(expected.stdout);
  assert.equal(s.console, report, "the console report");
  assert.equal(s.consoleInner, report, "the console report as the page renders it");
  assert.match(s.status, new RegExp("xit status " + expected.status + "\\b"));

  // The warnings and the refusal: the console program's standard error in
  // the page's language (English), line by line, each with the line it names.
  const lang = await p.evaluate(() => document.documentElement.lang);
  const errLines = dec.decode(consoleRun(bytes, inName, lang).stderr).split("\n").slice(0, -1);
  assert.deepEqual(s.diagnostics.map((d) => d.text.replace(/  \(exit status \d+\)$/, "")), errLines);
  const named = new RegExp("^natjoin: " + inName.replace(/\./g, "\\.") + ":(\\d+): ");
  s.diagnostics.forEach((d, i) => {
    const m = named.exec(errLines[i]);
    assert.equal(d.line, m ? Number(m[1]) : null, errLines[i]);
    const last = i === s.diagnostics.length - 1;
    assert.equal(d.kind, last && expected.status !== 0 ? "refusal" : "warning", errLines[i]);
  });
  if (expected.status !== 0) {
    assert.match(s.status, /Refused/);
    assert.ok(s.status.includes(errLines[errLines.length - 1]), "the refusal's message in the status");
    assert.match(s.diagnostics[s.diagnostics.length - 1].text, new RegExp("exit status " + expected.status));
  }

  // The output file: shown, and downloaded byte for byte.
  if (expected.status === 0) {
    assert.equal(s.output, dec.decode(expected.output), "the output file");
    assert.ok(s.downloadEnabled);
    const d = await download(p, "#download");
    assert.equal(d.name, OUT_NAME);
    assert.ok(d.bytes.equals(expected.output), "the downloaded output file, byte for byte");
  } else {
    assert.equal(s.output, "");
    assert.ok(!s.downloadEnabled);
  }

  // The tables, in order, give the report between the echo and the final
  // block; the final one is the last join's (or the only relation's).
  const steps = s.steps.filter((st) => !st.final);
  const echoEnd = report.indexOf("\n\n\n") + 3;
  const bannerAt = report.indexOf(BANNER + "\n");
  const middle = report.length === 0 ? "" : report.slice(echoEnd, bannerAt < 0 ? report.length : bannerAt);
  assert.equal(steps.map((st) => st.title + "\n" + tableText(st.rows) + "\n\n").join(""), middle, "the tables");
  const finals = s.steps.filter((st) => st.final);
  if (expected.status === 0) {
    assert.equal(finals.length, 1);
    assert.deepEqual(finals[0].rows, steps[steps.length - 1].rows);
  } else {
    assert.equal(finals.length, 0);
  }

  // A join's marked attributes are the names in both of its sides' headers:
  // the result so far (the first relation at first) and the next relation.
  const relations = steps.filter((st) => /MATRIX/.test(st.title));
  let left = relations[0];
  let j = 1;
  for (const st of steps) {
    if (!/RESULT-TABLA/.test(st.title)) continue;
    const right = relations[j++];
    const both = st.rows[0].map((n) => left.rows[0].includes(n) && right.rows[0].includes(n));
    assert.deepEqual(st.common, both, "the common attributes of " + st.rows[0].join(" "));
    left = st;
  }
  for (const st of relations) assert.ok(st.common.every((c) => !c), "a loaded relation has none marked");
  return s;
}

// --- the cases -------------------------------------------------------------

function fixtures(dir, filter = () => true) {
  return fs.readdirSync(path.join(DATA, dir))
    .filter((n) => n.endsWith(".txt") && filter(n))
    .sort()
    .map((n) => ({ name: dir + "/" + n, bytes: fs.readFileSync(path.join(DATA, dir, n)) }));
}

export const latin2 = Buffer.from(
  "JOIN(dolgoz\xf3,oszt\xe1ly)\n" +
  "dolgoz\xf3(oszt int, n\xe9v char(10))\n1,\xc1rp\xe1d\n2,Ny\xe1r\xe1d\n1,G\xf5z\xfb\n" +
  "oszt\xe1ly(oszt int, hely char(9))\n1,P\xe9cs\n2,Gy\xf5r\n", "latin1");

export const CASES = [
  { name: "the shipped example", bytes: fs.readFileSync(path.join(ROOT, "examples", "emp_dep.txt")) },
  ...fixtures("e2e"),
  ...fixtures("warnings"),
  { name: "reliability/base_input.txt", bytes: fs.readFileSync(path.join(DATA, "reliability", "base_input.txt")) },
  { name: "a Latin-2 file", bytes: latin2 },
  { name: "ten names on the join line",
    bytes: Buffer.from("JOIN(a,b,c,d,e,f,g,h,i,j)\na(x int)\n1\n") },
  { name: "input cut off in a header", bytes: Buffer.from("JOIN(a,b)\na(x int)\n1\nb(x in") },
  { name: "51 attributes",
    bytes: Buffer.from("JOIN(a)\na(" + Array.from({ length: 51 }, (_, i) => "c" + i + " int").join(", ") + ")\n1\n") },
  { name: "an empty input", bytes: Buffer.alloc(0) },
  { name: "CR LF line ends with a warning", bytes: Buffer.from("JOIN(a,b)\r\na(x int, y int)\r\n1,2\r\n3\r\nb(x int)\r\n1\r\n") },
];

// --- a row's origin, a learner's answer ------------------------------------

export const CHAIN = fs.readFileSync(path.join(DATA, "web", "explained_chain.txt"));

// Chooses the row number `r` of join `k`'s result, and waits for the panel
// of where it came from, which the runner's answer fills.
export async function showOrigin(p, k, r) {
  await p.click(`#join-${k} tr[data-row='${r}'] th.rownum button`);
  await p.waitForSelector(`#origin[data-join='${k}'][data-row='${r}']:not([hidden])`);
}

// Checks `answer` against the run of the input in the box: the verdict
// (data-answer) and each finding {kind, row, text}.
export async function checkAnswer(p, answer) {
  await p.evaluate(() => delete document.body.dataset.answer);
  await p.fill("#answer", answer);
  await p.click("#check");
  await p.waitForFunction(() => document.body.dataset.answer);
  return p.evaluate(() => ({
    verdict: document.body.dataset.answer,
    said: document.getElementById("answer-verdict").textContent,
    findings: [...document.querySelectorAll("#answer-report li")].map((li) => ({
      kind: li.dataset.kind, row: li.dataset.row === undefined ? null : li.dataset.row, text: li.textContent })),
  }));
}
