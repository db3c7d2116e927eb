// The page as a package carries it, opened from disk in headless Chromium
// (/usr/bin/chromium): it must open with the shipped example in its box and
// run it to the console program's report and output file (NATJOIN, default
// build/natjoin, run as `natjoin emp_dep.txt result.txt`), with no request
// beyond its own file.
//
//   node web/test/packaged_page.js PAGE EXAMPLE
//
// Exits 0 when it does; otherwise says what differs and exits 1.
"use strict";
const { spawnSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { chromium } = require("playwright-core");

const ROOT = path.resolve(__dirname, "..", "..");
const NATJOIN = path.resolve(process.env.NATJOIN || path.join(ROOT, "build", "natjoin"));
// Only ends a run that never comes, however busy the machine.
const HANG_MS = 120000;

async function main() {
  const [pagePath, examplePath] = process.argv.slice(2).map((p) => path.resolve(p));
  if (!pagePath || !examplePath) throw new Error("usage: packaged_page.js PAGE EXAMPLE");
  const example = fs.readFileSync(examplePath);
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "natjoin-packaged-"));
  try {
    fs.writeFileSync(path.join(scratch, "emp_dep.txt"), example);
    const ran = spawnSync(NATJOIN, ["emp_dep.txt", "result.txt"], {
      cwd: scratch, stdio: ["ignore", "pipe", "pipe"], timeout: HANG_MS });
    if (ran.status !== 0) throw new Error("the console program: " + ran.stderr);
    const output = fs.readFileSync(path.join(scratch, "result.txt"));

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
      const shown = await p.evaluate(() => ({
        console: document.getElementById("console").textContent,
        output: document.getElementById("output").textContent,
      }));
      if (shown.console !== ran.stdout.toString("utf8"))
        throw new Error("the report differs:\n" + shown.console + "\n-- the console program's:\n" + ran.stdout);
      if (shown.output !== output.toString("utf8"))
        throw new Error("the output file differs:\n" + shown.output);
      const elsewhere = requests.filter((u) => !u.startsWith(url) && !u.startsWith("blob:null/"));
      if (elsewhere.length) throw new Error("requests beyond the page: " + elsewhere.join(" "));
      if (errors.length) throw new Error("page errors: " + errors.join("; "));
    } finally {
      await context.close();
    }
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

main().then(
  () => console.log("packaged_page.js: the page runs the example to the console program's report"),
  (e) => {
    console.log(String(e && e.stack ? e.stack : e));
    process.exit(1);
  });
