// The page's SQL section in headless Chromium (page_harness.js): the script
// as `natjoin --sql` writes it, where NATURAL JOIN parts from natjoin's join,
// its download, and the result's CSV download, byte for byte as
// `natjoin --csv` writes it.
//
// Run: node --test web/test/sql_test.js (the page's build installs
// web/node_modules).
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { languages } from "../words.js";
import { decoderFor, HANG_MS, IN_NAME, NATJOIN, scratch } from "./harness.js";
import { closeBrowser, DATA, download, launchBrowser, openAndRun, openPage } from "./page_harness.js";

let page;

before(async () => {
  await launchBrowser();
  page = await openPage();
});

after(closeBrowser);

// Runs `natjoin --lang LANG OPTION input.txt` (--sql or --csv) on `bytes`:
// {status, stdout, stderr}.
function exportRun(bytes, option, lang = "hu") {
  const dir = fs.mkdtempSync(path.join(scratch, "export-"));
  fs.writeFileSync(path.join(dir, IN_NAME), bytes);
  const p = spawnSync(NATJOIN, ["--lang", lang, option, IN_NAME], { cwd: dir, stdio: ["ignore", "pipe", "pipe"], timeout: HANG_MS });
  assert.equal(p.error, undefined, String(p.error));
  return { status: p.status, stdout: p.stdout, stderr: p.stderr };
}

test("the SQL section shows natjoin --sql's script, where NATURAL JOIN parts, and downloads it and the CSV", async () => {
  const words = languages.en;
  const cases = ["e2e/emp_dep.txt", "e2e/emp_dep_unordered.txt", "e2e/cross_product.txt", "sql/two_types.txt",
                 "sql/written_apart.txt", "sql/letter_case.txt", "sql/quotes.txt", "sql/not_utf8.txt",
                 "sql/name_twice.txt"];
  for (const c of cases) {
    const bytes = fs.readFileSync(path.join(DATA, c));
    await openAndRun(page, bytes);
    // The script is written once the section comes near the screen.
    await page.locator("#sql-section").scrollIntoViewIfNeeded();
    await page.waitForFunction(() => ["shown", "refused"].includes(document.body.dataset.sql), null, { timeout: HANG_MS });
    const sql = exportRun(bytes, "--sql", "en");
    const s = await page.evaluate(() => ({
      state: document.body.dataset.sql,
      script: document.getElementById("sql").textContent,
      compare: document.getElementById("sql-compare").textContent,
      kinds: [...document.querySelectorAll("#sql-differences li")].map((li) => Number(li.dataset.kind)),
      items: [...document.querySelectorAll("#sql-differences li")].map((li) => li.textContent),
      downloadSql: !document.getElementById("download-sql").disabled,
    }));
    if (sql.status === 0) {
      assert.equal(s.state, "shown", c);
      assert.equal(s.script, sql.stdout.toString("utf8"), c);
      assert.ok(s.downloadSql, c);
      assert.ok((await download(page, "#download-sql")).bytes.equals(sql.stdout), c + ": the script, byte for byte");
      // One item per place the script's comment names where NATURAL JOIN
      // parts (the lines after its heading; those of renamed names come
      // before it).
      const lines = sql.stdout.toString("utf8").split("\n");
      const heading = lines.indexOf("-- With NATURAL JOIN the result would differ:");
      const places = heading < 0 ? [] : lines.slice(heading + 1).filter((l) => l.startsWith("-- - "));
      assert.equal(s.kinds.length, places.length, c);
      assert.equal(s.compare, places.length ? words.sqlDiffers : words.sqlSame, c);
    } else {
      assert.equal(s.state, "refused", c);
      assert.ok(!s.downloadSql, c);
      assert.equal(s.compare, words.sqlRefused(decoderFor(bytes).decode(sql.stderr.subarray(sql.stderr.lastIndexOf(10, sql.stderr.length - 2) + 1, -1)).trim()), c);
    }
    if (c === "sql/two_types.txt")
      assert.deepEqual(s.items, ["dept int (emp) and dept char(3) (dep) are one name with two types: natjoin does not join them, NATURAL JOIN does."]);
    if (c === "e2e/emp_dep_unordered.txt")
      assert.deepEqual(s.kinds, [3]);
    const d = await download(page, "#download-csv");
    assert.equal(d.name, "result.csv");
    assert.ok(d.bytes.equals(exportRun(bytes, "--csv").stdout), c + ": the CSV, byte for byte");
  }
  // A run refused has no script.
  await openAndRun(page, Buffer.from("JOIN(a,b)\na(k int)\n1\n"));
  await page.waitForFunction(() => document.body.dataset.sql === "none");
  assert.equal(await page.textContent("#sql-compare"), words.sqlNoRun);
  assert.ok(await page.isDisabled("#download-csv"));
  assert.ok(await page.isDisabled("#download-sql"));
});
