// The page in Firefox ESR (Debian's firefox-esr), headless, driven over
// WebDriver BiDi by puppeteer-core: the built page (NATJOIN_PAGE), opened
// from disk, runs the shipped example and an input with warnings in its
// worker to the console program's report, output file and warnings
// (harness.js); an exercise tells no result row below its level all, and
// runs from its link and from its saved file, copied to another folder.
//
// Run: node --test web/test/firefox_test.js
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import puppeteer from "puppeteer-core";
import {
  base64url, DISTINCT, DISTINCT_ANSWERS, exerciseTexts, HANG_MS, joinedRowsTold, PAGE, ROOT, sameAsConsole, scratch,
  valuesTold,
} from "./harness.js";

const FIREFOX = "/usr/bin/firefox-esr";
const PAGE_URL = "file://" + PAGE;

let browser;
let page;
const errors = [];

before(async () => {
  assert.ok(fs.existsSync(PAGE), "the page is built: " + PAGE);
  browser = await puppeteer.launch({
    browser: "firefox",
    executablePath: FIREFOX,
    headless: true,
    userDataDir: fs.mkdtempSync(path.join(scratch, "firefox-")),
    protocolTimeout: HANG_MS,
  });
  page = await browser.newPage();
  page.setDefaultTimeout(HANG_MS);
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(PAGE_URL);
  await page.waitForFunction(() => document.body.dataset.state === "idle");
});

after(async () => {
  if (browser) await browser.close();
});

// Waits until the page has shown `n` runs in all, and everything of the last.
function runsShown(n) {
  return page.waitForFunction((k) => Number(document.body.dataset.runs) >= k && document.body.dataset.state === "done",
                              {}, n);
}

test("Firefox runs the shipped example in a worker to the console program's report and output file", async () => {
  const example = fs.readFileSync(path.join(ROOT, "examples", "emp_dep.txt"));
  assert.equal(await page.$eval("#input", (box) => box.value), example.toString("utf8"));
  await page.click("#run");
  await runsShown(1);
  assert.equal(await page.evaluate(() => document.body.dataset.runner), "worker");
  await sameAsConsole(page, example, "emp_dep.txt");
  assert.deepEqual(errors, []);
});

test("Firefox shows an input's warnings as the console program writes them", async () => {
  const bytes = fs.readFileSync(path.join(ROOT, "tests", "data", "warnings", "integer_near_miss.txt"));
  // An address with #in= runs its input at once.
  await page.evaluate((h) => (location.hash = h), "#in=" + base64url(bytes));
  await runsShown(2);
  await sameAsConsole(page, bytes);
  const warnings = await page.$$eval("#diagnostics li.warning", (items) => items.length);
  assert.ok(warnings > 0, "the input has warnings");
  assert.deepEqual(errors, []);
});

// Checks `answer` in the answer box: what the page then says.
async function checkAnswer(answer) {
  await page.evaluate((a) => {
    delete document.body.dataset.answer;
    document.getElementById("answer").value = a;
  }, answer);
  await page.click("#check");
  await page.waitForFunction(() => document.body.dataset.answer);
  return exerciseTexts(page);
}

// Opens `url`, a document of its own, and waits for its run.
async function openExercise(url) {
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.state === "done" && Number(document.body.dataset.runs) >= 1);
}

test("Firefox: no level of an exercise below all tells a result row that the answer does not hold", async () => {
  for (const hints of ["verdict", "kinds", "rows", "all"]) {
    await openExercise(PAGE_URL + "?" + hints + "#in=" + base64url(DISTINCT) + "&exercise&hints=" + hints);
    assert.deepEqual(await page.evaluate(() => [document.body.dataset.exercise, document.body.dataset.hints]),
                     ["hidden", hints]);
    for (const name of ["madeUp", "oneRowWrong", "headerOnly"]) {
      const answer = DISTINCT_ANSWERS[name];
      const t = await checkAnswer(answer);
      assert.equal(t.verdict, "wrong");
      if (hints !== "all") {
        assert.deepEqual(valuesTold(t.report, answer), [], `${hints} ${name}: ${t.report}`);
        assert.deepEqual(joinedRowsTold(t.page, answer), [], `${hints} ${name}`);
      } else if (name === "oneRowWrong") {
        assert.notDeepEqual(valuesTold(t.report, answer), [], t.report);
      }
    }
    assert.equal(await page.evaluate(() => document.querySelectorAll("#steps details.join").length), 0);
  }
  assert.deepEqual(errors, []);
});

test("Firefox: an exercise runs at its level from its link and from its saved file in another folder", async () => {
  const example = fs.readFileSync(path.join(ROOT, "examples", "emp_dep.txt"));
  const right = "10,1,Anna,North\n10,1,Anna,East\n20,2,Bela,South\n10,3,Cili,North\n10,3,Cili,East\n";
  await page.goto(PAGE_URL);
  await page.waitForFunction(() => document.body.dataset.state === "idle");
  await page.evaluate(() => (document.getElementById("exercise-maker").open = true));
  await page.select("#hints", "kinds");
  await page.click("#share-exercise");
  await page.waitForFunction(() => !document.getElementById("share-note").hidden);
  const address = await page.evaluate(() => location.href);
  // The saved file, as the page hands it to the browser's downloads.
  await page.evaluate(() => {
    window.natjoinTestSaved = new Promise((resolve) => {
      HTMLAnchorElement.prototype.click = function () {
        fetch(this.href).then((r) => r.text()).then((text) => resolve({ name: this.download, text }));
      };
    });
  });
  await page.click("#save-exercise");
  const saved = await page.evaluate(() => window.natjoinTestSaved);
  assert.equal(saved.name, "emp_dep.html");
  const file = path.join(fs.mkdtempSync(path.join(scratch, "elsewhere-")), "exercise.html");
  fs.writeFileSync(file, saved.text);
  // Each a page of its own: a new document, not a new fragment of this one.
  for (const url of [address.replace("#", "?link#"), "file://" + file]) {
    await openExercise(url);
    assert.deepEqual(await page.evaluate(() => [document.body.dataset.exercise, document.body.dataset.hints,
                                                document.getElementById("input").value]),
                     ["hidden", "kinds", example.toString()], url);
    const wrong = await checkAnswer("10,1,Anna,North\n");
    assert.deepEqual(wrong.kinds, ["kinds"], url);
    assert.equal((await checkAnswer(right)).verdict, "right");
    assert.equal(await page.evaluate(() => document.body.dataset.exercise), "shown");
  }
  assert.deepEqual(errors, []);
});
