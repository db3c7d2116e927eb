// Runs of natjoin's web page in headless Chromium: the built page
// (NATJOIN_PAGE, default build-web/natjoin.html) opened from disk
// (/usr/bin/chromium) and compared with the console program (NATJOIN,
// default build/natjoin) run as `natjoin input.txt result.txt` on the same
// bytes: the console report, the output file (shown, and downloaded byte for
// byte), the warnings and the refusal with their lines, and the tables. The
// input typed, opened, dropped, brought by an address, in Latin-2; the run in
// a worker or in the page itself, the largest inputs and chain9; and no
// request beyond the page's own file.
//
// Run: node --test web/test/run_test.js (the page's build installs
// web/node_modules).
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { base64url, consoleRun, decoderFor, IN_NAME, NATJOIN, PAGE, ROOT, scratch } from "./harness.js";
import {
  CASES, checkRun, closeBrowser, DATA, download, heldResults, latestWorkerHeld, latin2, launchBrowser, newInput,
  openAndRun, openFile, openPage, PAGE_URL, releaseHeld, requests, runsDone, setHold, shown, waitForRuns,
} from "./page_harness.js";

let page;

before(async () => {
  await launchBrowser();
  page = await openPage();
});

after(closeBrowser);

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
