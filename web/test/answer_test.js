// The answer box in headless Chromium (page_harness.js): a learner's answer
// checked against the run's result, each difference told from the input, in
// either language; and natjoin's own result block a right answer for every
// case that runs.
//
// Run: node --test web/test/answer_test.js (the page's build installs
// web/node_modules).
import assert from "node:assert/strict";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { after, before, test } from "node:test";
import { consoleRun, decoderFor, ROOT } from "./harness.js";
import { CASES, checkAnswer, closeBrowser, launchBrowser, openAndRun, openPage, runsDone } from "./page_harness.js";

const require = createRequire(import.meta.url);

before(launchBrowser);
after(closeBrowser);

// The result block as the output file has it, copied into the answer box
// as the page shows the run's texts, is a right answer: for every case that
// runs, a Latin-2 input's among them (the box's text is read in the
// input's encoding).
test("natjoin's own result block is a right answer in the page", async () => {
  const p = await openPage();
  let checked = 0;
  for (const c of CASES) {
    const expected = consoleRun(c.bytes);
    if (expected.status !== 0) continue;
    const block = expected.output.subarray(c.bytes.length + 2);
    assert.ok(block.subarray(0, 7).equals(Buffer.from("result(")), c.name);
    await openAndRun(p, c.bytes);
    const judged = await checkAnswer(p, decoderFor(c.bytes).decode(block));
    assert.deepEqual([judged.verdict, judged.findings], ["right", []], c.name + ": " + judged.said);
    ++checked;
  }
  assert.ok(checked >= 30, "cases checked: " + checked);
  await p.close();
});

test("a learner's answer is checked against the result, and each difference is told from the input", async (t) => {
  const p = await openPage();
  const example = fs.readFileSync(path.join(ROOT, "examples", "emp_dep.txt"));
  // Right, in another row and column order; and without a header, in the result's columns.
  let c = await checkAnswer(p, "result(title char(10), dept int, name char(10), id int)\n" +
                               "East,10,Cili,3\nNorth,10,Anna,1\nEast,10,Anna,1\nSouth,20,Bela,2\nNorth,10,Cili,3\n");
  assert.equal(c.verdict, "right");
  assert.deepEqual(c.findings, []);
  assert.equal(await runsDone(p), 1, "Check ran the input first");
  c = await checkAnswer(p, "10,1,Anna,North\n10,1,Anna,East\n20,2,Bela,South\n10,3,Cili,North\n10,3,Cili,East\n");
  assert.equal(c.verdict, "right");
  // A missing row, an extra row of a near miss, an extra row of values no
  // input row has, and a row twice.
  c = await checkAnswer(p, "10,1,Anna,North\n010,1,Anna,East\n20,2,Bela,South\n10,3,Cili,North\n" +
                           "10,3,Cili,North\n10,9,Zed,North\n");
  assert.equal(c.verdict, "wrong");
  assert.equal(c.said, "Not yet: 5 things differ from the result.");
  assert.deepEqual(c.findings, [
    { kind: "missing", row: "10,1,Anna,East", text: "Missing: 10, 1, Anna, East. It is made of row 1 of emp " +
      "(relation 1, input line 3); row 3 of dep (relation 2, input line 9)." },
    { kind: "missing", row: "10,3,Cili,East", text: "Missing: 10, 3, Cili, East. It is made of row 3 of emp " +
      "(relation 1, input line 5); row 3 of dep (relation 2, input line 9)." },
    { kind: "extra", row: "010,1,Anna,East", text: "Not in the result: 010, 1, Anna, East. The value 010 of " +
      "dept int is in no input row. The input rows nearest to it: row 1 of emp (relation 1, input line 3); row 3 " +
      "of dep (relation 2, input line 9). They make a result row that differs from yours: dept int is 010 in " +
      "yours and 10 in the input — equal as whole numbers, not as bytes; natjoin compares bytes." },
    { kind: "extra", row: "10,9,Zed,North", text: "Not in the result: 10, 9, Zed, North. The value 9 of id int " +
      "is in no input row. The value Zed of name char(10) is in no input row. The input rows nearest to it: row 1 " +
      "of emp (relation 1, input line 3); row 1 of dep (relation 2, input line 7). They make a result row that " +
      "differs from yours: id int is 9 in yours and 1 in the input; name char(10) is Zed in yours and Anna in " +
      "the input." },
    { kind: "count", row: "10,3,Cili,North", text: "The row 10, 3, Cili, North is there twice in your answer and " +
      "once in the result." },
  ]);
  // A row that a join drops: Bela's dept is 20, North's 10.
  c = await checkAnswer(p, "result(dept int, id int, name char(10), title char(10))\n20,2,Bela,North\n" +
                           "10,1,Anna,North\n10,1,Anna,East\n20,2,Bela,South\n10,3,Cili,North\n10,3,Cili,East\n");
  assert.deepEqual(c.findings.map((f) => f.kind), ["extra"]);
  assert.match(c.findings[0].text, /Join 1 drops them: dept int is 20 on the left and 10 on the right\.$/);
  // A common attribute written from both sides, and a name no relation has.
  c = await checkAnswer(p, "result(dept int, id int, name char(10), dept int, title char(10), boss char(5))\n" +
                           "10,1,Anna,10,North,x\n");
  assert.deepEqual(c.findings.filter((f) => f.kind === "columns").map((f) => f.text), [
    "The attribute dept int is there twice: a common attribute is kept once, where the two sides meet.",
    "No relation has the attribute boss char(5) (as name and type together).",
  ]);
  assert.ok(c.findings.filter((f) => f.kind === "missing").every((f) => f.row.split(",").length === 4));
  // The same name with another type.
  c = await checkAnswer(p, "result(dept char(2), id int, name char(10), title char(10))\n10,1,Anna,North\n");
  assert.deepEqual(c.findings.filter((f) => f.kind === "columns").map((f) => f.text), [
    "The attribute dept int is missing: the result has it.",
    "No relation has the attribute dept char(2) (as name and type together). The input writes dept with the " +
      "type int: the same name with another type is another attribute.",
  ]);
  // An answer that cannot be read, named at its line.
  c = await checkAnswer(p, "result(dept int, id int, name char(10), title char(10))\n10,1,Anna,North\n\n10,1,Anna\n");
  assert.equal(c.verdict, "unreadable");
  assert.equal(c.said, "Your answer cannot be read at its line 4: the row \"10,1,Anna\" has 3 values, the header 4 " +
                       "attributes.");
  c = await checkAnswer(p, "10,1,Anna Maria,North\n");
  assert.equal(c.said, "Your answer cannot be read at its line 1: the value \"Anna Maria\" holds white space, " +
                       "which natjoin's values never do (a comma parts two values).");
  // Read kindly: a header without its closing parenthesis is a header.
  c = await checkAnswer(p, "result(dept int, id int, name char(10), title char(10)\n10,1,Anna,North\n");
  assert.equal(c.verdict, "wrong");
  assert.deepEqual(c.findings.map((f) => f.kind), ["missing", "missing", "missing", "missing"]);
  // In Hungarian, the check says the same.
  await checkAnswer(p, "10,1,Anna,North\n");
  await p.selectOption("#lang", "hu");
  assert.match(await p.textContent("#answer-verdict"), /^Még nem jó: 4 dologban tér el az eredménytől\.$/);
  assert.match(await p.textContent("#answer-report li"), /^Hiányzik: 10, 1, Anna, East\. Ezekből áll össze:/);
  await p.selectOption("#lang", "en");
  // axe-core finds nothing with an answer checked, wrong and right.
  const axe = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
  for (const answer of ["10,1,Anna,North\n010,1,Anna,East\n", "10,1,Anna,North\n10,1,Anna,East\n20,2,Bela,South\n" +
                        "10,3,Cili,North\n10,3,Cili,East\n"]) {
    await checkAnswer(p, answer);
    await p.addScriptTag({ content: axe });
    const r = await p.evaluate(() => axe.run(document, {
      runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22a", "wcag22aa",
                                       "best-practice"] },
    }));
    assert.deepEqual(r.violations.map((v) => v.id + ": " + v.nodes.map((n) => n.target.join(" ")).join(", ")), []);
  }
  // Against a run that was refused there is nothing to check.
  await openAndRun(p, Buffer.from("JOIN(a,b)\na(x int)\n1\n"));
  await p.fill("#answer", "1\n");
  await p.click("#check");
  await p.waitForFunction(() => document.getElementById("answer-verdict").textContent !== "");
  assert.match(await p.textContent("#answer-verdict"), /no result to check against/);
  t.diagnostic("the example checked: right twice, wrong four ways, unreadable twice");
  assert.ok(example.length > 0);
  await p.close();
});
