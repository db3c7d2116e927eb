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

// --- what an exercise tells -------------------------------------------------

// An exercise whose values are all distinct, but for the keys that join: a
// value of the input in what the page says is then a value of that row, so
// that a level that gave a result row away could not hide it.
export const DISTINCT = Buffer.from(
  "JOIN(r,s,t)\n" +
  "r(a char(4), b char(4), k1 char(4))\nra1,rb1,p11\nra2,rb2,p12\nra3,rb3,p13\n" +
  "s(k1 char(4), k2 char(4), sc char(4))\np11,q21,sc1\np12,q22,sc2\np14,q23,sc3\n" +
  "t(k2 char(4), td char(4))\nq21,td1\nq22,td2\nq23,td3\n");
export const DISTINCT_RESULT = ["ra1,rb1,p11,q21,sc1,td1", "ra2,rb2,p12,q22,sc2,td2"];
// Answers a learner writes: made up, one row wrong, one row with a near
// miss, one row of the wrong partners, a header alone.
export const DISTINCT_ANSWERS = {
  madeUp: "x1,x2,x3,x4,x5,x6\n",
  oneRowWrong: DISTINCT_RESULT[0] + "\nra2,rb2,p12,q22,sc2,tdX\n",
  nearMiss: DISTINCT_RESULT[0] + "\nra2,rb2,P12,q22,sc2,td2\n",
  wrongPartner: DISTINCT_RESULT[0] + "\nra3,rb3,p13,q23,sc3,td3\n",
  headerOnly: "result(a char(4), b char(4), k1 char(4), k2 char(4), sc char(4), td char(4))\n",
};

// Each data row's values of the input, by relation.
const distinctRows = (() => {
  const rows = [];
  let relation = -1;
  for (const line of DISTINCT.toString().split("\n").slice(1)) {
    if (line.includes("(")) ++relation;
    else if (line) rows.push({ relation, values: line.split(",") });
  }
  return rows;
})();

// The values of the input that `text` tells and `answer` does not hold.
export function valuesTold(text, answer) {
  const values = [...new Set(distinctRows.flatMap((r) => r.values))];
  return values.filter((v) => text.includes(v) && !answer.includes(v));
}

// The lines of `text` that tell a result row the answer does not hold:
// values of that row, one of them not the answer's, that no one input row
// holds together, as only a joined row does. A loaded relation's row, shown
// apart, never does.
export function joinedRowsTold(text, answer) {
  const told = [];
  for (const line of text.split("\n")) {
    for (const row of DISTINCT_RESULT) {
      const here = row.split(",").filter((v) => line.includes(v));
      const oneRow = distinctRows.some((r) => here.every((v) => r.values.includes(v)));
      if (here.some((v) => !answer.includes(v)) && !oneRow) told.push(line);
    }
  }
  return told;
}

// What the answer box's check says on page `p` (a Playwright or a
// Puppeteer page), as text, and all the page's text.
export function exerciseTexts(p) {
  return p.evaluate(() => ({
    verdict: document.body.dataset.answer || "",
    report: document.getElementById("answer-verdict").textContent + "\n" +
      [...document.querySelectorAll("#answer-report li")].map((li) => li.textContent).join("\n"),
    kinds: [...document.querySelectorAll("#answer-report li")].map((li) => li.dataset.kind),
    page: document.body.innerText,
  }));
}
