// The input box in headless Chromium (page_harness.js): its line numbers and
// the marks of the warnings and the refusal on their lines, the input's name
// as it follows what was done, and the box as high as its lines.
//
// Run: node --test web/test/editor_test.js (the page's build installs
// web/node_modules).
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { closeBrowser, DATA, launchBrowser, openAndRun, openFile, openPage, shown } from "./page_harness.js";

before(launchBrowser);
after(closeBrowser);

test("the input box numbers its lines and marks each warning and the refusal on its line", async () => {
  const p = await openPage();
  const marks = () => p.evaluate(() => ({
    gutter: [...document.querySelectorAll("#gutter-lines .marked")].map((d) => d.className + " " + d.textContent),
    tints: [...document.querySelectorAll("#input-marks .tint")].map((d) => d.className + " " + d.style.top),
    lines: document.getElementById("gutter-lines").childElementCount,
    said: document.getElementById("input-marks-list").textContent,
  }));
  const bytes = fs.readFileSync(path.join(DATA, "warnings", "type_comma.txt"));
  await openAndRun(p, bytes);
  const m = await marks();
  assert.equal(m.lines, bytes.toString().split("\n").length);
  assert.deepEqual(m.gutter, ["marked warning ⚠ 2", "marked warning ⚠ 3", "marked warning ⚠ 4"]);
  assert.equal(m.tints.length, 3);
  assert.match(m.said, /line 2: warning; line 3: warning; line 4: warning/);
  // The refusal's line, after a warning's.
  const refusal = fs.readFileSync(path.join(DATA, "warnings", "warning_then_refusal.txt"));
  await openAndRun(p, refusal);
  const lines = (await shown(p)).diagnostics.map((d) => d.line);
  const r = await marks();
  assert.deepEqual(r.gutter.map((g) => g.split(" ").pop()), lines.map(String));
  assert.match(r.gutter[r.gutter.length - 1], /^marked refusal ✖ /);
  assert.match(r.tints[r.tints.length - 1], /^tint refusal /);
  // An edit leaves the input that ran: the marks go.
  await p.locator("#input").press("End");
  await p.locator("#input").type("x");
  assert.deepEqual((await marks()).gutter, []);
  await p.close();
});

test("the input's name follows what was done, and the box shows its lines whole", async () => {
  const p = await openPage();
  assert.equal(await p.textContent("#input-name"), "emp_dep.txt");
  // Pasted or typed over the example: input.txt.
  await p.focus("#input");
  await p.keyboard.press("End");
  await p.keyboard.type("\n");
  assert.equal(await p.textContent("#input-name"), "input.txt");
  // An opened file keeps its name through an edit; a paste over all of it is a new input.
  await openFile(p, Buffer.from("JOIN(a)\na(x int)\n1\n"), "mine.txt");
  await p.focus("#input");
  await p.keyboard.press("Control+End");
  await p.keyboard.type("2\n");
  assert.equal(await p.textContent("#input-name"), "mine.txt");
  await p.evaluate(() => {
    const box = document.getElementById("input");
    box.select();
    const data = new DataTransfer();
    data.setData("text/plain", "JOIN(b)\nb(y int)\n3\n");
    box.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
    box.setRangeText("JOIN(b)\nb(y int)\n3\n", 0, box.value.length, "end");
    box.dispatchEvent(new InputEvent("input", { bubbles: true }));
  });
  assert.equal(await p.textContent("#input-name"), "input.txt");
  // Lines shown whole: the box as high as its lines (up to 30), its numbers
  // ending where its text does; a longer input scrolls with its numbers.
  const layout = () => p.evaluate(() => {
    const box = document.getElementById("input");
    const gutter = document.getElementById("gutter");
    const numbers = [...document.querySelectorAll("#gutter-lines > div")];
    const style = getComputedStyle(box);
    const lh = parseFloat(style.lineHeight);
    const content = box.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
    const shownBottom = gutter.getBoundingClientRect().bottom - parseFloat(getComputedStyle(gutter).clipPath.match(/inset\(0px 0px ([\d.]+)px/)?.[1] || 0);
    return {
      lines: box.value.split("\n").length,
      wholeLines: content / lh,
      scrolls: box.scrollHeight > box.clientHeight + 1,
      textBottom: box.getBoundingClientRect().top + box.clientTop + box.clientHeight,
      numbersBottom: shownBottom,
      lastNumber: numbers.length,
    };
  });
  const lines = (n) => Array.from({ length: n }, (_, i) => "r" + i + "_" + "x".repeat(i * 9)).join("\n");
  for (const n of [20, 29]) {
    await p.fill("#input", lines(n));
    const l = await layout();
    assert.equal(l.lines, n);
    assert.ok(Math.abs(l.wholeLines - n) < 0.05, `${n} lines: room for ${l.wholeLines}`);
    assert.ok(!l.scrolls, `${n} lines: none hidden`);
    assert.ok(Math.abs(l.numbersBottom - l.textBottom) < 1, `${n} lines: numbers end at ${l.numbersBottom}, text at ${l.textBottom}`);
  }
  await p.fill("#input", lines(100));
  const l = await layout();
  assert.ok(Math.abs(l.wholeLines - 30) < 0.05 && l.scrolls);
  assert.ok(Math.abs(l.numbersBottom - l.textBottom) < 1);
  await p.close();
});
