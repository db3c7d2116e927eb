#!/usr/bin/env node
// Times a scenario's run in the web page beside the console program's, in one
// run of this script: the two take turns, RUNS runs each, and the figures are
// printed, never compared with a limit (a busy machine would fail a limit).
// The page's first run, before the browser has compiled the WebAssembly's hot
// code to fast code, is shown apart and left out of its median.
//
//   node bench/page.js [SCENARIO] [RUNS]      (default chain9, 9 runs)
//
// NATJOIN and NATJOIN_PAGE name the console program (build/natjoin) and the
// page (build-web/natjoin.html); Chromium is Debian's, driven by the
// playwright-core of web/package-lock.json (`cd web && npm ci`).
"use strict";

const { spawnSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");

const ROOT = path.resolve(__dirname, "..");
const { chromium } = require(path.join(ROOT, "web", "node_modules", "playwright-core"));
const NATJOIN = path.resolve(process.env.NATJOIN || path.join(ROOT, "build", "natjoin"));
const PAGE = path.resolve(process.env.NATJOIN_PAGE || path.join(ROOT, "build-web", "natjoin.html"));
const scenario = process.argv[2] || "chain9";
const runs = Number(process.argv[3] || 9);

function median(a) {
  return [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
}

async function main() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "natjoin-page-bench-"));
  try {
    const gen = spawnSync("python3", [path.join(__dirname, "gen.py"), scenario, "1", dir], { stdio: "inherit" });
    if (gen.status !== 0) throw new Error("gen.py failed");
    const input = path.join(dir, "input.txt");
    const bytes = fs.readFileSync(input);

    const context = await chromium.launchPersistentContext(fs.mkdtempSync(path.join(dir, "profile-")), {
      executablePath: "/usr/bin/chromium",
      headless: true,
      args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync"],
    });
    const p = await context.newPage();
    await p.addInitScript(() => localStorage.setItem("natjoin-lang", "en"));
    await p.goto("file://" + PAGE);

    const consoleTimes = [];
    const pageTimes = [];
    for (let i = 0; i < runs; ++i) {
      const started = process.hrtime.bigint();
      const r = spawnSync(NATJOIN, ["input.txt", "out.txt"], { cwd: dir, stdio: ["ignore", "ignore", "pipe"] });
      consoleTimes.push(Number(process.hrtime.bigint() - started) / 1e6);
      if (r.status !== 0 && r.status !== 2) throw new Error("natjoin failed: " + r.stderr);

      // The page's own figure: the run in its worker, as its status line says.
      const inputs = Number(await p.evaluate(() => document.body.dataset.inputs || 0));
      await p.setInputFiles("#file", { name: "input.txt", mimeType: "text/plain", buffer: bytes });
      await p.waitForFunction((k) => Number(document.body.dataset.inputs) > k, inputs);
      const done = Number(await p.evaluate(() => document.body.dataset.runs));
      await p.click("#run");
      await p.waitForFunction((k) => Number(document.body.dataset.runs) > k && document.body.dataset.state === "done",
                              done, { timeout: 600000 });
      pageTimes.push(await p.evaluate(() =>
        Number(/took ([\d.]+) ms/.exec(document.getElementById("status").textContent)[1])));
    }
    await context.close();

    const c = median(consoleTimes);
    const later = median(pageTimes.slice(1));
    console.log(`${scenario} (${bytes.length} bytes), ${runs} runs each, taking turns:`);
    console.log(`  console program: median ${c.toFixed(1)} ms (${consoleTimes.map((x) => x.toFixed(0)).join(", ")})`);
    console.log(`  page, its run:   first ${pageTimes[0].toFixed(1)} ms, median of the later ${later.toFixed(1)} ms ` +
                `(${pageTimes.map((x) => x.toFixed(0)).join(", ")})`);
    console.log(`  page / console:  ${(later / c).toFixed(2)}`);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error("bench/page.js: " + e.message);
  process.exit(1);
});
