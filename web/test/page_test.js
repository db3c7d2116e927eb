// Browser tests of natjoin's web page: the built page (NATJOIN_PAGE, default
// build-web/natjoin.html) opened from disk in headless Chromium
// (/usr/bin/chromium) and compared with the console program (NATJOIN,
// default build/natjoin) run as `natjoin input.txt result.txt` on the same
// bytes: the console report, the output file (shown, and downloaded byte for
// byte), the warnings and the refusal with their lines, and the tables.
//
// Run: node --test web/test/page_test.js (the page's build installs
// web/node_modules).
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { after, before, test } from "node:test";
import { chromium } from "playwright-core";
import { languages } from "../words.js";
import {
  base64url, consoleRun, decoderFor, DISTINCT, DISTINCT_ANSWERS, exerciseTexts, HANG_MS, IN_NAME, joinedRowsTold,
  NATJOIN, OUT_NAME, PAGE, ROOT, scratch, valuesTold,
} from "./harness.js";

const require = createRequire(import.meta.url);
const PAGE_URL = "file://" + PAGE;
const DATA = path.join(ROOT, "tests", "data");
const BANNER = "-".repeat(17) + "JOIN EREDMENYTABLA" + "-".repeat(18);

// --- the browser -----------------------------------------------------------

let context;
let page;
const requests = [];

// Opens the page in a new tab. It starts in English (`lang`), whatever an
// earlier test left stored; with `lang: null` it starts in the stored or the
// browser's language. `init` runs in the page before its own scripts.
async function openPage(url = PAGE_URL, { holdable = false, lang = "en", init = null } = {}) {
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

function setHold(p, on) {
  return p.evaluate((v) => (window.natjoinTestHold.on = v), on);
}

function heldResults(p) {
  return p.evaluate(() => window.natjoinTestHold.held.length);
}

// Waits until the worker made last has a result held.
function latestWorkerHeld(p) {
  return p.waitForFunction(() => {
    const hold = window.natjoinTestHold;
    return hold.held.some((h) => h.worker === hold.latest);
  });
}

async function releaseHeld(p) {
  await p.evaluate(() => window.natjoinTestHold.release());
}

async function failHeld(p, message) {
  await p.evaluate((m) => window.natjoinTestHold.fail(m), message);
}

before(async () => {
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
  page = await openPage();
});

after(async () => {
  if (context) await context.close();
});

async function runsDone(p) {
  return Number(await p.evaluate(() => document.body.dataset.runs));
}

// Waits until the page has finished `n` runs in all.
async function waitForRuns(p, n) {
  await p.waitForFunction((k) => Number(document.body.dataset.runs) >= k && document.body.dataset.state === "done",
                          n);
}

async function inputsTaken(p) {
  return Number(await p.evaluate(() => document.body.dataset.inputs || 0));
}

// Does `action` and waits until the page has put one more input in its box.
async function newInput(p, action) {
  const before = await inputsTaken(p);
  await action();
  await p.waitForFunction((k) => Number(document.body.dataset.inputs) > k, before);
}

// Opens `bytes` as the file NAME with the file picker.
async function openFile(p, bytes, name = IN_NAME) {
  await newInput(p, () => p.setInputFiles("#file", { name, mimeType: "text/plain", buffer: Buffer.from(bytes) }));
  assert.equal(await p.textContent("#input-name"), name);
}

// Opens `bytes` as the file NAME with the file picker and runs it.
async function openAndRun(p, bytes, name = IN_NAME) {
  const runs = await runsDone(p);
  await openFile(p, bytes, name);
  await p.click("#run");
  await waitForRuns(p, runs + 1);
}

async function download(p, button) {
  const [d] = await Promise.all([p.waitForEvent("download"), p.click(button)]);
  const file = path.join(scratch, "download-" + Date.now() + "-" + Math.random());
  await d.saveAs(file);
  return { name: d.suggestedFilename(), bytes: fs.readFileSync(file) };
}

// What the page shows of the latest run.
function shown(p) {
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
async function checkRun(p, bytes, expected, inName = IN_NAME) {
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

// Clicks each warning and refusal that names a line and checks that the
// text box then selects that line of `bytes`.
async function checkLineClicks(p, bytes) {
  const count = await p.locator("#diagnostics button[data-line]").count();
  for (let i = 0; i < count; ++i) {
    const b = p.locator("#diagnostics button[data-line]").nth(i);
    const line = Number(await b.getAttribute("data-line"));
    await b.click();
    const sel = await p.evaluate(() => {
      const box = document.getElementById("input");
      return {
        focused: document.activeElement === box,
        before: box.value.slice(0, box.selectionStart),
        text: box.value.slice(box.selectionStart, box.selectionEnd),
      };
    });
    assert.ok(sel.focused, "the text box has the focus");
    // natjoin counts the line feeds of the bytes; the box holds CR LF as LF.
    const wanted = inputTextOf(bytes).split("\n")[line - 1].replace(/\r$/, "");
    assert.equal(sel.before.split("\n").length, line, "the selection starts on line " + line);
    assert.equal(sel.text, wanted, "line " + line);
  }
  return count;
}

// The text the text box shows for `bytes`.
function inputTextOf(bytes) {
  if (bytes[0] === 0xff && bytes[1] === 0xfe) return new TextDecoder("utf-16le", { ignoreBOM: true }).decode(bytes);
  return decoderFor(bytes).decode(bytes);
}

// --- the cases -------------------------------------------------------------

function fixtures(dir, filter = () => true) {
  return fs.readdirSync(path.join(DATA, dir))
    .filter((n) => n.endsWith(".txt") && filter(n))
    .sort()
    .map((n) => ({ name: dir + "/" + n, bytes: fs.readFileSync(path.join(DATA, dir, n)) }));
}

const latin2 = Buffer.from(
  "JOIN(dolgoz\xf3,oszt\xe1ly)\n" +
  "dolgoz\xf3(oszt int, n\xe9v char(10))\n1,\xc1rp\xe1d\n2,Ny\xe1r\xe1d\n1,G\xf5z\xfb\n" +
  "oszt\xe1ly(oszt int, hely char(9))\n1,P\xe9cs\n2,Gy\xf5r\n", "latin1");

const CASES = [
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

// The page's warnings and refusal in Hungarian, each line as the console
// program's own standard error has it, byte for byte (the line that the
// core's record carries): the page words them from the same catalogue.
async function checkHungarianLines(p, bytes, expected) {
  await p.selectOption("#lang", "hu");
  const lines = (await shown(p)).diagnostics.map((d) => d.text.replace(/  \(kilépési kód \d+\)$/, ""));
  await p.selectOption("#lang", "en");
  assert.deepEqual(lines, decoderFor(bytes).decode(expected.stderr).split("\n").slice(0, -1), "the lines in Hungarian");
  return lines.length;
}

test("every case shows the console program's report, output file, warnings, refusal and tables", async (t) => {
  let clicked = 0;
  let worded = 0;
  for (const c of CASES) {
    await t.test(c.name, async () => {
      const expected = consoleRun(c.bytes);
      await openAndRun(page, c.bytes);
      await checkRun(page, c.bytes, expected);
      clicked += await checkLineClicks(page, c.bytes);
      worded += await checkHungarianLines(page, c.bytes, expected);
    });
  }
  assert.ok(worded >= 30, "warnings and refusals worded in Hungarian: " + worded);
  assert.ok(clicked >= 20, "warnings and refusals with a line were clicked: " + clicked);
  // The cases cover warnings, refusals and several relations.
  const statuses = new Set(CASES.map((c) => consoleRun(c.bytes).status));
  assert.deepEqual([...statuses].sort(), [0, 2]);
});

test("the example is in the text box at first, and Run runs it", async () => {
  const p = await openPage();
  const example = fs.readFileSync(path.join(ROOT, "examples", "emp_dep.txt"));
  assert.equal(await p.inputValue("#input"), example.toString("utf8"));
  assert.equal(await p.evaluate(() => document.body.dataset.state), "idle");
  await p.click("#run");
  await waitForRuns(p, 1);
  await checkRun(p, example, consoleRun(example, "emp_dep.txt"), "emp_dep.txt");
  assert.equal(await p.evaluate(() => document.body.dataset.runner), "worker");
  await p.close();
});

test("typing and Ctrl+Enter run the typed text as UTF-8", async () => {
  const p = await openPage();
  const text = "JOIN(r\u0151,s)\nr\u0151(a int, n\u00e9v char(5))\n1,\u00c1rp\u00e1d\n2,x y\ns(a int)\n1\n";
  await p.fill("#input", "");
  await p.locator("#input").pressSequentially(text.slice(0, 12));
  await p.locator("#input").press("End");
  await p.evaluate((rest) => {
    const box = document.getElementById("input");
    box.setRangeText(rest, box.value.length, box.value.length, "end");
    box.dispatchEvent(new Event("input", { bubbles: true }));
  }, text.slice(12));
  await p.locator("#input").press("Control+Enter");
  await waitForRuns(p, 1);
  const bytes = Buffer.from(text, "utf8");
  await checkRun(p, bytes, consoleRun(bytes));
  await p.close();
});

test("a file dropped on the page is opened with its name and runs as its bytes", async () => {
  const p = await openPage();
  const bytes = fs.readFileSync(path.join(DATA, "warnings", "value_with_blank.txt"));
  const drop = await p.evaluateHandle((b64) => {
    const bin = atob(b64);
    const data = new Uint8Array(bin.length);
    for (let i = 0; i < bin.length; ++i) data[i] = bin.charCodeAt(i);
    const dt = new DataTransfer();
    dt.items.add(new File([data], "dropped.txt", { type: "text/plain" }));
    return dt;
  }, bytes.toString("base64"));
  await newInput(p, () => p.dispatchEvent("#input", "drop", { dataTransfer: drop }));
  assert.equal(await p.textContent("#input-name"), "dropped.txt");
  await p.click("#run");
  await waitForRuns(p, 1);
  const s = await checkRun(p, bytes, consoleRun(bytes, "dropped.txt"), "dropped.txt");
  assert.ok(s.diagnostics.length > 0 && s.diagnostics[0].text.startsWith("natjoin: dropped.txt:3: "));
  await p.close();
});

test("an address with #in= runs its input on load, and a new #in= runs again", async () => {
  const bytes = fs.readFileSync(path.join(DATA, "e2e", "chain3.txt"));
  const p = await openPage(PAGE_URL + "#in=" + base64url(bytes));
  await waitForRuns(p, 1);
  await checkRun(p, bytes, consoleRun(bytes));
  assert.equal(await p.inputValue("#input"), bytes.toString("utf8"));
  const other = fs.readFileSync(path.join(DATA, "warnings", "warning_then_refusal.txt"));
  await p.evaluate((h) => (location.hash = h), "#in=" + base64url(other));
  await waitForRuns(p, 2);
  await checkRun(p, other, consoleRun(other));
  // An address whose input cannot be read shows the example, and runs nothing.
  await newInput(p, () => p.evaluate(() => (location.hash = "#in=no+base64")));
  assert.equal(await p.textContent("#input-name"), "emp_dep.txt");
  assert.match(await p.textContent("#input-note"), /not base64url/);
  assert.equal(await p.evaluate(() => document.body.dataset.state), "idle");
  assert.equal(await runsDone(p), 2);
  await p.close();
});

test("a Latin-2 file keeps its bytes: shown readable, run, downloaded and shared as they are", async () => {
  const p = await openPage();
  await openAndRun(p, latin2, "latin2.txt");
  const expected = consoleRun(latin2, "latin2.txt");
  await checkRun(p, latin2, expected, "latin2.txt");
  const box = await p.inputValue("#input");
  assert.ok(box.includes("G\u0151z\u0171") && box.includes("Gy\u0151r"), box);
  assert.ok((await p.textContent("#input-note")).includes("Latin-2"));
  assert.ok((await p.textContent("#console")).includes("G\u0151z\u0171"));

  // Share: the address holds the bytes, and it runs them in a new page.
  await p.click("#share");
  await p.waitForFunction(() => !document.getElementById("share-note").hidden);
  const address = await p.evaluate(() => location.href);
  assert.equal(address, PAGE_URL + "#in=" + base64url(latin2));
  assert.ok((await p.textContent("#share-note")).includes(address));
  assert.equal(await p.evaluate(() => navigator.clipboard.readText()), address, "the address is copied");
  const q = await openPage(address);
  await waitForRuns(q, 1);
  await checkRun(q, latin2, consoleRun(latin2));
  await q.close();

  // An edit turns the text into UTF-8.
  await p.locator("#input").press("End");
  await p.locator("#input").press("Space");
  await p.click("#run");
  await waitForRuns(p, 2);
  const edited = Buffer.from(box + " ", "utf8");
  await checkRun(p, edited, consoleRun(edited, "latin2.txt"), "latin2.txt");
  await p.close();
});

test("the console report downloads byte for byte", async () => {
  const bytes = fs.readFileSync(path.join(DATA, "e2e", "chain4.txt"));
  await openAndRun(page, bytes);
  const d = await download(page, "#download-console");
  assert.ok(d.bytes.equals(consoleRun(bytes).stdout));
});

// Runs `natjoin --lang LANG OPTION input.txt` (--sql or --csv) on `bytes`:
// {status, stdout, stderr}.
function exportRun(bytes, option, lang = "hu") {
  const dir = fs.mkdtempSync(path.join(scratch, "export-"));
  fs.writeFileSync(path.join(dir, IN_NAME), bytes);
  const p = spawnSync(NATJOIN, ["--lang", lang, option, IN_NAME], { cwd: dir, stdio: ["ignore", "pipe", "pipe"], timeout: HANG_MS });
  assert.equal(p.error, undefined, String(p.error));
  return { status: p.status, stdout: p.stdout, stderr: p.stderr };
}

test("the SQL section shows natjoin --sql's script, where NATURAL JOIN parts, and downloads it and the CSV", async () => {
  const words = languages.en;
  const cases = ["e2e/emp_dep.txt", "e2e/emp_dep_unordered.txt", "e2e/cross_product.txt", "sql/two_types.txt",
                 "sql/written_apart.txt", "sql/letter_case.txt", "sql/quotes.txt", "sql/not_utf8.txt",
                 "sql/name_twice.txt"];
  for (const c of cases) {
    const bytes = fs.readFileSync(path.join(DATA, c));
    await openAndRun(page, bytes);
    // The script is written once the section comes near the screen.
    await page.locator("#sql-section").scrollIntoViewIfNeeded();
    await page.waitForFunction(() => ["shown", "refused"].includes(document.body.dataset.sql), null, { timeout: HANG_MS });
    const sql = exportRun(bytes, "--sql", "en");
    const s = await page.evaluate(() => ({
      state: document.body.dataset.sql,
      script: document.getElementById("sql").textContent,
      compare: document.getElementById("sql-compare").textContent,
      kinds: [...document.querySelectorAll("#sql-differences li")].map((li) => Number(li.dataset.kind)),
      items: [...document.querySelectorAll("#sql-differences li")].map((li) => li.textContent),
      downloadSql: !document.getElementById("download-sql").disabled,
    }));
    if (sql.status === 0) {
      assert.equal(s.state, "shown", c);
      assert.equal(s.script, sql.stdout.toString("utf8"), c);
      assert.ok(s.downloadSql, c);
      assert.ok((await download(page, "#download-sql")).bytes.equals(sql.stdout), c + ": the script, byte for byte");
      // One item per place the script's comment names where NATURAL JOIN
      // parts (the lines after its heading; those of renamed names come
      // before it).
      const lines = sql.stdout.toString("utf8").split("\n");
      const heading = lines.indexOf("-- With NATURAL JOIN the result would differ:");
      const places = heading < 0 ? [] : lines.slice(heading + 1).filter((l) => l.startsWith("-- - "));
      assert.equal(s.kinds.length, places.length, c);
      assert.equal(s.compare, places.length ? words.sqlDiffers : words.sqlSame, c);
    } else {
      assert.equal(s.state, "refused", c);
      assert.ok(!s.downloadSql, c);
      assert.equal(s.compare, words.sqlRefused(decoderFor(bytes).decode(sql.stderr.subarray(sql.stderr.lastIndexOf(10, sql.stderr.length - 2) + 1, -1)).trim()), c);
    }
    if (c === "sql/two_types.txt")
      assert.deepEqual(s.items, ["dept int (emp) and dept char(3) (dep) are one name with two types: natjoin does not join them, NATURAL JOIN does."]);
    if (c === "e2e/emp_dep_unordered.txt")
      assert.deepEqual(s.kinds, [3]);
    const d = await download(page, "#download-csv");
    assert.equal(d.name, "result.csv");
    assert.ok(d.bytes.equals(exportRun(bytes, "--csv").stdout), c + ": the CSV, byte for byte");
  }
  // A run refused has no script.
  await openAndRun(page, Buffer.from("JOIN(a,b)\na(k int)\n1\n"));
  await page.waitForFunction(() => document.body.dataset.sql === "none");
  assert.equal(await page.textContent("#sql-compare"), words.sqlNoRun);
  assert.ok(await page.isDisabled("#download-csv"));
  assert.ok(await page.isDisabled("#download-sql"));
});

test("without a worker the page runs the input itself", async () => {
  const p = await openPage(PAGE_URL, {
    init: () => {
      window.Worker = function () {
        throw new Error("no workers here");
      };
    },
  });
  const bytes = fs.readFileSync(path.join(DATA, "e2e", "cross_product.txt"));
  await openAndRun(p, bytes);
  await checkRun(p, bytes, consoleRun(bytes));
  assert.equal(await p.evaluate(() => document.body.dataset.runner), "page");
  await p.close();
});

// The largest inputs the format allows: 9 relations of 9999 rows. With 50
// columns each, every relation loads and prints, and the first join is
// refused (its two sides have more than 50 columns together); with 25, all
// of them have the same attributes, and each join keeps 9999 rows.
function largestInput(columns) {
  const names = Array.from({ length: 9 }, (_, i) => "r" + (i + 1));
  const attrs = Array.from({ length: columns }, (_, k) => "a" + String(k).padStart(2, "0") + " int").join(", ");
  const filler = ",x".repeat(columns - 1);
  const rows = Array.from({ length: 9999 }, (_, r) => r + 1 + filler).join("\n");
  return Buffer.from("JOIN(" + names.join(",") + ")\n" + names.map((n) => n + "(" + attrs + ")\n" + rows + "\n").join(""));
}

test("the largest inputs run in a worker while the page stays responsive", async (t) => {
  for (const [columns, status, tables] of [[50, 2, 9], [25, 0, 9 + 8 + 1]]) {
    const bytes = largestInput(columns);
    const expected = consoleRun(bytes);
    assert.equal(expected.status, status, expected.stderr.toString());
    const p = await openPage(PAGE_URL, { holdable: true });
    await openFile(p, bytes);

    // The worker's result is held until the page has answered while the run
    // was going: a frame drawn and a script run on the page meanwhile.
    await setHold(p, true);
    await p.click("#run");
    let answered = 0;
    let answeredBeforeResult = 0;
    for (;;) {
      const state = await p.evaluate(() => new Promise((r) => requestAnimationFrame(() => r(document.body.dataset.state))));
      assert.equal(state, "running");
      ++answered;
      if ((await heldResults(p)) > 0) break;
      ++answeredBeforeResult;
    }
    assert.equal(await p.evaluate(() => document.body.dataset.runner), "worker");
    await setHold(p, false);
    await releaseHeld(p);
    await waitForRuns(p, 1);
    t.diagnostic(`largest input, ${columns} columns: ${bytes.length} bytes, report ${expected.stdout.length} ` +
                 `bytes; the page answered ${answeredBeforeResult} times before the worker's result came ` +
                 `(${answered} while running)`);
    const s = await shown(p);
    assert.match(s.status, new RegExp("xit status " + status));
    assert.equal(s.steps.length, tables);
    // The refusal in the page's language, English.
    assert.deepEqual(s.diagnostics.map((d) => d.text.replace(/  \(exit status \d+\)$/, "") + "\n").join(""),
                     consoleRun(bytes, IN_NAME, "en").stderr.toString("latin1"));
    // Shown whole, in pieces laid out as they scroll into view; the
    // downloads are whole too.
    assert.equal(s.console, expected.stdout.toString("latin1"));
    assert.ok((await download(p, "#download-console")).bytes.equals(expected.stdout), "the console report");
    if (status === 0) assert.ok((await download(p, "#download")).bytes.equals(expected.output), "the output file");

    // A new run stops the one still going: with the large run's result held
    // back, the example is run, and it is what the page shows. The large
    // run's worker is stopped; its result, if it came at all, is handed over
    // first and changes nothing.
    await setHold(p, true);
    await p.click("#run");
    await p.waitForFunction(() => document.body.dataset.state === "running");
    const largeRunWorker = await p.evaluateHandle(() => window.natjoinTestHold.latest);
    await newInput(p, () => p.click("#example"));
    await p.click("#run");
    await latestWorkerHeld(p);
    assert.ok(await p.evaluate((w) => w !== window.natjoinTestHold.latest, largeRunWorker),
              "the example runs in a new worker");
    await setHold(p, false);
    await releaseHeld(p);
    await waitForRuns(p, 2);
    const example = fs.readFileSync(path.join(ROOT, "examples", "emp_dep.txt"));
    await checkRun(p, example, consoleRun(example, "emp_dep.txt"), "emp_dep.txt");
    assert.equal(await runsDone(p), 2);
    await p.close();
  }
});

test("chain9, the largest benchmark scenario, runs in the page to the console program's output", async () => {
  // Its time beside the console program's is the benchmark's (bench/page.js).
  const dir = fs.mkdtempSync(path.join(scratch, "chain9-"));
  const gen = spawnSync("python3", [path.join(ROOT, "bench", "gen.py"), "chain9", "1", dir], { stdio: "inherit" });
  assert.equal(gen.status, 0);
  const bytes = fs.readFileSync(path.join(dir, "input.txt"));
  const r = spawnSync(NATJOIN, ["input.txt", "out.txt"], { cwd: dir, stdio: ["ignore", "ignore", "pipe"] });
  assert.equal(r.status, 0);
  const p = await openPage();
  await openAndRun(p, bytes);
  const d = await download(p, "#download");
  assert.ok(d.bytes.equals(fs.readFileSync(path.join(dir, "out.txt"))));
  await p.close();
});

test("the page is one file and makes no network request", async (t) => {
  const size = fs.statSync(PAGE).size;
  t.diagnostic(`page: ${PAGE} ${size} bytes`);
  assert.ok(size < 300000, "the page stays under 300 KB");
  assert.ok(requests.length > 0);
  const network = requests.filter((u) => !u.startsWith("file://") && !u.startsWith("blob:null/"));
  assert.deepEqual(network, [], "requests other than the page's file and its own worker");
  assert.ok(requests.every((u) => !u.startsWith("file://") || u.startsWith(PAGE_URL)), "no other file is read");
});

// --- the explanations of a join, the editor, the languages, accessibility ---

const CHAIN = fs.readFileSync(path.join(DATA, "web", "explained_chain.txt"));

// Chooses the row number `r` of join `k`'s result, and waits for the panel
// of where it came from, which the runner's answer fills.
async function showOrigin(p, k, r) {
  await p.click(`#join-${k} tr[data-row='${r}'] th.rownum button`);
  await p.waitForSelector(`#origin[data-join='${k}'][data-row='${r}']:not([hidden])`);
}

// What the page says about a run's rows: the origin panel, and per join the
// rows without a partner (each list item's text).
function explained(p) {
  return p.evaluate(() => {
    const $ = (id) => document.getElementById(id);
    const items = (el) => (el ? [...el.querySelectorAll("li")].map((li) => li.textContent) : []);
    const origin = $("origin");
    const lists = [...origin.querySelectorAll("ul")];
    return {
      origin: origin.hidden ? null : {
        heading: origin.querySelector("h4").textContent,
        sources: items(lists[0]),
        results: lists.length > 2 ? items(lists[1]) : [],
        matches: items(origin.querySelector("ul.matches")),
      },
      marked: [...document.querySelectorAll("#steps tr.origin-row")].map(
        (tr) => tr.closest("details").id + ":" + tr.dataset.row),
      markedCells: [...document.querySelectorAll("#steps td.origin-cell")].map(
        (td) => td.closest("details").id + ":" + td.closest("tr").dataset.row + ":" + td.textContent),
      unmatched: [...document.querySelectorAll("#steps details.join")].map((d) => ({
        all: d.querySelector(".all-matched") !== null,
        left: items(d.querySelector("ul.side-left")),
        right: items(d.querySelector("ul.side-right")),
      })),
    };
  });
}

test("where a row came from, which rows found no partner and why: a small chain checked by hand", async () => {
  const p = await openPage();
  await openAndRun(p, CHAIN);
  await checkRun(p, CHAIN, consoleRun(CHAIN));
  await showOrigin(p, 2, 1);
  const e = await explained(p);
  // Final row Paris, FR, 10, 1, Anna, North: emp's Anna, dep's Paris row and
  // loc's Paris row, through row 1 of the first result.
  assert.deepEqual(e.origin, {
    heading: "Row 1 of the result of join 2",
    sources: ["emp (relation 1), row 1, input line 3", "dep (relation 2), row 1, input line 8",
              "loc (relation 3), row 1, input line 12"],
    results: ["row 1 of the result of join 1"],
    matches: ["Join 1 matched them on dept int = 10", "Join 2 matched them on city char(10) = Paris"],
  });
  assert.deepEqual(e.marked.sort(), ["join-1:1", "join-2:1", "relation-1:1", "relation-2:1", "relation-3:1"]);
  assert.deepEqual(e.markedCells.sort(), ["join-1:1:10", "join-1:1:Paris", "join-2:1:10", "join-2:1:Paris",
                                          "relation-1:1:10", "relation-2:1:10", "relation-2:1:Paris",
                                          "relation-3:1:Paris"]);
  // Join 1 (emp, dep on dept int): Cili's 40 and Dora's 010 find no dep row,
  // nor Oslo's 30 an emp row; 010 misses 10 only as bytes.
  const near40 = "row 1 of dep (input line 8): dept int is 40 here, 10 there; row 2 of dep (input line 9): " +
    "dept int is 40 here, 20 there; row 3 of dep (input line 10): dept int is 40 here, 30 there.";
  assert.deepEqual(e.unmatched[0].left, [
    "row 3 of emp (input line 5) Its dept int = 40. Nearest on the other side, agreeing on 0 of 1 common " +
      "attribute: " + near40,
    "row 4 of emp (input line 6) Its dept int = 010. Nearest on the other side, agreeing on 0 of 1 common " +
      "attribute: row 1 of dep (input line 8): dept int is 010 here, 10 there — equal as whole numbers, " +
      "not as bytes; natjoin compares bytes.",
  ]);
  assert.equal(e.unmatched[0].right.length, 1);
  assert.ok(e.unmatched[0].right[0].startsWith("row 3 of dep (input line 10) Its dept int = 30. Nearest on the " +
                                               "other side (4 rows, the first three), agreeing on 0 of 1"), e.unmatched[0].right[0]);
  // Join 2 (the result so far, loc on city char(10)): Rome and rome differ
  // only in letter case; Oslo has no city in the result.
  assert.deepEqual(e.unmatched[1].left, [
    "row 2 of the result so far (input lines 4, 9) Its city char(10) = Rome. Nearest on the other side, " +
      "agreeing on 0 of 1 common attribute: row 2 of loc (input line 13): city char(10) is Rome here, rome " +
      "there — different only in letter case.",
  ]);
  assert.deepEqual(e.unmatched[1].right, [
    "row 2 of loc (input line 13) Its city char(10) = rome. Nearest on the other side, agreeing on 0 of 1 " +
      "common attribute: row 2 of the result so far (input lines 4, 9): city char(10) is rome here, Rome " +
      "there — different only in letter case.",
    "row 3 of loc (input line 14) Its city char(10) = Oslo. Nearest on the other side, agreeing on 0 of 1 " +
      "common attribute: row 1 of the result so far (input lines 3, 8): city char(10) is Oslo here, Paris " +
      "there; row 2 of the result so far (input lines 4, 9): city char(10) is Oslo here, Rome there.",
  ]);

  // A join where every row finds a partner says so; one name with two types
  // is named in the reason.
  await openAndRun(p, fs.readFileSync(path.join(ROOT, "examples", "emp_dep.txt")));
  assert.deepEqual((await explained(p)).unmatched, [{ all: true, left: [], right: [] }]);
  const clash = Buffer.from("JOIN(l,r)\nl(id int, k int)\n1,5\nr(id char(5), k int)\nx,6\n");
  await openAndRun(p, clash);
  const c = (await explained(p)).unmatched[0];
  assert.match(c.left[0], /The attribute id is int on the left and char\(5\) on the right: one name with two types/);

  // A refused run shows what it can: its relations, and that the join was refused.
  const refused = Buffer.from("JOIN(a,b)\na(" + Array.from({ length: 30 }, (_, i) => "c" + i + " int").join(", ") +
                              ")\n1\nb(" + Array.from({ length: 30 }, (_, i) => "d" + i + " int").join(", ") + ")\n2\n");
  await openAndRun(p, refused);
  await checkRun(p, refused, consoleRun(refused));
  assert.equal(await p.locator("#steps details.relation").count(), 2);
  assert.match(await p.textContent("#steps .refused-join"), /The next join was refused/);
  await p.close();
});

test("a row's origin is marked in the tables that start closed", async () => {
  // Two relations of ten attributes and 600 rows, and their join: too many
  // cells for the tables to start open.
  const relation = (name, c) => name + "(k int, " + Array.from({ length: 9 }, (_, i) => c + i + " char(3)").join(", ") +
    ")\n" + Array.from({ length: 600 }, (_, r) => r + 1 + Array.from({ length: 9 }, (_, i) => "," + c + i).join("")).join("\n") +
    "\n";
  const bytes = Buffer.from("JOIN(a,b)\n" + relation("a", "x") + relation("b", "y"));
  const p = await openPage();
  await openAndRun(p, bytes);
  assert.equal(await p.locator("#steps details[open]").count(), 0, "every table starts closed");
  await p.click("#join-1 > summary");
  await showOrigin(p, 1, 5);
  const e = await explained(p);
  assert.deepEqual(e.origin.sources, ["a (relation 1), row 5, input line 7", "b (relation 2), row 5, input line 608"]);
  assert.deepEqual(e.marked.sort(), ["join-1:5", "relation-1:5", "relation-2:5"]);
  assert.deepEqual(e.markedCells.sort(), ["join-1:5:5", "relation-1:5:5", "relation-2:5:5"]);
  await p.close();
});

test("a near miss as whole numbers is told of numbers of at most 64 digits, as natjoin warns of them", async () => {
  // 0 and 69 ones is no whole number for natjoin (70 digits); 0 and 63 ones is.
  const long = "1".repeat(69);
  const short = "1".repeat(63);
  const bytes = Buffer.from("JOIN(a,b)\na(k int)\n0" + long + "\n0" + short + "\nb(k int)\n" + long + "\n" + short + "\n");
  const expected = consoleRun(bytes);
  const warnings = expected.stderr.toString().split("\n").slice(0, -1);
  assert.equal(warnings.length, 1, expected.stderr.toString());
  assert.ok(warnings[0].includes(" 0" + short + " ") && !warnings[0].includes(long), warnings[0]);
  const p = await openPage();
  await openAndRun(p, bytes);
  await checkRun(p, bytes, expected);
  const { left, right } = (await explained(p)).unmatched[0];
  const nearMiss = /equal as whole numbers/;
  assert.equal(left.length, 2);
  assert.doesNotMatch(left[0], nearMiss);
  assert.match(left[1], nearMiss);
  assert.equal(right.length, 2);
  assert.doesNotMatch(right[0], nearMiss);
  assert.match(right[1], nearMiss);
  await p.close();
});

test("the input box numbers its lines and marks each warning and the refusal on its line", async () => {
  const p = await openPage();
  const marks = () => p.evaluate(() => ({
    gutter: [...document.querySelectorAll("#gutter-lines .marked")].map((d) => d.className + " " + d.textContent),
    tints: [...document.querySelectorAll("#input-marks .tint")].map((d) => d.className + " " + d.style.top),
    lines: document.getElementById("gutter-lines").childElementCount,
    said: document.getElementById("input-marks-list").textContent,
  }));
  const bytes = fs.readFileSync(path.join(DATA, "warnings", "type_comma.txt"));
  await openAndRun(p, bytes);
  const m = await marks();
  assert.equal(m.lines, bytes.toString().split("\n").length);
  assert.deepEqual(m.gutter, ["marked warning ⚠ 2", "marked warning ⚠ 3", "marked warning ⚠ 4"]);
  assert.equal(m.tints.length, 3);
  assert.match(m.said, /line 2: warning; line 3: warning; line 4: warning/);
  // The refusal's line, after a warning's.
  const refusal = fs.readFileSync(path.join(DATA, "warnings", "warning_then_refusal.txt"));
  await openAndRun(p, refusal);
  const lines = (await shown(p)).diagnostics.map((d) => d.line);
  const r = await marks();
  assert.deepEqual(r.gutter.map((g) => g.split(" ").pop()), lines.map(String));
  assert.match(r.gutter[r.gutter.length - 1], /^marked refusal ✖ /);
  assert.match(r.tints[r.tints.length - 1], /^tint refusal /);
  // An edit leaves the input that ran: the marks go.
  await p.locator("#input").press("End");
  await p.locator("#input").type("x");
  assert.deepEqual((await marks()).gutter, []);
  await p.close();
});

test("the page speaks English and Hungarian, and keeps the report, the output file and the warnings as natjoin writes them", async () => {
  // From the browser's language, when no choice is stored.
  const p = await openPage(PAGE_URL, {
    lang: null,
    init: () => {
      if (!sessionStorage.getItem("natjoin-test-once")) {
        sessionStorage.setItem("natjoin-test-once", "1");
        localStorage.removeItem("natjoin-lang");
      }
      Object.defineProperty(navigator, "languages", { get: () => ["hu-HU", "en"] });
    },
  });
  assert.equal(await p.evaluate(() => document.documentElement.lang), "hu");
  assert.equal(await p.textContent("#run"), "Futtatás");
  assert.equal(await p.inputValue("#lang"), "hu");
  const bytes = fs.readFileSync(path.join(DATA, "warnings", "integer_near_miss.txt"));
  const expected = consoleRun(bytes);
  await openAndRun(p, bytes);
  const s = await shown(p);
  assert.match(s.status, /^Kilépési kód 0/);
  assert.equal(s.console, expected.stdout.toString("latin1"));
  assert.equal(s.output, expected.output.toString("latin1"));
  assert.deepEqual(s.diagnostics.map((d) => d.text + "\n").join(""), expected.stderr.toString("latin1"));
  assert.match(await p.textContent("#steps .unmatched h4"), /Pár nélküli sorok/);

  // The switch: English, remembered for the next visit.
  await p.selectOption("#lang", "en");
  assert.equal(await p.evaluate(() => document.documentElement.lang), "en");
  assert.equal(await p.textContent("#run"), "Run");
  assert.match((await shown(p)).status, /^Exit status 0/);
  assert.equal((await shown(p)).console, expected.stdout.toString("latin1"));
  const q = await openPage(PAGE_URL, { lang: null });
  assert.equal(await q.evaluate(() => document.documentElement.lang), "en");
  await q.selectOption("#lang", "hu");
  const r = await openPage(PAGE_URL, { lang: null });
  assert.equal(await r.evaluate(() => document.documentElement.lang), "hu");
  await Promise.all([p.close(), q.close(), r.close()]);
});

test("a language switch keeps what the page says of the run: its result, that it runs, that it failed", async () => {
  const p = await openPage(PAGE_URL, { holdable: true });
  await p.click("#run");
  await waitForRuns(p, 1);
  // The switch puts the page's words in the other language; the report
  // stays the very text that was shown.
  await p.evaluate(() => (document.getElementById("console").firstChild.natjoinTestMark = true));
  await p.selectOption("#lang", "hu");
  assert.match((await shown(p)).status, /^Kilépési kód 0/);
  assert.match(await p.textContent("#steps .unmatched"), /Mindkét oldal minden sora talált párt/);
  assert.ok(await p.evaluate(() => document.getElementById("console").firstChild.natjoinTestMark),
            "the report is not shown anew");
  // While a run goes on, it still runs.
  await setHold(p, true);
  await p.click("#run");
  await latestWorkerHeld(p);
  await p.selectOption("#lang", "en");
  assert.match((await shown(p)).status, /^Running…/);
  assert.equal(await p.evaluate(() => document.body.dataset.state), "running");
  // A run that failed: the failure stays, and the run before is not shown.
  await failHeld(p, "the test failed it");
  await p.waitForFunction(() => document.body.dataset.state === "failed");
  assert.equal((await shown(p)).status, "The run could not finish: the test failed it");
  await p.selectOption("#lang", "hu");
  const s = await shown(p);
  assert.equal(s.status, "A futás nem ért véget: the test failed it");
  assert.equal(s.console, "");
  assert.deepEqual(s.steps, []);
  assert.ok(!s.downloadEnabled);
  await p.close();
});

test("everything works from the keyboard, with no trap", async () => {
  const p = await openPage();
  await openAndRun(p, CHAIN);
  // Tab goes through the page and out of it again, the text box included.
  await p.focus("#lang");
  const seen = [];
  for (let i = 0; i < 200; ++i) {
    await p.keyboard.press("Tab");
    const at = await p.evaluate(() => {
      const a = document.activeElement;
      if (!a || a === document.body) return "body";
      return a.id || (a.closest("tr") ? a.closest("details").id + ":row" : a.tagName);
    });
    seen.push(at);
    if (at === "body" || at === "lang") break;
  }
  for (const id of ["input", "run", "example", "console", "output", "join-1:row", "join-2:row"])
    assert.ok(seen.includes(id), id + " is reached by Tab: " + seen.join(" "));
  assert.ok(["body", "lang"].includes(seen[seen.length - 1]), "Tab leaves the page's last element: " + seen.join(" "));
  // A row's origin by the keyboard, and back to the row.
  const button = p.locator("#join-2 tr[data-row='1'] th.rownum button");
  await button.focus();
  await p.keyboard.press("Enter");
  await p.waitForSelector("#origin[data-join='2'][data-row='1']:not([hidden])");
  assert.equal(await p.evaluate(() => document.activeElement.id), "origin-heading");
  await p.keyboard.press("Tab");
  assert.equal(await p.evaluate(() => document.activeElement.textContent), "Close");
  await p.keyboard.press("Enter");
  assert.ok(await p.evaluate(() => document.getElementById("origin").hidden));
  assert.equal(await p.evaluate(() => document.activeElement.getAttribute("aria-label")), "Where row 1 came from");
  // A warning's line, by the keyboard.
  await openAndRun(p, fs.readFileSync(path.join(DATA, "warnings", "integer_near_miss.txt")));
  await p.focus("#diagnostics button[data-line]");
  await p.keyboard.press("Enter");
  assert.equal(await p.evaluate(() => document.activeElement.id), "input");
  await p.close();
});

test("axe-core finds no WCAG 2.2 A or AA violation and no best-practice one", async (t) => {
  const axe = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
  const p = await openPage();
  async function check(state) {
    await p.addScriptTag({ content: axe });
    const r = await p.evaluate(() => axe.run(document, {
      runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22a", "wcag22aa",
                                       "best-practice"] },
    }));
    t.diagnostic(`axe-core ${r.testEngine.version}, ${state}: ${r.violations.length} violations, ` +
                 `${r.passes.length} rules passed, ${r.incomplete.length} to check by hand`);
    assert.deepEqual(r.violations.map((v) => v.id + ": " + v.nodes.map((n) => n.target.join(" ")).join(", ")), [],
                     state);
  }
  await check("after load");
  await p.click("#run");
  await waitForRuns(p, 1);
  await check("after a run");
  await openAndRun(p, fs.readFileSync(path.join(DATA, "warnings", "integer_near_miss.txt")));
  await check("after a run with warnings");
  await openAndRun(p, CHAIN);
  await showOrigin(p, 2, 1);
  await check("with a row's origin shown");
  await p.close();
});

// --- checking a learner's answer ------------------------------------------

// Checks `answer` against the run of the input in the box: the verdict
// (data-answer) and each finding {kind, row, text}.
async function checkAnswer(p, answer) {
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

// The result block as the output file has it, copied into the answer box
// as the page shows the run's texts, is a right answer: for every case that
// runs, a Latin-2 input's among them (the box's text is read in the
// input's encoding).
test("natjoin's own result block is a right answer in the page", async () => {
  const p = await openPage();
  let checked = 0;
  for (const c of CASES) {
    const expected = consoleRun(c.bytes);
    if (expected.status !== 0) continue;
    const block = expected.output.subarray(c.bytes.length + 2);
    assert.ok(block.subarray(0, 7).equals(Buffer.from("result(")), c.name);
    await openAndRun(p, c.bytes);
    const judged = await checkAnswer(p, decoderFor(c.bytes).decode(block));
    assert.deepEqual([judged.verdict, judged.findings], ["right", []], c.name + ": " + judged.said);
    ++checked;
  }
  assert.ok(checked >= 30, "cases checked: " + checked);
  await p.close();
});

test("a learner's answer is checked against the result, and each difference is told from the input", async (t) => {
  const p = await openPage();
  const example = fs.readFileSync(path.join(ROOT, "examples", "emp_dep.txt"));
  // Right, in another row and column order; and without a header, in the result's columns.
  let c = await checkAnswer(p, "result(title char(10), dept int, name char(10), id int)\n" +
                               "East,10,Cili,3\nNorth,10,Anna,1\nEast,10,Anna,1\nSouth,20,Bela,2\nNorth,10,Cili,3\n");
  assert.equal(c.verdict, "right");
  assert.deepEqual(c.findings, []);
  assert.equal(await runsDone(p), 1, "Check ran the input first");
  c = await checkAnswer(p, "10,1,Anna,North\n10,1,Anna,East\n20,2,Bela,South\n10,3,Cili,North\n10,3,Cili,East\n");
  assert.equal(c.verdict, "right");
  // A missing row, an extra row of a near miss, an extra row of values no
  // input row has, and a row twice.
  c = await checkAnswer(p, "10,1,Anna,North\n010,1,Anna,East\n20,2,Bela,South\n10,3,Cili,North\n" +
                           "10,3,Cili,North\n10,9,Zed,North\n");
  assert.equal(c.verdict, "wrong");
  assert.equal(c.said, "Not yet: 5 things differ from the result.");
  assert.deepEqual(c.findings, [
    { kind: "missing", row: "10,1,Anna,East", text: "Missing: 10, 1, Anna, East. It is made of row 1 of emp " +
      "(relation 1, input line 3); row 3 of dep (relation 2, input line 9)." },
    { kind: "missing", row: "10,3,Cili,East", text: "Missing: 10, 3, Cili, East. It is made of row 3 of emp " +
      "(relation 1, input line 5); row 3 of dep (relation 2, input line 9)." },
    { kind: "extra", row: "010,1,Anna,East", text: "Not in the result: 010, 1, Anna, East. The value 010 of " +
      "dept int is in no input row. The input rows nearest to it: row 1 of emp (relation 1, input line 3); row 3 " +
      "of dep (relation 2, input line 9). They make a result row that differs from yours: dept int is 010 in " +
      "yours and 10 in the input — equal as whole numbers, not as bytes; natjoin compares bytes." },
    { kind: "extra", row: "10,9,Zed,North", text: "Not in the result: 10, 9, Zed, North. The value 9 of id int " +
      "is in no input row. The value Zed of name char(10) is in no input row. The input rows nearest to it: row 1 " +
      "of emp (relation 1, input line 3); row 1 of dep (relation 2, input line 7). They make a result row that " +
      "differs from yours: id int is 9 in yours and 1 in the input; name char(10) is Zed in yours and Anna in " +
      "the input." },
    { kind: "count", row: "10,3,Cili,North", text: "The row 10, 3, Cili, North is there twice in your answer and " +
      "once in the result." },
  ]);
  // A row that a join drops: Bela's dept is 20, North's 10.
  c = await checkAnswer(p, "result(dept int, id int, name char(10), title char(10))\n20,2,Bela,North\n" +
                           "10,1,Anna,North\n10,1,Anna,East\n20,2,Bela,South\n10,3,Cili,North\n10,3,Cili,East\n");
  assert.deepEqual(c.findings.map((f) => f.kind), ["extra"]);
  assert.match(c.findings[0].text, /Join 1 drops them: dept int is 20 on the left and 10 on the right\.$/);
  // A common attribute written from both sides, and a name no relation has.
  c = await checkAnswer(p, "result(dept int, id int, name char(10), dept int, title char(10), boss char(5))\n" +
                           "10,1,Anna,10,North,x\n");
  assert.deepEqual(c.findings.filter((f) => f.kind === "columns").map((f) => f.text), [
    "The attribute dept int is there twice: a common attribute is kept once, where the two sides meet.",
    "No relation has the attribute boss char(5) (as name and type together).",
  ]);
  assert.ok(c.findings.filter((f) => f.kind === "missing").every((f) => f.row.split(",").length === 4));
  // The same name with another type.
  c = await checkAnswer(p, "result(dept char(2), id int, name char(10), title char(10))\n10,1,Anna,North\n");
  assert.deepEqual(c.findings.filter((f) => f.kind === "columns").map((f) => f.text), [
    "The attribute dept int is missing: the result has it.",
    "No relation has the attribute dept char(2) (as name and type together). The input writes dept with the " +
      "type int: the same name with another type is another attribute.",
  ]);
  // An answer that cannot be read, named at its line.
  c = await checkAnswer(p, "result(dept int, id int, name char(10), title char(10))\n10,1,Anna,North\n\n10,1,Anna\n");
  assert.equal(c.verdict, "unreadable");
  assert.equal(c.said, "Your answer cannot be read at its line 4: the row \"10,1,Anna\" has 3 values, the header 4 " +
                       "attributes.");
  c = await checkAnswer(p, "10,1,Anna Maria,North\n");
  assert.equal(c.said, "Your answer cannot be read at its line 1: the value \"Anna Maria\" holds white space, " +
                       "which natjoin's values never do (a comma parts two values).");
  // Read kindly: a header without its closing parenthesis is a header.
  c = await checkAnswer(p, "result(dept int, id int, name char(10), title char(10)\n10,1,Anna,North\n");
  assert.equal(c.verdict, "wrong");
  assert.deepEqual(c.findings.map((f) => f.kind), ["missing", "missing", "missing", "missing"]);
  // In Hungarian, the check says the same.
  await checkAnswer(p, "10,1,Anna,North\n");
  await p.selectOption("#lang", "hu");
  assert.match(await p.textContent("#answer-verdict"), /^Még nem jó: 4 dologban tér el az eredménytől\.$/);
  assert.match(await p.textContent("#answer-report li"), /^Hiányzik: 10, 1, Anna, East\. Ezekből áll össze:/);
  await p.selectOption("#lang", "en");
  // axe-core finds nothing with an answer checked, wrong and right.
  const axe = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
  for (const answer of ["10,1,Anna,North\n010,1,Anna,East\n", "10,1,Anna,North\n10,1,Anna,East\n20,2,Bela,South\n" +
                        "10,3,Cili,North\n10,3,Cili,East\n"]) {
    await checkAnswer(p, answer);
    await p.addScriptTag({ content: axe });
    const r = await p.evaluate(() => axe.run(document, {
      runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22a", "wcag22aa",
                                       "best-practice"] },
    }));
    assert.deepEqual(r.violations.map((v) => v.id + ": " + v.nodes.map((n) => n.target.join(" ")).join(", ")), []);
  }
  // Against a run that was refused there is nothing to check.
  await openAndRun(p, Buffer.from("JOIN(a,b)\na(x int)\n1\n"));
  await p.fill("#answer", "1\n");
  await p.click("#check");
  await p.waitForFunction(() => document.getElementById("answer-verdict").textContent !== "");
  assert.match(await p.textContent("#answer-verdict"), /no result to check against/);
  t.diagnostic("the example checked: right twice, wrong four ways, unreadable twice");
  assert.ok(example.length > 0);
  await p.close();
});

test("the chain is drawn above the steps, a cross product in the warning's style, and a part opens its step", async () => {
  const p = await openPage();
  // The last join has no common attribute; the closed tables (many cells)
  // open from the picture.
  const bytes = Buffer.from("JOIN(emp,dep,loc,x)\nemp(dept int, name char(5))\n10,Anna\n20,Bela\n30,Cili\n" +
                            "dep(dept int, city char(9))\n10,Paris\n20,Rome\nloc(city char(9), cc char(2))\nParis,FR\n" +
                            "x(z int)\n1\n2\n");
  await openAndRun(p, bytes);
  const parts = await p.evaluate(() => [...document.querySelectorAll("#chain a.part")].map((a) => ({
    class: a.getAttribute("class"), href: a.getAttribute("href"), label: a.querySelector("title").textContent })));
  assert.deepEqual(parts, [
    { class: "part relation", href: "#relation-1", label: "Relation 1, emp: 3 rows." },
    { class: "part relation", href: "#relation-2", label: "Relation 2, dep: 2 rows." },
    { class: "part join", href: "#join-1", label: "Join 1 on dept int: 2 rows." },
    { class: "part relation", href: "#relation-3", label: "Relation 3, loc: 1 row." },
    { class: "part join", href: "#join-2", label: "Join 2 on city char(9): 1 row." },
    { class: "part relation", href: "#relation-4", label: "Relation 4, x: 2 rows." },
    { class: "part join cross", href: "#join-3", label: "Join 3, with no common attribute: the cross product: 2 rows." },
  ]);
  assert.equal(await p.textContent("#chain-words"), parts.map((x) => x.label).join(" "));
  // By the keyboard: the part's step opens, and its heading has the focus.
  await p.evaluate(() => (document.getElementById("join-3").open = false));
  await p.focus("#chain a[href='#join-3']");
  await p.keyboard.press("Enter");
  assert.ok(await p.evaluate(() => document.getElementById("join-3").open));
  assert.equal(await p.evaluate(() => document.activeElement.closest("details").id), "join-3");
  // In Hungarian, the words of the picture.
  await p.selectOption("#lang", "hu");
  assert.match(await p.textContent("#chain-words"), /3\. join, közös attribútum nélkül: Descartes-szorzat: 2 sor\./);
  await p.selectOption("#lang", "en");
  // axe-core finds nothing with the picture shown.
  await p.addScriptTag({ content: fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8") });
  const r = await p.evaluate(() => axe.run(document, {
    runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22a", "wcag22aa", "best-practice"] },
  }));
  assert.deepEqual(r.violations.map((v) => v.id + ": " + v.nodes.map((n) => n.target.join(" ")).join(", ")), []);
  await p.close();
});

// The teacher's controls of an exercise, opened.
async function openMaker(p) {
  await p.evaluate(() => (document.getElementById("exercise-maker").open = true));
}

// What an exercise's page shows, for a learner and for a test.
function exerciseState(p) {
  return p.evaluate(() => {
    const $ = (id) => document.getElementById(id);
    const seen = (el) => el !== null && el.offsetParent !== null;
    return {
      exercise: document.body.dataset.exercise,
      hints: document.body.dataset.hints,
      status: $("status").textContent,
      console: $("console").textContent,
      output: $("output").textContent,
      outputSeen: seen($("output")),
      downloads: [$("download").disabled, $("download-console").disabled, $("download-csv").disabled],
      joinSteps: document.querySelectorAll("#steps details.join, #steps details.final").length,
      relationSteps: [...document.querySelectorAll("#steps details.relation .step-info")].map((e) => e.textContent),
      chainWords: $("chain-words").textContent,
      chainSeen: seen($("chain")),
      bars: document.querySelectorAll("#chain .bar").length,
      diagnostics: $("diagnostics").children.length,
      marks: document.querySelectorAll("#gutter-lines .marked").length,
      sqlSeen: seen($("sql-section")),
      sql: $("sql").textContent,
      readOnly: $("input").readOnly,
      tools: ["run", "example", "share", "exercise-maker", "share-exercise"].map((id) => seen($(id))),
      solution: seen($("show-solution")),
      leave: seen($("leave-exercise")),
      handIn: seen($("hand-in")),
      title: $("exercise-title").textContent,
      answer: $("answer").value,
    };
  });
}

test("an exercise shows the learner the input and an answer box, and the joins' results once the answer is right", async () => {
  const example = fs.readFileSync(path.join(ROOT, "examples", "emp_dep.txt"));
  const right = "10,1,Anna,North\n10,1,Anna,East\n20,2,Bela,South\n10,3,Cili,North\n10,3,Cili,East\n";
  // Made by Share as an exercise, with a start of an answer in the box.
  const p = await openPage();
  await openMaker(p);
  await p.fill("#answer", "result(dept int, id int, name char(10), title char(10))\n");
  await p.click("#share-exercise");
  await p.waitForFunction(() => !document.getElementById("share-note").hidden);
  const address = await p.evaluate(() => location.href);
  const name = base64url(Buffer.from("emp_dep"));
  const start = base64url(Buffer.from("result(dept int, id int, name char(10), title char(10))\n"));
  assert.equal(address.slice(address.indexOf("#")),
               "#in=" + base64url(example) + "&exercise&hints=rows&lang=en&name=" + name + "&answer=" + start);
  // A page opened from a file makes a link that opens only on its computer: it says so.
  assert.match(await p.textContent("#share-note"), /opened from a file, so the link opens only on this computer/);
  // An answer box that holds a row of the result is left out: it would give the answer away.
  await p.fill("#answer", "10,1,Anna,North\n");
  await p.click("#share-exercise");
  await p.waitForFunction(() => /left out of the exercise/.test(document.getElementById("share-note").textContent));
  assert.equal(await p.evaluate(() => location.hash), "#in=" + base64url(example) + "&exercise&hints=rows&lang=en&name=" + name);
  // A plain Share makes the address of before.
  await p.click("#share");
  assert.equal(await p.evaluate(() => location.hash), "#in=" + base64url(example));
  await p.close();

  const expected = consoleRun(example);
  const report = expected.stdout.toString();
  const relationsEnd = report.indexOf("PILLANATNYI RESULT-TABLA");
  const q = await openPage(address);
  await waitForRuns(q, 1);
  let s = await exerciseState(q);
  assert.equal(s.exercise, "hidden");
  assert.equal(s.title, "emp_dep");
  assert.equal(s.answer, "result(dept int, id int, name char(10), title char(10))\n");
  assert.equal(s.status, "The exercise's input is above. Work out the result of its joins by hand, write it in " +
                         "Your answer, and Check it.");
  assert.equal(s.console, report.slice(0, relationsEnd) + "\n(The joins' results are hidden in this exercise.)\n");
  assert.equal(s.output, "");
  assert.ok(!s.outputSeen);
  assert.deepEqual(s.downloads, [true, true, true]);
  assert.equal(s.joinSteps, 0, "no join's step is made");
  assert.deepEqual(s.relationSteps, [" emp: 3 columns", " dep: 2 columns"]);
  assert.ok(s.chainSeen, "the chain's picture is shown");
  assert.equal(s.bars, 0);
  assert.equal(s.chainWords, "Relation 1, emp. Relation 2, dep. Join 1 on dept int.");
  assert.ok(!s.sqlSeen);
  assert.equal(s.sql, "");
  assert.ok(s.readOnly);
  assert.deepEqual(s.tools, [false, false, false, false, false]);
  assert.ok(!s.solution, "the solution is not offered");
  assert.ok(s.leave && s.handIn);
  assert.doesNotMatch(await q.evaluate(() => document.body.innerText), /\b[56] rows?\b|\b5 sor\b/,
                      "no row count of the join");
  // axe-core finds nothing in the exercise.
  await q.addScriptTag({ content: fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8") });
  const r = await q.evaluate(() => axe.run(document, {
    runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22a", "wcag22aa", "best-practice"] },
  }));
  assert.deepEqual(r.violations.map((v) => v.id + ": " + v.nodes.map((n) => n.target.join(" ")).join(", ")), []);
  // Tried wrong: still hidden. Tried right: shown whole.
  assert.equal((await checkAnswer(q, "10,1,Anna,North\n")).verdict, "wrong");
  assert.equal((await exerciseState(q)).exercise, "hidden");
  assert.equal((await checkAnswer(q, right)).verdict, "right");
  await q.waitForFunction(() => document.body.dataset.state === "done" || document.body.dataset.state === "showing");
  s = await exerciseState(q);
  assert.equal(s.exercise, "shown");
  assert.equal(s.console, report);
  assert.equal(s.output, expected.output.toString());
  assert.deepEqual(s.downloads, [false, false, false]);
  assert.equal(s.joinSteps, 2);
  assert.match(s.status, /^Exit status 0: the run is complete/);
  assert.doesNotMatch(s.status, /result\.txt/, "the page writes no file");
  await q.waitForFunction(() => document.querySelectorAll("#chain .bar").length > 0);
  assert.match(await q.textContent("#chain-words"), /Join 1 on dept int: 5 rows\./);
  assert.ok((await exerciseState(q)).sqlSeen);
  assert.ok(s.readOnly, "the exercise's input stays as it is");
  // Leaving the exercise: the example, at a plain address, to edit.
  await newInput(q, () => q.click("#leave-exercise"));
  s = await exerciseState(q);
  assert.equal(s.exercise, undefined);
  assert.ok(!s.readOnly && !s.leave && !s.handIn);
  assert.equal(await q.evaluate(() => location.hash), "");
  await q.close();

  // The solution, where the teacher offers it.
  const u = await openPage(PAGE_URL + "#in=" + base64url(example) + "&exercise&hints=verdict&solution");
  await waitForRuns(u, 1);
  s = await exerciseState(u);
  assert.deepEqual([s.exercise, s.hints, s.solution], ["hidden", "verdict", true]);
  await u.click("#show-solution");
  assert.equal(await u.evaluate(() => document.body.dataset.exercise), "shown");
  assert.equal(await u.textContent("#console"), report);
  assert.ok(!(await exerciseState(u)).solution);
  await u.close();
});

test("an exercise shows the input's warnings only where its teacher chose, from the rows level up", async () => {
  const bytes = fs.readFileSync(path.join(DATA, "warnings", "integer_near_miss.txt"));
  const warned = consoleRun(bytes).stderr.toString().split("\n").length - 1;
  assert.ok(warned > 0);
  for (const [flags, shownWarnings] of [["&hints=rows", false], ["&hints=all&warnings", true],
                                        ["&hints=rows&warnings", true], ["&hints=kinds&warnings", false],
                                        ["&hints=verdict&warnings", false]]) {
    const p = await openPage(PAGE_URL + "#in=" + base64url(bytes) + "&exercise" + flags);
    await waitForRuns(p, 1);
    const s = await exerciseState(p);
    assert.equal(s.diagnostics, shownWarnings ? warned : 0, flags);
    assert.equal(s.marks > 0, shownWarnings, flags);
    await p.close();
  }
  // Once the results are shown, so are the warnings.
  const p = await openPage(PAGE_URL + "#in=" + base64url(bytes) + "&exercise&solution");
  await waitForRuns(p, 1);
  assert.equal((await exerciseState(p)).diagnostics, 0);
  await p.click("#show-solution");
  assert.equal((await exerciseState(p)).diagnostics, warned);
  await p.close();
});

test("an exercise saved as a file opens from another folder as that exercise, and a learner's saved answer is checked", async () => {
  const example = fs.readFileSync(path.join(ROOT, "examples", "emp_dep.txt"));
  const right = "10,1,Anna,North\n10,1,Anna,East\n20,2,Bela,South\n10,3,Cili,North\n10,3,Cili,East\n";
  const p = await openPage();
  await openMaker(p);
  await p.fill("#exercise-name", "Week 3: emp/dep");
  await p.selectOption("#hints", "kinds");
  await p.check("#share-solution");
  const saved = await download(p, "#save-exercise");
  assert.equal(saved.name, "Week 3_ emp_dep.html");
  assert.match(await p.textContent("#share-note"), /saved as Week 3_ emp_dep\.html/);
  await p.close();
  // Copied elsewhere under another name, it needs nothing beside it.
  const folder = fs.mkdtempSync(path.join(scratch, "mailed-"));
  const file = path.join(folder, "exercise from the teacher.html");
  fs.writeFileSync(file, saved.bytes);
  const before = requests.length;
  const q = await openPage("file://" + file);
  await waitForRuns(q, 1);
  let s = await exerciseState(q);
  assert.deepEqual([s.exercise, s.hints, s.title, s.solution, s.readOnly], ["hidden", "kinds", "Week 3: emp/dep", true, true]);
  assert.equal(await q.evaluate(() => document.title), "natjoin: Week 3: emp/dep");
  assert.equal(await q.inputValue("#input"), example.toString());
  let c = await checkAnswer(q, "10,1,Anna,North\n");
  assert.deepEqual(c.findings.map((f) => [f.kind, f.text]),
                   [["kinds", "Rows missing: 4; rows not in the result: 0; rows counted otherwise: 0."]]);
  assert.equal((await exerciseState(q)).exercise, "hidden");
  // The learner hands in: a name first, then the answer saved as a file.
  await q.click("#save-answer");
  assert.equal(await q.textContent("#hand-in-note"), "Type your name first.");
  await q.fill("#learner", "Kovács Anna");
  await q.fill("#answer", right);
  const handed = await download(q, "#save-answer");
  assert.equal(handed.name, "Week 3_ emp_dep - Kovács Anna.txt");
  assert.equal(handed.bytes.toString(), right);
  await q.fill("#learner", "Nagy Béla");
  await q.fill("#answer", "10,1,Anna,North\n");
  const wrong = await download(q, "#save-answer");
  c = await checkAnswer(q, right);
  assert.equal(c.verdict, "right");
  assert.equal((await exerciseState(q)).exercise, "shown");
  await q.close();
  assert.deepEqual(requests.slice(before).filter((u) => !u.startsWith("file:") && !u.startsWith("blob:") &&
                                                      !u.startsWith("data:")), []);

  // The answers as a course site gives them, a folder per learner, checked by natjoin --check.
  const cls = fs.mkdtempSync(path.join(scratch, "class-"));
  for (const [who, f] of [["Kovács Anna_1001_assignsubmission_file_", handed], ["Nagy Béla_1002_assignsubmission_file_", wrong]]) {
    fs.mkdirSync(path.join(cls, "answers", who), { recursive: true });
    fs.writeFileSync(path.join(cls, "answers", who, f.name), f.bytes);
  }
  fs.writeFileSync(path.join(cls, "exercise.txt"), example);
  const checked = spawnSync(NATJOIN, ["--check", "--hints", "verdict", "exercise.txt", "answers"], { cwd: cls });
  assert.equal(checked.status, 1);
  assert.equal(checked.stdout.toString(),
               "Kovács Anna_1001_assignsubmission_file_/Week 3_ emp_dep - Kovács Anna.txt: helyes\n" +
               "Nagy Béla_1002_assignsubmission_file_/Week 3_ emp_dep - Nagy Béla.txt: hibas\n\n" +
               "Osszesites:\n" +
               "Kovács Anna_1001_assignsubmission_file_/Week 3_ emp_dep - Kovács Anna.txt: helyes (pontszam: 100)\n" +
               "Nagy Béla_1002_assignsubmission_file_/Week 3_ emp_dep - Nagy Béla.txt: hibas (pontszam: 20, " +
               "hianyzo: 4, folosleges: 0, darabszam: 0, oszlop: 0)\n" +
               "2 valaszbol 1 helyes\n");
});

test("the explanations name every attribute where rows part, count a near miss nearer, and a common attribute once", async () => {
  const p = await openPage();
  const unmatchedOf = (id) => p.evaluate((i) => [...document.querySelectorAll("#" + i + " .unmatched li, #" + i +
    " .unmatched p")].map((x) => x.textContent), id);
  // A later near miss is told too: d parts plainly, b as whole numbers.
  await openAndRun(p, Buffer.from("JOIN(r1,r2)\nr1(d int, b int)\n10,10\nr2(b int, d int)\n+10,1\n"));
  assert.ok((await unmatchedOf("join-1")).includes(
    "row 1 of r1 (input line 3) Its d int = 10, b int = 10. Nearest on the other side, agreeing on 0 of 2 common " +
    "attributes: row 1 of r2 (input line 5): d int is 10 here, 1 there, and b int is 10 here, +10 there — equal " +
    "as whole numbers, not as bytes; natjoin compares bytes."));
  // A row that misses only by near misses is as near as one that agrees on one value.
  await openAndRun(p, Buffer.from("JOIN(r1,r2)\nr1(a char(2), e int)\nAB,+10\nAb,0\nr2(a char(2), e int)\nAb,10\n"));
  const right = (await unmatchedOf("join-1")).find((x) => x.startsWith("row 1 of r2"));
  assert.match(right, /row 1 of r1 \(input line 3\): a char\(2\) is Ab here, AB there — different only in letter case, and e int is 10 here, \+10 there — equal as whole numbers/);
  assert.match(right, /; row 2 of r1 \(input line 4\): e int is 10 here, 0 there\.$/);
  // A common attribute that the result so far holds twice counts once, and
  // the page says why it is there twice; the rows of the result so far have
  // their input lines; the tables' headers say the attribute as written first.
  await openAndRun(p, Buffer.from("JOIN(r1,r2,r3)\nr1(b int, a int)\n1,10\n2,20\nr2(a int)\n10\n20\nr3(a int)\n10\n30\n"));
  assert.deepEqual(await unmatchedOf("join-2"), [
    "The attribute a int stands twice on one side, because the headers are not in ascending order of name: it is " +
      "one attribute, counted once.",
    "On the left side (the result so far), 1 row found no partner:",
    "row 2 of the result so far (input lines 4, 7) Its a int = 20. Nearest on the other side, agreeing on 0 of 1 " +
      "common attribute: row 1 of r3 (input line 9): a int is 20 here, 10 there; row 2 of r3 (input line 10): a int " +
      "is 20 here, 30 there.",
    "On the right side, 1 row found no partner:",
    "row 2 of r3 (input line 10) Its a int = 30. Nearest on the other side, agreeing on 0 of 1 common attribute: " +
      "row 1 of the result so far (input lines 3, 6): a int is 30 here, 10 there; row 2 of the result so far (input " +
      "lines 4, 7): a int is 30 here, 20 there.",
  ]);
  assert.match(await p.textContent("#join-2 .step-info"), /: 1 row, 3 columns; joined on a int$/);
  assert.deepEqual(await p.evaluate(() => [...document.querySelectorAll("#join-2 thead th .written")].map((x) => x.textContent)),
                   ["a int", "b int", "a int"]);
  await showOrigin(p, 2, 1);
  assert.deepEqual((await explained(p)).origin.matches, ["Join 1 matched them on a int = 10",
                                                         "Join 2 matched them on a int = 10"]);
  // One name with its two types on the left, and a join of two empty sides.
  await openAndRun(p, Buffer.from("JOIN(r1,r2,r3)\nr1(e int, k int)\n1,1\nr2(e char(3), j int)\nx,1\n" +
                                  "r3(e char(2), k int)\ny,2\n"));
  assert.match((await unmatchedOf("join-2")).join("\n"),
               /The attribute e is char\(3\) and int on the left and char\(2\) on the right: one name with two types/);
  await openAndRun(p, Buffer.from("JOIN(r1,r2)\nr1(k int)\nr2(k int)\n"));
  assert.deepEqual(await unmatchedOf("join-1"), ["Both sides are empty."]);
  assert.match(await p.textContent("#relation-1 .step-info"), /: 0 rows, 1 column$/);
  await p.close();
});

test("equally near rows that agree on different numbers of attributes are headed by how few and how many", async () => {
  const p = await openPage();
  // The row's item, waited for: a language switch makes the steps anew.
  const rowOf = (id, r) => p.textContent("#" + id + " ul.side-left li[data-row='" + r + "']");
  // 010,ab nearly misses both values of 10,Ab (agreeing on none); 10,x
  // agrees on a and parts plainly on b: as near, agreeing on one.
  await openAndRun(p, Buffer.from("JOIN(r1,r2)\nr1(a int, b char(2))\n10,Ab\nr2(a int, b char(2))\n010,ab\n10,x\n"));
  assert.equal(await rowOf("join-1", 1),
               "row 1 of r1 (input line 3) Its a int = 10, b char(2) = Ab. Nearest on the other side, agreeing on " +
               "0 or 1 of 2 common attributes: row 1 of r2 (input line 5): a int is 10 here, 010 there — equal as " +
               "whole numbers, not as bytes; natjoin compares bytes, and b char(2) is Ab here, ab there — different " +
               "only in letter case; row 2 of r2 (input line 6): b char(2) is Ab here, x there.");
  await p.selectOption("#lang", "hu");
  assert.match(await rowOf("join-1", 1), /A másik oldalon legközelebb, 2 közös attribútumból 0 vagy 1 egyezik: /);
  await p.selectOption("#lang", "en");
  // Four near misses against two values agreed on: none to two.
  await openAndRun(p, Buffer.from("JOIN(r1,r2)\nr1(a int, b char(2), c char(2), d char(2))\n10,Ab,Cd,Ef\n" +
                                  "r2(a int, b char(2), c char(2), d char(2))\n010,ab,cd,ef\n10,Ab,x,y\n"));
  assert.match(await rowOf("join-1", 1), /Nearest on the other side, agreeing on 0 to 2 of 4 common attributes: row 1 of r2/);
  await p.selectOption("#lang", "hu");
  assert.match(await rowOf("join-1", 1), /A másik oldalon legközelebb, 4 közös attribútumból 0–2 egyezik: /);
  await p.selectOption("#lang", "en");
  // Rows as near that agree alike keep the heading of one number.
  await openAndRun(p, Buffer.from("JOIN(r1,r2)\nr1(a int, b char(2))\n10,Ab\nr2(a int, b char(2))\n10,x\n10,y\n"));
  assert.match(await rowOf("join-1", 1), /Nearest on the other side, agreeing on 1 of 2 common attributes: /);
  await p.close();
});

test("every row without a partner is listed, a block at a time as the list scrolls, and every row's origin is told", async () => {
  // Relation a: rows 1 to 1500 find no partner, rows 1501 to 3000 meet b's
  // 1500 rows (the join has 1500 rows); c meets the join's last row only.
  const a = Array.from({ length: 3000 }, (_, i) => (i < 1500 ? 100001 + i : i + 1) + ",v" + (i + 1));
  const b = Array.from({ length: 1500 }, (_, i) => 1501 + i + ",w" + (i + 1));
  const bytes = Buffer.from("JOIN(a,b,c)\na(k int, v char(6))\n" + a.join("\n") + "\nb(k int, w char(6))\n" +
                            b.join("\n") + "\nc(k int)\n3000\n");
  const W = languages.en;
  const p = await openPage();
  await openAndRun(p, bytes);
  const listed = () => p.evaluate(() => document.querySelectorAll("#join-1 ul.side-left li").length);
  assert.equal(await listed(), 50, "the first block");
  assert.match(await p.textContent("#join-1 .unmatched"), /On the left side, 1500 rows found no partner:/);
  // Scrolled to, the list asks for the next block, until row 1450 is listed.
  let asks = 0;
  while (!(await p.$("#join-1 ul.side-left li[data-row='1450']"))) {
    const before = await listed();
    await p.evaluate(() => document.querySelector("#join-1 ul.side-left li:last-child").scrollIntoView());
    await p.waitForFunction((n) => document.querySelectorAll("#join-1 ul.side-left li").length > n, before);
    ++asks;
  }
  assert.ok(asks >= 28, "blocks asked as the list scrolled: " + asks);
  const rows = await p.evaluate(() => [...document.querySelectorAll("#join-1 ul.side-left li")].map((li) => Number(li.dataset.row)));
  assert.deepEqual(rows, Array.from({ length: rows.length }, (_, i) => i + 1), "the rows in order, each once");
  const near = [1, 2, 3].map((r) => W.partsAt(W.unmatchedRow(W.rowOf("b", r), W.lineList([3003 + r])),
                                              [W.partHere("k int", "101450", String(1500 + r))])).join("; ");
  assert.equal(await p.textContent("#join-1 ul.side-left li[data-row='1450']"),
               W.unmatchedRow(W.rowOf("a", 1450), W.lineList([1452])) + " " + W.itsValues(W.equalValue("k int", "101450")) +
               " " + W.nearest(0, 0, 1, 1500) + " " + near + ".");
  assert.equal(await p.$("#join-1 .unmatched .more"), null, "nothing is left out");
  // The last join's row came through row 1500 of the first join's result,
  // past the rows that its table shows.
  await showOrigin(p, 2, 1);
  const e = await explained(p);
  assert.deepEqual(e.origin.sources, ["a (relation 1), row 3000, input line 3002",
                                      "b (relation 2), row 1500, input line 4503", "c (relation 3), row 1, input line 4505"]);
  assert.deepEqual(e.origin.results, ["row 1500 of the result of join 1"]);
  // And a row of the first join's result that its table shows.
  await showOrigin(p, 1, 1000);
  assert.deepEqual((await explained(p)).origin.sources, ["a (relation 1), row 2500, input line 2502",
                                                         "b (relation 2), row 1000, input line 4003"]);
  await p.close();
});

test("no level of an exercise below all tells a result row that the answer does not hold", async () => {
  const open = async (hints) => {
    const p = await openPage(PAGE_URL + "#in=" + base64url(DISTINCT) + "&exercise&hints=" + hints);
    await waitForRuns(p, 1);
    return p;
  };
  for (const lang of ["en", "hu"]) {
    for (const hints of ["verdict", "kinds", "rows", "all"]) {
      const p = await open(hints);
      await p.selectOption("#lang", lang);
      assert.deepEqual(await p.evaluate(() => [document.body.dataset.exercise, document.body.dataset.hints]),
                       ["hidden", hints]);
      for (const [name, answer] of Object.entries(DISTINCT_ANSWERS)) {
        const c = await checkAnswer(p, answer);
        assert.equal(c.verdict, "wrong", name);
        const t = await exerciseTexts(p);
        if (hints !== "all") {
          assert.deepEqual(valuesTold(t.report, answer), [], `${lang} ${hints} ${name}: ${t.report}`);
          assert.deepEqual(joinedRowsTold(t.page, answer), [], `${lang} ${hints} ${name}`);
        } else if (name === "oneRowWrong") {
          // All tells them: the check above could see a leak.
          assert.notDeepEqual(valuesTold(t.report, answer), [], t.report);
        }
      }
      // An empty box is not checked.
      await p.fill("#answer", "");
      await p.click("#check");
      await p.waitForFunction(() => document.getElementById("answer-verdict").textContent !== "");
      assert.deepEqual(valuesTold((await exerciseTexts(p)).page, ""), valuesTold(DISTINCT.toString(), ""),
                       "the input's values are only the input's");
      assert.equal((await exerciseState(p)).joinSteps, 0);
      await p.close();
    }
  }
});

test("an exercise tells a wrong answer as much as its level lets, in its words", async () => {
  const example = fs.readFileSync(path.join(ROOT, "examples", "emp_dep.txt"));
  const right = "10,1,Anna,North\n10,1,Anna,East\n20,2,Bela,South\n10,3,Cili,North\n10,3,Cili,East\n";
  // Made up: no row of it is in the result. Nearly right: Cili's East row
  // with a near miss in dept.
  const madeUp = "1,2,Zed,West\n";
  const nearly = right.replace("10,3,Cili,East", "010,3,Cili,East");
  const madeOf = "It is made of row 3 of emp (relation 1, input line 5); row 3 of dep (relation 2, input line 9).";
  const nearest = "The input rows nearest to it: row 3 of emp (relation 1, input line 5); row 3 of dep (relation 2, " +
    "input line 9).";
  const extra = "Not in the result: 010, 3, Cili, East. The value 010 of dept int is in no input row. " + nearest +
    " They make a result row that differs from yours: dept int is 010 in yours and 10 in the input — equal as " +
    "whole numbers, not as bytes; natjoin compares bytes.";
  const extraRows = "Not in the result: 010, 3, Cili, East. The value 010 of dept int is in no input row. " + nearest +
    " They make a result row that differs from yours in dept int (010 in yours) — equal as whole numbers, not " +
    "as bytes; natjoin compares bytes.";
  // Share as an exercise carries the level chosen, rows unless chosen otherwise.
  const s = await openPage();
  await openMaker(s);
  assert.equal(await s.inputValue("#hints"), "rows");
  await s.selectOption("#hints", "verdict");
  await s.click("#share-exercise");
  assert.match(await s.evaluate(() => location.hash), /^#in=[^&]*&exercise&hints=verdict&lang=en&name=/);
  await s.close();

  const open = async (hints) => {
    const p = await openPage(PAGE_URL + "#in=" + base64url(example) + "&exercise" + (hints ? "&hints=" + hints : ""));
    await waitForRuns(p, 1);
    return p;
  };
  const note = (p) => p.textContent("#exercise-hints");
  const data = (p) => p.evaluate(() => [document.body.dataset.exercise, document.body.dataset.hints]);

  // The verdict only: that it is wrong, no count, no finding.
  let p = await open("verdict");
  assert.deepEqual(await data(p), ["hidden", "verdict"]);
  assert.equal(await note(p), "A wrong answer is told only as wrong.");
  for (const answer of [madeUp, nearly]) {
    const c = await checkAnswer(p, answer);
    assert.equal(c.verdict, "wrong");
    assert.equal(c.said, "Not yet: your answer is not the result.");
    assert.deepEqual(c.findings, []);
  }
  await p.selectOption("#lang", "hu");
  assert.equal(await note(p), "Egy hibás megoldásról csak annyit mond, hogy hibás.");
  assert.equal(await p.textContent("#answer-verdict"), "Még nem jó: a megoldása nem egyezik az eredménnyel.");
  await p.selectOption("#lang", "en");
  assert.equal((await checkAnswer(p, right)).verdict, "right");
  assert.deepEqual(await data(p), ["shown", "verdict"]);
  await p.close();

  // The kinds: how many rows of each kind, and the columns.
  p = await open("kinds");
  assert.match(await note(p), /how many rows are missing, extra or counted otherwise/);
  let c = await checkAnswer(p, "result(dept int, id int, name char(10))\n10,1,Anna\n");
  assert.equal(c.said, "Not yet: 4 things differ from the result.");
  assert.deepEqual(c.findings.map((f) => [f.kind, f.text]), [
    ["kinds", "Rows missing: 2; rows not in the result: 0; rows counted otherwise: 1."],
    ["columns", "The attribute title char(10) is missing: the result has it."],
  ]);
  await p.selectOption("#lang", "hu");
  assert.equal(await p.textContent("#answer-report li"), "Hiányzó sor: 2; fölösleges sor: 0; más darabszámú sor: 1.");
  await p.close();

  // The rows: the findings, a missing row by the input rows it is made of,
  // where an extra row's nearest rows part by attribute.
  p = await open("rows");
  assert.deepEqual(await data(p), ["hidden", "rows"]);
  assert.match(await note(p), /no value of the input that your answer does not hold/);
  c = await checkAnswer(p, nearly);
  assert.equal(c.said, "Not yet: 2 things differ from the result.");
  assert.deepEqual(c.findings, [
    { kind: "missing", row: null, text: "A row of the result is missing. " + madeOf },
    { kind: "extra", row: "010,3,Cili,East", text: extraRows },
  ]);
  c = await checkAnswer(p, madeUp);
  assert.equal(c.said, "Not yet: 6 things differ from the result.");
  const missing = c.findings.filter((f) => f.kind === "missing");
  assert.equal(missing.length, 5);
  for (const f of missing) {
    assert.equal(f.row, null);
    assert.match(f.text, /^A row of the result is missing\. It is made of row \d of emp/);
    assert.doesNotMatch(f.text, /North|East|South|Anna|Bela|Cili/, "no value of the missing row");
  }
  assert.deepEqual(c.findings.filter((f) => f.kind === "extra").map((f) => f.row), ["1,2,Zed,West"]);
  assert.match(c.findings[5].text, /^Not in the result: 1, 2, Zed, West\. The value 1 of dept int is in no input row\./);
  assert.doesNotMatch(c.findings[5].text, /Anna|Bela|Cili|North|East|South/);
  await p.selectOption("#lang", "hu");
  assert.match(await p.textContent("#answer-report li"), /^Hiányzik az eredmény egy sora\. Ezekből áll össze: /);
  assert.match(await p.textContent("#answer-report li:last-child"),
               /A\(z\) 1\. join kiejti őket, mert ezekben eltérnek: dept int\.$/);
  await p.selectOption("#lang", "en");
  await p.close();

  // Everything, as an exercise of before the levels opens too.
  for (const hints of ["all", null]) {
    p = await open(hints);
    assert.deepEqual(await data(p), ["hidden", "all"]);
    assert.equal(await note(p), "A wrong answer is told with everything that differs.");
    c = await checkAnswer(p, nearly);
    assert.deepEqual(c.findings, [
      { kind: "missing", row: "10,3,Cili,East", text: "Missing: 10, 3, Cili, East. " + madeOf },
      { kind: "extra", row: "010,3,Cili,East", text: extra },
    ]);
    c = await checkAnswer(p, madeUp);
    assert.equal(c.said, "Not yet: 6 things differ from the result.");
    assert.ok(c.findings.filter((f) => f.kind === "missing").every((f) => f.text.startsWith("Missing: " + f.row.split(",").join(", "))));
    await p.close();
  }
});

test("the input's name follows what was done, and the box shows its lines whole", async () => {
  const p = await openPage();
  assert.equal(await p.textContent("#input-name"), "emp_dep.txt");
  // Pasted or typed over the example: input.txt.
  await p.focus("#input");
  await p.keyboard.press("End");
  await p.keyboard.type("\n");
  assert.equal(await p.textContent("#input-name"), "input.txt");
  // An opened file keeps its name through an edit; a paste over all of it is a new input.
  await openFile(p, Buffer.from("JOIN(a)\na(x int)\n1\n"), "mine.txt");
  await p.focus("#input");
  await p.keyboard.press("Control+End");
  await p.keyboard.type("2\n");
  assert.equal(await p.textContent("#input-name"), "mine.txt");
  await p.evaluate(() => {
    const box = document.getElementById("input");
    box.select();
    const data = new DataTransfer();
    data.setData("text/plain", "JOIN(b)\nb(y int)\n3\n");
    box.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
    box.setRangeText("JOIN(b)\nb(y int)\n3\n", 0, box.value.length, "end");
    box.dispatchEvent(new InputEvent("input", { bubbles: true }));
  });
  assert.equal(await p.textContent("#input-name"), "input.txt");
  // Lines shown whole: the box as high as its lines (up to 30), its numbers
  // ending where its text does; a longer input scrolls with its numbers.
  const layout = () => p.evaluate(() => {
    const box = document.getElementById("input");
    const gutter = document.getElementById("gutter");
    const numbers = [...document.querySelectorAll("#gutter-lines > div")];
    const style = getComputedStyle(box);
    const lh = parseFloat(style.lineHeight);
    const content = box.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
    const shownBottom = gutter.getBoundingClientRect().bottom - parseFloat(getComputedStyle(gutter).clipPath.match(/inset\(0px 0px ([\d.]+)px/)?.[1] || 0);
    return {
      lines: box.value.split("\n").length,
      wholeLines: content / lh,
      scrolls: box.scrollHeight > box.clientHeight + 1,
      textBottom: box.getBoundingClientRect().top + box.clientTop + box.clientHeight,
      numbersBottom: shownBottom,
      lastNumber: numbers.length,
    };
  });
  const lines = (n) => Array.from({ length: n }, (_, i) => "r" + i + "_" + "x".repeat(i * 9)).join("\n");
  for (const n of [20, 29]) {
    await p.fill("#input", lines(n));
    const l = await layout();
    assert.equal(l.lines, n);
    assert.ok(Math.abs(l.wholeLines - n) < 0.05, `${n} lines: room for ${l.wholeLines}`);
    assert.ok(!l.scrolls, `${n} lines: none hidden`);
    assert.ok(Math.abs(l.numbersBottom - l.textBottom) < 1, `${n} lines: numbers end at ${l.numbersBottom}, text at ${l.textBottom}`);
  }
  await p.fill("#input", lines(100));
  const l = await layout();
  assert.ok(Math.abs(l.wholeLines - 30) < 0.05 && l.scrolls);
  assert.ok(Math.abs(l.numbersBottom - l.textBottom) < 1);
  await p.close();
});

test("the English page words an input's warnings and refusal in English, the Hungarian page as natjoin writes them", async () => {
  const p = await openPage();
  const lines = async () => (await shown(p)).diagnostics.map((d) => d.text);
  const stderr = (bytes, lang) => consoleRun(bytes, IN_NAME, lang).stderr.toString("latin1").split("\n").slice(0, -1);
  const warnings = fs.readFileSync(path.join(DATA, "warnings", "integer_near_miss.txt"));
  await openAndRun(p, warnings);
  const en = await lines();
  assert.ok(en.length > 0 && en.every((l) => /^natjoin: input\.txt(:\d+)?: warning: /.test(l)), en.join("\n"));
  assert.deepEqual(en, stderr(warnings, "en"));
  assert.notDeepEqual(en, stderr(warnings, "hu"));
  await p.selectOption("#lang", "hu");
  assert.deepEqual(await lines(), stderr(warnings, "hu"));
  await p.selectOption("#lang", "en");
  // A refusal after a warning: in the list and in the status line.
  const refusal = fs.readFileSync(path.join(DATA, "warnings", "warning_then_refusal.txt"));
  await openAndRun(p, refusal);
  const err = stderr(refusal, "en");
  const status = consoleRun(refusal).status;
  assert.deepEqual(await lines(), [...err.slice(0, -1), err[err.length - 1] + "  (exit status " + status + ")"]);
  assert.ok((await shown(p)).status.endsWith(err[err.length - 1]), (await shown(p)).status);
  assert.doesNotMatch(err[err.length - 1], /figyelmeztetes|nem|relacio/);
  await p.selectOption("#lang", "hu");
  const hu = stderr(refusal, "hu");
  assert.deepEqual(await lines(), [...hu.slice(0, -1), hu[hu.length - 1] + "  (kilépési kód " + status + ")"]);
  assert.ok((await shown(p)).status.endsWith(hu[hu.length - 1]), (await shown(p)).status);
  // The input's lines stay named and marked.
  assert.deepEqual((await shown(p)).diagnostics.map((d) => d.line).filter((l) => l !== null).length > 0, true);
  assert.ok(await p.$("#gutter-lines .marked.refusal"));
  await p.close();
});

test("a label of the chain's picture is whole in either language, its part as high as it needs", async () => {
  const long = "a_relation_with_a_rather_long_name_of_its_own";
  const bytes = Buffer.from("JOIN(" + long + ",b,c)\n" + long + "(identifier_of_the_department int, name char(5))\n" +
                            "1,Anna\nb(identifier_of_the_department int, city char(9))\n1,Paris\nc(z int)\n1\n");
  const p = await openPage();
  await openAndRun(p, bytes);
  const parts = () => p.evaluate(() => [...document.querySelectorAll("#chain a.part")].map((a) => {
    const rect = a.querySelector("rect").getBBox();
    return {
      lines: [...a.querySelectorAll("text:not(.count)")].map((t) => t.textContent),
      inside: [...a.querySelectorAll("text")].every((t) => {
        const b = t.getBBox();
        return b.x >= rect.x && b.x + b.width <= rect.x + rect.width && b.y >= rect.y && b.y + b.height <= rect.y + rect.height;
      }),
    };
  }));
  const squeezed = (s) => s.replace(/\s+/g, "");
  for (const lang of ["en", "hu"]) {
    await p.selectOption("#lang", lang);
    const shownParts = await parts();
    const heads = shownParts.map((x) => squeezed(x.lines.join("")));
    assert.deepEqual(heads, ["1." + long, "2.b", squeezed("⋈ identifier_of_the_department int"), "3.c",
                             squeezed("× " + languages[lang].crossShort)], lang);
    assert.ok(shownParts[0].lines.length > 1, "the long name wraps: " + shownParts[0].lines.join(" | "));
    for (const x of shownParts) assert.ok(x.inside, lang + ": a label inside its part: " + x.lines.join(" | "));
    assert.ok(shownParts.every((x) => x.lines.every((l) => !l.includes("…"))), lang);
  }
  await p.selectOption("#lang", "en");
  await p.close();
});

// --- the explanations against a plain join ----------------------------------

// A random chain of 2 or 3 small relations on attributes a, b and c (int or
// char(2), now and then one name with both types), in any header order,
// with values that nearly miss each other: {text, relations: [{name, attrs:
// [{name, type, stored, written}], rows, lines}]}.
function randomChain(rnd) {
  const VALUES = ["1", "01", "+1", "2", "x", "X", "ab"];
  const relations = [];
  let line = 2;
  const n = 2 + rnd(2);
  for (let j = 0; j < n; ++j) {
    const names = ["a", "b", "c"].filter(() => rnd(3) > 0);
    if (names.length === 0) names.push("b");
    names.sort(() => rnd(3) - 1);
    const attrs = names.map((nm) => {
      const type = (nm === "c") !== (rnd(6) === 0) ? "char(2)" : "int";
      return { name: nm, type, stored: nm + type, written: nm + " " + type };
    });
    const rows = Array.from({ length: rnd(5) }, () => attrs.map(() => VALUES[rnd(VALUES.length)]));
    const header = line++;
    relations.push({ name: "r" + (j + 1), attrs, rows, lines: rows.map(() => line++), header });
  }
  const text = "JOIN(" + relations.map((r) => r.name).join(",") + ")\n" + relations.map((r) =>
    r.name + "(" + r.attrs.map((a) => a.written).join(", ") + ")\n" + r.rows.map((row) => row.join(",") + "\n").join("")).join("");
  return { text, relations };
}

// natjoin's join, plainly: every left row against every right row, in order;
// the pairs of equal stored names (left column, then right column); the
// columns merged by stored name, the right one standing for both where equal
// names meet. A table: {attrs, rows: [{values, from: [row per relation]}]}.
function plainJoin(left, right) {
  const pairs = [];
  left.attrs.forEach((a, j) => right.attrs.forEach((b, k) => a.stored === b.stored && pairs.push([j, k])));
  const columns = [];
  let i = 0;
  let k = 0;
  while (i < left.attrs.length || k < right.attrs.length) {
    if (k === right.attrs.length || (i < left.attrs.length && left.attrs[i].stored < right.attrs[k].stored)) {
      columns.push([0, i++]);
    } else if (i === left.attrs.length || left.attrs[i].stored > right.attrs[k].stored) {
      columns.push([1, k++]);
    } else {
      columns.push([1, k++]);
      ++i;
    }
  }
  const rows = [];
  const leftPartner = left.rows.map(() => false);
  const rightPartner = right.rows.map(() => false);
  left.rows.forEach((l, li) => right.rows.forEach((r, ri) => {
    if (!pairs.every(([a, b]) => l.values[a] === r.values[b])) return;
    leftPartner[li] = rightPartner[ri] = true;
    rows.push({ values: columns.map(([side, c]) => (side ? r.values[c] : l.values[c])), from: [...l.from, ...r.from] });
  }));
  return { attrs: columns.map(([side, c]) => (side ? right.attrs[c] : left.attrs[c])), rows, pairs,
           unmatched: [leftPartner, rightPartner].map((has) => has.map((x, r) => r + 1).filter((r) => !has[r - 1])) };
}

function wholeNumber(v) {
  const m = /^([+-]?)(\d{1,64})$/.exec(v);
  if (!m) return "";
  const digits = m[2].replace(/^0+(?=\d)/, "");
  return (m[1] === "-" && digits !== "0" ? "-" : "") + digits;
}

test("every origin, row without a partner and reason agrees with a plain join, on random chains", async (t) => {
  const W = languages.en;
  let seed = 7;
  const rnd = (n) => ((seed = (seed * 1103515245 + 12345) % 2147483648) % n);
  const p = await openPage();
  const told = { origins: 0, unmatched: 0, chains: 0 };
  for (let c = 0; c < 60; ++c) {
    const chain = randomChain(rnd);
    const rel = chain.relations.map((r, j) => ({
      attrs: r.attrs, rows: r.rows.map((values, i) => ({ values, from: [i + 1] })) }));
    const lineOf = (j, r) => chain.relations[j].lines[r - 1];
    await openAndRun(p, Buffer.from(chain.text));
    assert.equal(await p.evaluate(() => document.body.dataset.state), "done");
    let left = rel[0];
    for (let k = 1; k < rel.length; ++k) {
      const right = rel[k];
      const joined = plainJoin(left, right);
      const where = `chain ${c} (${JSON.stringify(chain.text)}), join ${k}`;
      // The attributes told: the common ones, each once, as the left side writes them.
      const pairs = joined.pairs.filter(([a], i) => joined.pairs.findIndex(([b]) => left.attrs[b].stored === left.attrs[a].stored) === i);
      const clashes = [];
      left.attrs.forEach((a) => right.attrs.forEach((b) => {
        if (a.name !== b.name || a.type === b.type) return;
        let g = clashes.find((x) => x.name === a.name);
        if (!g) clashes.push((g = { name: a.name, left: [], right: [] }));
        if (!g.left.includes(a.type)) g.left.push(a.type);
        if (!g.right.includes(b.type)) g.right.push(b.type);
      }));
      const label = (side, r, ofResult) => {
        const from = (side === 0 ? left : right).rows[r - 1].from;
        const relations = side === 0 ? from.map((x, j) => j) : [k];
        const lines = relations.map((j, f) => lineOf(j, from[f]));
        return W.unmatchedRow(ofResult ? W.resultRowOf(r) : W.rowOf(chain.relations[relations[0]].name, r),
                              W.lineList(lines));
      };
      const expected = [0, 1].map((side) => joined.unmatched[side].map((r) => {
        const mine = (side === 0 ? left : right).rows[r - 1].values;
        const theirs = (side === 0 ? right : left).rows;
        const col = (s, p) => pairs[p][s === 0 ? 0 : 1];
        const own = pairs.map((pr, p) => mine[col(side, p)]);
        const parts = [];
        if (pairs.length) parts.push(W.itsValues(pairs.map((pr, p) => W.equalValue(left.attrs[pr[0]].written, own[p])).join(", ")));
        if (theirs.length === 0) {
          parts.push(W.otherEmpty);
        } else if (pairs.length) {
          const scored = theirs.map((o, i) => {
            let agree = 0;
            let near = 0;
            const said = [];
            pairs.forEach((pr, p) => {
              const a = own[p];
              const b = o.values[col(1 - side, p)];
              if (a === b) return void ++agree;
              const integer = left.attrs[pr[0]].type === "int" && wholeNumber(a) && wholeNumber(a) === wholeNumber(b);
              const kase = !integer && a.toLowerCase() === b.toLowerCase() && a.toUpperCase() === b.toUpperCase();
              if (integer || kase) ++near;
              said.push(W.partHere(left.attrs[pr[0]].written, a, b) + (integer ? W.integerMiss : kase ? W.caseMiss : ""));
            });
            return { i, agree, score: 2 * agree + near, said };
          });
          const top = Math.max(...scored.map((x) => x.score));
          const best = scored.filter((x) => x.score === top);
          // The heading tells how few and how many common attributes the
          // equally near rows agree on.
          const agree = best.map((x) => x.agree);
          parts.push(W.nearest(Math.min(...agree), Math.max(...agree), pairs.length, best.length) + " " + best.slice(0, 3).map((x) =>
            W.partsAt(label(1 - side, x.i + 1, side === 1 && k > 1), x.said)).join("; ") + ".");
        }
        for (const g of clashes) parts.push(W.clash(g.name, g.left.join(W.and), g.right.join(W.and)));
        return label(side, r, side === 0 && k > 1) + " " + parts.join(" ");
      }));
      const shown = await p.evaluate((id) => ["left", "right"].map((s) =>
        [...document.querySelectorAll("#" + id + " ul.side-" + s + " li")].map((li) => li.textContent)), "join-" + k);
      assert.deepEqual(shown, expected, where);
      told.unmatched += expected[0].length + expected[1].length;
      // Every row's origin: the loaded relations' rows it was made of.
      for (let r = 1; r <= joined.rows.length; ++r) {
        await showOrigin(p, k, r);
        const sources = (await explained(p)).origin.sources;
        assert.deepEqual(sources, joined.rows[r - 1].from.map((row, j) =>
          W.sourceRow(chain.relations[j].name, j + 1, row, lineOf(j, row))), where + ", row " + r);
        ++told.origins;
      }
      left = joined;
    }
    ++told.chains;
  }
  t.diagnostic(`${told.chains} chains: ${told.origins} origins and ${told.unmatched} rows without a partner told as a plain join tells them`);
  assert.ok(told.origins > 50 && told.unmatched > 100, JSON.stringify(told));
  await p.close();
});
