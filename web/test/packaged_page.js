// The page as a package carries it, opened from disk in headless Chromium
// (/usr/bin/chromium): it must open with the shipped example in its box and
// run it to the console program's report and output file (NATJOIN, default
// build/natjoin, run as `natjoin emp_dep.txt result.txt`), with no request
// beyond its own file.
//
//   node web/test/packaged_page.js PAGE EXAMPLE
//
// Exits 0 when it does; otherwise says what differs and exits 1. Without
// PAGE and EXAMPLE (as `node --test web/test/` runs it) it checks the built
// page (NATJOIN_PAGE) and the shipped example so.
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { chromium } from "playwright-core";
import { HANG_MS, PAGE, ROOT, sameAsConsole, scratch } from "./harness.js";

const given = process.argv.slice(2).map((p) => path.resolve(p));
const [pagePath, examplePath] = given.length ? given : [PAGE, path.join(ROOT, "examples", "emp_dep.txt")];

test("the page opens with the shipped example and runs it to the console program's report", async () => {
  const example = fs.readFileSync(examplePath);
  const context = await chromium.launchPersistentContext(path.join(scratch, "profile"), {
    executablePath: "/usr/bin/chromium",
    headless: true,
    args: ["--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
  try {
    context.setDefaultTimeout(HANG_MS);
    const url = "file://" + pagePath;
    const requests = [];
    context.on("request", (r) => requests.push(r.url()));
    const p = await context.newPage();
    const errors = [];
    p.on("pageerror", (e) => errors.push(e.message));
    await p.goto(url);
    await p.waitForFunction(() => document.body.dataset.state === "idle");
    const box = await p.inputValue("#input");
    if (box !== example.toString("utf8")) throw new Error("the page's example is not the package's: " + box);
    await p.click("#run");
    await p.waitForFunction(() => document.body.dataset.runs === "1" && document.body.dataset.state === "done");
    await sameAsConsole(p, example, "emp_dep.txt");
    const elsewhere = requests.filter((u) => !u.startsWith(url) && !u.startsWith("blob:null/"));
    if (elsewhere.length) throw new Error("requests beyond the page: " + elsewhere.join(" "));
    if (errors.length) throw new Error("page errors: " + errors.join("; "));
  } finally {
    await context.close();
  }
});
