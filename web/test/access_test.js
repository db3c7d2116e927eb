// The page's accessibility in headless Chromium (page_harness.js): everything
// works from the keyboard, with no trap, and axe-core finds no WCAG 2.2 A or
// AA violation and no best-practice one, after a run and with a row's origin
// shown.
//
// Run: node --test web/test/access_test.js (the page's build installs
// web/node_modules).
import assert from "node:assert/strict";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { after, before, test } from "node:test";
import {
  CHAIN, closeBrowser, DATA, launchBrowser, openAndRun, openPage, showOrigin, waitForRuns,
} from "./page_harness.js";

const require = createRequire(import.meta.url);

before(launchBrowser);
after(closeBrowser);

test("everything works from the keyboard, with no trap", async () => {
  const p = await openPage();
  await openAndRun(p, CHAIN);
  // Tab goes through the page and out of it again, the text box included.
  await p.focus("#lang");
  const seen = [];
  for (let i = 0; i < 200; ++i) {
    await p.keyboard.press("Tab");
    const at = await p.evaluate(() => {
      const a = document.activeElement;
      if (!a || a === document.body) return "body";
      return a.id || (a.closest("tr") ? a.closest("details").id + ":row" : a.tagName);
    });
    seen.push(at);
    if (at === "body" || at === "lang") break;
  }
  for (const id of ["input", "run", "example", "console", "output", "join-1:row", "join-2:row"])
    assert.ok(seen.includes(id), id + " is reached by Tab: " + seen.join(" "));
  assert.ok(["body", "lang"].includes(seen[seen.length - 1]), "Tab leaves the page's last element: " + seen.join(" "));
  // A row's origin by the keyboard, and back to the row.
  const button = p.locator("#join-2 tr[data-row='1'] th.rownum button");
  await button.focus();
  await p.keyboard.press("Enter");
  await p.waitForSelector("#origin[data-join='2'][data-row='1']:not([hidden])");
  assert.equal(await p.evaluate(() => document.activeElement.id), "origin-heading");
  await p.keyboard.press("Tab");
  assert.equal(await p.evaluate(() => document.activeElement.textContent), "Close");
  await p.keyboard.press("Enter");
  assert.ok(await p.evaluate(() => document.getElementById("origin").hidden));
  assert.equal(await p.evaluate(() => document.activeElement.getAttribute("aria-label")), "Where row 1 came from");
  // A warning's line, by the keyboard.
  await openAndRun(p, fs.readFileSync(path.join(DATA, "warnings", "integer_near_miss.txt")));
  await p.focus("#diagnostics button[data-line]");
  await p.keyboard.press("Enter");
  assert.equal(await p.evaluate(() => document.activeElement.id), "input");
  await p.close();
});

test("axe-core finds no WCAG 2.2 A or AA violation and no best-practice one", async (t) => {
  const axe = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
  const p = await openPage();
  async function check(state) {
    await p.addScriptTag({ content: axe });
    const r = await p.evaluate(() => axe.run(document, {
      runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22a", "wcag22aa",
                                       "best-practice"] },
    }));
    t.diagnostic(`axe-core ${r.testEngine.version}, ${state}: ${r.violations.length} violations, ` +
                 `${r.passes.length} rules passed, ${r.incomplete.length} to check by hand`);
    assert.deepEqual(r.violations.map((v) => v.id + ": " + v.nodes.map((n) => n.target.join(" ")).join(", ")), [],
                     state);
  }
  await check("after load");
  await p.click("#run");
  await waitForRuns(p, 1);
  await check("after a run");
  await openAndRun(p, fs.readFileSync(path.join(DATA, "warnings", "integer_near_miss.txt")));
  await check("after a run with warnings");
  await openAndRun(p, CHAIN);
  await showOrigin(p, 2, 1);
  await check("with a row's origin shown");
  await p.close();
});
