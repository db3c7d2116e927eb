// What the browser tests of the page share: where the console program
// (NATJOIN, default build/natjoin) and the built page (NATJOIN_PAGE, default
// build-web/natjoin.html) are, a scratch folder that goes when the tests
// end, the console program run on an input's bytes (its warnings in either
// language), the decoder that the
// page shows a run's texts with, an input's address, and what a page shows
// of its latest run.
// Each test file that imports it drives its own browser.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after } from "node:test";
import { fileURLToPath } from "node:url";

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "..");
export const NATJOIN = path.resolve(process.env.NATJOIN || path.join(ROOT, "build", "natjoin"));
export const PAGE = path.resolve(process.env.NATJOIN_PAGE || path.join(ROOT, "build-web", "natjoin.html"));
export const IN_NAME = "input.txt";
export const OUT_NAME = "result.txt";
// Every wait is for an event (a run shown, an input taken, a result held);
// this only ends one that never comes, however busy the machine.
export const HANG_MS = 120000;

export const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "natjoin-web-"));
after(() => fs.rmSync(scratch, { recursive: true, force: true }));

// Runs the console program on `bytes` as INPUT_NAME and OUT_NAME in a folder
// of its own, its warnings and refusal in language `lang` (its own, "hu",
// by default): {status, stdout, stderr, output (null when none)}.
export function consoleRun(bytes, inName = IN_NAME, lang = "hu") {
  const dir = fs.mkdtempSync(path.join(scratch, "run-"));
  fs.writeFileSync(path.join(dir, inName), bytes);
  const p = spawnSync(NATJOIN, [inName, OUT_NAME], {
    cwd: dir, stdio: ["ignore", "pipe", "pipe"], timeout: HANG_MS, maxBuffer: 1 << 30,
    env: { ...process.env, NATJOIN_LANG: lang } });
  assert.equal(p.error, undefined, String(p.error));
  const out = path.join(dir, OUT_NAME);
  return {
    status: p.status,
    stdout: p.stdout,
    stderr: p.stderr,
    output: fs.existsSync(out) ? fs.readFileSync(out) : null,
  };
}

// The page shows a run's texts as UTF-8 when the input is, else as Latin-2.
export function decoderFor(inputBytes) {
  try {
    new TextDecoder("utf-8", { fatal: true }).decode(inputBytes);
    return new TextDecoder("utf-8", { ignoreBOM: true });
  } catch (e) {
    return new TextDecoder("iso-8859-2");
  }
}

// An input's bytes as an address of the page carries them (#in=): base64url
// without padding.
export function base64url(bytes) {
  return Buffer.from(bytes).toString("base64").replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

// What page `p` (a Playwright or a Puppeteer page) shows of its latest run
// as text: the console report, the output file, and the warnings and the
// refusal, each as its line.
export function shownTexts(p) {
  return p.evaluate(() => ({
    console: document.getElementById("console").textContent,
    output: document.getElementById("output").textContent,
    warnings: [...document.querySelectorAll("#diagnostics li button")].map((b) => b.textContent),
  }));
}

// Checks what page `p` shows of its latest run of `bytes` against the
// console program's run of them as the input file `inName`, its warnings in
// the page's language.
export async function sameAsConsole(p, bytes, inName = IN_NAME) {
  const expected = consoleRun(bytes, inName, await p.evaluate(() => document.documentElement.lang));
  const dec = decoderFor(bytes);
  const shown = await shownTexts(p);
  assert.equal(expected.status, 0, "the console program's run");
  assert.equal(shown.console, dec.decode(expected.stdout), "the console report");
  assert.equal(shown.output, dec.decode(expected.output), "the output file");
  assert.deepEqual(shown.warnings, dec.decode(expected.stderr).split("\n").slice(0, -1), "the warnings");
}
