#!/usr/bin/env node
// What a person waits for in the web page, beside the console program's time
// on the same input, in one run of this script: from the click on Run to the
// first frame painted after the run is shown. The figures are printed, never
// compared with a limit (a busy machine would fail a limit); wall times are
// only worth their ratio, taken side by side.
//
// Per input: the console program runs RUNS times (its median, process start
// included); three newly opened pages run it once each (the first run after
// opening, a second after the page has loaded, as a person would click: their
// median), and one page RUNS times (the median of all but its first run). Before each click the
// input is opened anew and drawn, and a fifth of a second goes by. Per run the script
// prints three times from the click: the first frame after the run is shown,
// everything on the page (the body's data-state "done"), and the run itself
// in the worker, as the status line says.
//
//   node bench/page.js [INPUT...] [--runs N]
//
// An INPUT is a benchmark scenario of gen.py, optionally with its rows
// (miss2:1000), or "example" (the shipped example); by default: example,
// miss2:1000 (two relations of 1,000 rows), key2, wide, chain9, miss2,
// miss2c, widemiss. NATJOIN and NATJOIN_PAGE name the console program
// (build/natjoin) and the page (build-web/natjoin.html); Chromium is Debian's,
// driven by the playwright-core of web/package-lock.json (the page's build
// installs it; `cd web && npm ci` does too).
// NATJOIN_PROFILE=DIR writes a Playwright trace of each input's last run there.
"use strict";

const { spawnSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");

const ROOT = path.resolve(__dirname, "..");
const { chromium } = require(path.join(ROOT, "web", "node_modules", "playwright-core"));
const NATJOIN = path.resolve(process.env.NATJOIN || path.join(ROOT, "build", "natjoin"));
const PAGE = path.resolve(process.env.NATJOIN_PAGE || path.join(ROOT, "build-web", "natjoin.html"));
const PROFILE = process.env.NATJOIN_PROFILE || "";
const FIRST_PAGES = 3; // pages opened for the first run's figure

const args = process.argv.slice(2);
let runs = 5;
const inputs = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] === "--runs") runs = Number(args[++i]);
  else inputs.push(args[i]);
}
if (inputs.length === 0)
  inputs.push("example", "miss2:1000", "key2", "wide", "chain9", "miss2", "miss2c", "widemiss");

function median(a) {
  return [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
}

// Runs in the page before its own scripts: notes the time of each click on
// Run (the event's own time stamp), and the first frame painted after the
// page says that it shows a run (data-state "showing": the run is on the
// screen and the rest is being filled in; or "done", where the page has no
// such state). A frame is painted after its
// requestAnimationFrame callbacks; a task posted from one runs after it.
function timer() {
  const t = { click: 0, shown: 0, done: 0 };
  window.natjoinBench = t;
  document.addEventListener("click", (e) => {
    if (e.target && e.target.id === "run") {
      t.click = e.timeStamp;
      t.shown = t.done = 0;
    }
  }, true);
  // A task of the highest priority posted from the frame's callbacks runs as
  // soon as the frame is drawn (a plain task may wait behind the page's own).
  const afterFrame = (key) => requestAnimationFrame(() => {
    const mark = () => { if (!t[key]) t[key] = performance.now(); };
    if (window.scheduler && scheduler.postTask) {
      scheduler.postTask(mark, { priority: "user-blocking" });
    } else {
      const c = new MessageChannel();
      c.port1.onmessage = mark;
      c.port2.postMessage(0);
    }
  });
  new MutationObserver(() => {
    const s = document.body.dataset.state;
    if (!t.click) return;
    if ((s === "showing" || s === "done") && !t.shownSeen) {
      t.shownSeen = true;
      afterFrame("shown");
    }
    if (s === "done" && !t.doneSeen) {
      t.doneSeen = true;
      afterFrame("done");
    }
    if (s === "running") t.shownSeen = t.doneSeen = false;
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ["data-state"] });
}

function inputOf(named, dir) {
  if (named === "example") return fs.readFileSync(path.join(ROOT, "examples", "emp_dep.txt"));
  const [scenario, rows] = named.split(":");
  const out = path.join(dir, named.replace(":", "-"));
  const gen = spawnSync("python3", [path.join(__dirname, "gen.py"), scenario, "1", out,
                                    ...(rows ? ["--rows", rows] : [])], { stdio: "inherit" });
  if (gen.status !== 0) throw new Error("gen.py failed");
  return fs.readFileSync(path.join(out, "input.txt"));
}

async function pageRun(p, bytes) {
  const inputs = Number(await p.evaluate(() => document.body.dataset.inputs || 0));
  await p.setInputFiles("#file", { name: "input.txt", mimeType: "text/plain", buffer: bytes });
  await p.waitForFunction((k) => Number(document.body.dataset.inputs) > k, inputs);
  // The input drawn, and a person's moment before the click.
  await p.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(r, 200)))));
  const done = Number(await p.evaluate(() => document.body.dataset.runs));
  await p.click("#run");
  await p.waitForFunction((k) => Number(document.body.dataset.runs) > k && document.body.dataset.state === "done" &&
                                 window.natjoinBench.done > 0, done, { timeout: Number(process.env.BENCH_TIMEOUT || 600000), polling: 50 });
  return p.evaluate(() => {
    const t = window.natjoinBench;
    const m = /took ([\d.]+) ms/.exec(document.getElementById("status").textContent);
    return { shown: t.shown - t.click, done: t.done - t.click, run: m ? Number(m[1]) : NaN };
  });
}

async function main() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "natjoin-page-bench-"));
  const context = await chromium.launchPersistentContext(fs.mkdtempSync(path.join(dir, "profile-")), {
    executablePath: "/usr/bin/chromium",
    headless: true,
    viewport: { width: 1280, height: 900 },
    args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
  try {
    console.log(`page ${PAGE}: ${fs.statSync(PAGE).size} bytes; ${runs} runs an input`);
    console.log("input                bytes   console |  first run: shown  done  run |  later: shown  done   run " +
                "| shown/console  first/later");
    for (const named of inputs) {
      const bytes = inputOf(named, dir);
      fs.writeFileSync(path.join(dir, "input.txt"), bytes);
      const open = async () => {
        const p = await context.newPage();
        await p.addInitScript(() => localStorage.setItem("natjoin-lang", "en"));
        await p.addInitScript(timer);
        await p.goto("file://" + PAGE);
        await p.waitForFunction(() => document.body.dataset.state === "idle");
        // A person reads the page before the first click.
        await p.waitForTimeout(1000);
        return p;
      };
      // The first run after opening, on FIRST_PAGES pages of their own.
      const first = [];
      for (let i = 0; i < FIRST_PAGES; ++i) {
        const q = await open();
        first.push(await pageRun(q, bytes));
        await q.close();
      }
      const consoleTimes = [];
      const page = [];
      const p = await open();
      for (let i = 0; i < runs; ++i) {
        const started = process.hrtime.bigint();
        const r = spawnSync(NATJOIN, ["input.txt", "out.txt"], { cwd: dir, stdio: ["ignore", "ignore", "pipe"] });
        consoleTimes.push(Number(process.hrtime.bigint() - started) / 1e6);
        if (r.status !== 0 && r.status !== 2) throw new Error("natjoin failed: " + r.stderr);
        const tracing = PROFILE && i === runs - 1;
        if (tracing) await context.tracing.start({ screenshots: false, snapshots: false });
        page.push(await pageRun(p, bytes));
        if (tracing) await context.tracing.stop({ path: path.join(PROFILE, named.replace(":", "-") + ".zip") });
      }
      await p.close();
      const c = median(consoleTimes);
      const later = page.slice(1);
      const m = (k) => median(later.map((x) => x[k]));
      const f1 = (k) => median(first.map((x) => x[k]));
      const f = (x, w) => x.toFixed(x < 10 ? 1 : 0).padStart(w);
      console.log(`${named.padEnd(14)}${String(bytes.length).padStart(11)}${f(c, 10)} |` +
                  `${f(f1("shown"), 19)}${f(f1("done"), 6)}${f(f1("run"), 5)} |` +
                  `${f(m("shown"), 14)}${f(m("done"), 6)}${f(m("run"), 6)} |` +
                  `${(m("shown") / c).toFixed(1).padStart(14)}${(f1("shown") / m("shown")).toFixed(2).padStart(13)}`);
    }
    console.log("(milliseconds; console: the console program's median; shown/console: the later runs' median)");
  } finally {
    await context.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error("bench/page.js: " + e.message);
  process.exit(1);
});
