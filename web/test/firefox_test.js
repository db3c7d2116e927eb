// The page in Firefox ESR (Debian's firefox-esr), headless, driven over
// WebDriver BiDi by puppeteer-core: the built page (NATJOIN_PAGE), opened
// from disk, runs the shipped example and an input with warnings in its
// worker to the console program's report, output file and warnings
// (harness.js).
//
// Run: node --test web/test/firefox_test.js
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import puppeteer from "puppeteer-core";
import { base64url, HANG_MS, PAGE, ROOT, sameAsConsole, scratch } from "./harness.js";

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
