// The page's languages in headless Chromium (page_harness.js): English and
// Hungarian, from the browser's or as chosen and remembered; the report and
// the output file kept as natjoin writes them, and the warnings and the
// refusal worded as natjoin words them, in either language; and a switch
// that keeps what the page says of its run.
//
// Run: node --test web/test/language_test.js (the page's build installs
// web/node_modules).
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { consoleRun, IN_NAME } from "./harness.js";
import {
  closeBrowser, DATA, failHeld, latestWorkerHeld, launchBrowser, openAndRun, openPage, PAGE_URL, setHold, shown,
  waitForRuns,
} from "./page_harness.js";

before(launchBrowser);
after(closeBrowser);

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
