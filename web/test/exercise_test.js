// Exercises in headless Chromium (page_harness.js): the teacher's controls
// that make one, by its address or as a saved file that opens from another
// folder; what the learner sees of it before and after a right answer, and
// the solution where offered; how much a wrong answer is told at each level
// of hints, and that no level below all tells a result row the answer does
// not hold; the input's warnings where the teacher chose; and answers handed
// in as files, checked by `natjoin --check`.
//
// Run: node --test web/test/exercise_test.js (the page's build installs
// web/node_modules).
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { after, before, test } from "node:test";
import {
  base64url, consoleRun, DISTINCT, DISTINCT_ANSWERS, exerciseTexts, joinedRowsTold, NATJOIN, ROOT, scratch,
  valuesTold,
} from "./harness.js";
import {
  checkAnswer, closeBrowser, DATA, download, launchBrowser, newInput, openPage, PAGE_URL, requests, waitForRuns,
} from "./page_harness.js";

const require = createRequire(import.meta.url);

before(launchBrowser);
after(closeBrowser);

// The teacher's controls of an exercise, opened.
async function openMaker(p) {
  await p.evaluate(() => (document.getElementById("exercise-maker").open = true));
}

// What an exercise's page shows, for a learner and for a test.
function exerciseState(p) {
  return p.evaluate(() => {
    const $ = (id) => document.getElementById(id);
    const seen = (el) => el !== null && el.offsetParent !== null;
    return {
      exercise: document.body.dataset.exercise,
      hints: document.body.dataset.hints,
      status: $("status").textContent,
      console: $("console").textContent,
      output: $("output").textContent,
      outputSeen: seen($("output")),
      downloads: [$("download").disabled, $("download-console").disabled, $("download-csv").disabled],
      joinSteps: document.querySelectorAll("#steps details.join, #steps details.final").length,
      relationSteps: [...document.querySelectorAll("#steps details.relation .step-info")].map((e) => e.textContent),
      chainWords: $("chain-words").textContent,
      chainSeen: seen($("chain")),
      bars: document.querySelectorAll("#chain .bar").length,
      diagnostics: $("diagnostics").children.length,
      marks: document.querySelectorAll("#gutter-lines .marked").length,
      sqlSeen: seen($("sql-section")),
      sql: $("sql").textContent,
      readOnly: $("input").readOnly,
      tools: ["run", "example", "share", "exercise-maker", "share-exercise"].map((id) => seen($(id))),
      solution: seen($("show-solution")),
      leave: seen($("leave-exercise")),
      handIn: seen($("hand-in")),
      title: $("exercise-title").textContent,
      answer: $("answer").value,
    };
  });
}

test("an exercise shows the learner the input and an answer box, and the joins' results once the answer is right", async () => {
  const example = fs.readFileSync(path.join(ROOT, "examples", "emp_dep.txt"));
  const right = "10,1,Anna,North\n10,1,Anna,East\n20,2,Bela,South\n10,3,Cili,North\n10,3,Cili,East\n";
  // Made by Share as an exercise, with a start of an answer in the box.
  const p = await openPage();
  await openMaker(p);
  await p.fill("#answer", "result(dept int, id int, name char(10), title char(10))\n");
  await p.click("#share-exercise");
  await p.waitForFunction(() => !document.getElementById("share-note").hidden);
  const address = await p.evaluate(() => location.href);
  const name = base64url(Buffer.from("emp_dep"));
  const start = base64url(Buffer.from("result(dept int, id int, name char(10), title char(10))\n"));
  assert.equal(address.slice(address.indexOf("#")),
               "#in=" + base64url(example) + "&exercise&hints=rows&lang=en&name=" + name + "&answer=" + start);
  // A page opened from a file makes a link that opens only on its computer: it says so.
  assert.match(await p.textContent("#share-note"), /opened from a file, so the link opens only on this computer/);
  // An answer box that holds a row of the result is left out: it would give the answer away.
  await p.fill("#answer", "10,1,Anna,North\n");
  await p.click("#share-exercise");
  await p.waitForFunction(() => /left out of the exercise/.test(document.getElementById("share-note").textContent));
  assert.equal(await p.evaluate(() => location.hash), "#in=" + base64url(example) + "&exercise&hints=rows&lang=en&name=" + name);
  // A plain Share makes the address of before.
  await p.click("#share");
  assert.equal(await p.evaluate(() => location.hash), "#in=" + base64url(example));
  await p.close();

  const expected = consoleRun(example);
  const report = expected.stdout.toString();
  const relationsEnd = report.indexOf("PILLANATNYI RESULT-TABLA");
  const q = await openPage(address);
  await waitForRuns(q, 1);
  let s = await exerciseState(q);
  assert.equal(s.exercise, "hidden");
  assert.equal(s.title, "emp_dep");
  assert.equal(s.answer, "result(dept int, id int, name char(10), title char(10))\n");
  assert.equal(s.status, "The exercise's input is above. Work out the result of its joins by hand, write it in " +
                         "Your answer, and Check it.");
  assert.equal(s.console, report.slice(0, relationsEnd) + "\n(The joins' results are hidden in this exercise.)\n");
  assert.equal(s.output, "");
  assert.ok(!s.outputSeen);
  assert.deepEqual(s.downloads, [true, true, true]);
  assert.equal(s.joinSteps, 0, "no join's step is made");
  assert.deepEqual(s.relationSteps, [" emp: 3 columns", " dep: 2 columns"]);
  assert.ok(s.chainSeen, "the chain's picture is shown");
  assert.equal(s.bars, 0);
  assert.equal(s.chainWords, "Relation 1, emp. Relation 2, dep. Join 1 on dept int.");
  assert.ok(!s.sqlSeen);
  assert.equal(s.sql, "");
  assert.ok(s.readOnly);
  assert.deepEqual(s.tools, [false, false, false, false, false]);
  assert.ok(!s.solution, "the solution is not offered");
  assert.ok(s.leave && s.handIn);
  assert.doesNotMatch(await q.evaluate(() => document.body.innerText), /\b[56] rows?\b|\b5 sor\b/,
                      "no row count of the join");
  // axe-core finds nothing in the exercise.
  await q.addScriptTag({ content: fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8") });
  const r = await q.evaluate(() => axe.run(document, {
    runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22a", "wcag22aa", "best-practice"] },
  }));
  assert.deepEqual(r.violations.map((v) => v.id + ": " + v.nodes.map((n) => n.target.join(" ")).join(", ")), []);
  // Tried wrong: still hidden. Tried right: shown whole.
  assert.equal((await checkAnswer(q, "10,1,Anna,North\n")).verdict, "wrong");
  assert.equal((await exerciseState(q)).exercise, "hidden");
  assert.equal((await checkAnswer(q, right)).verdict, "right");
  await q.waitForFunction(() => document.body.dataset.state === "done" || document.body.dataset.state === "showing");
  s = await exerciseState(q);
  assert.equal(s.exercise, "shown");
  assert.equal(s.console, report);
  assert.equal(s.output, expected.output.toString());
  assert.deepEqual(s.downloads, [false, false, false]);
  assert.equal(s.joinSteps, 2);
  assert.match(s.status, /^Exit status 0: the run is complete/);
  assert.doesNotMatch(s.status, /result\.txt/, "the page writes no file");
  await q.waitForFunction(() => document.querySelectorAll("#chain .bar").length > 0);
  assert.match(await q.textContent("#chain-words"), /Join 1 on dept int: 5 rows\./);
  assert.ok((await exerciseState(q)).sqlSeen);
  assert.ok(s.readOnly, "the exercise's input stays as it is");
  // Leaving the exercise: the example, at a plain address, to edit.
  await newInput(q, () => q.click("#leave-exercise"));
  s = await exerciseState(q);
  assert.equal(s.exercise, undefined);
  assert.ok(!s.readOnly && !s.leave && !s.handIn);
  assert.equal(await q.evaluate(() => location.hash), "");
  await q.close();

  // The solution, where the teacher offers it.
  const u = await openPage(PAGE_URL + "#in=" + base64url(example) + "&exercise&hints=verdict&solution");
  await waitForRuns(u, 1);
  s = await exerciseState(u);
  assert.deepEqual([s.exercise, s.hints, s.solution], ["hidden", "verdict", true]);
  await u.click("#show-solution");
  assert.equal(await u.evaluate(() => document.body.dataset.exercise), "shown");
  assert.equal(await u.textContent("#console"), report);
  assert.ok(!(await exerciseState(u)).solution);
  await u.close();
});

test("an exercise shows the input's warnings only where its teacher chose, from the rows level up", async () => {
  const bytes = fs.readFileSync(path.join(DATA, "warnings", "integer_near_miss.txt"));
  const warned = consoleRun(bytes).stderr.toString().split("\n").length - 1;
  assert.ok(warned > 0);
  for (const [flags, shownWarnings] of [["&hints=rows", false], ["&hints=all&warnings", true],
                                        ["&hints=rows&warnings", true], ["&hints=kinds&warnings", false],
                                        ["&hints=verdict&warnings", false]]) {
    const p = await openPage(PAGE_URL + "#in=" + base64url(bytes) + "&exercise" + flags);
    await waitForRuns(p, 1);
    const s = await exerciseState(p);
    assert.equal(s.diagnostics, shownWarnings ? warned : 0, flags);
    assert.equal(s.marks > 0, shownWarnings, flags);
    await p.close();
  }
  // Once the results are shown, so are the warnings.
  const p = await openPage(PAGE_URL + "#in=" + base64url(bytes) + "&exercise&solution");
  await waitForRuns(p, 1);
  assert.equal((await exerciseState(p)).diagnostics, 0);
  await p.click("#show-solution");
  assert.equal((await exerciseState(p)).diagnostics, warned);
  await p.close();
});

test("an exercise saved as a file opens from another folder as that exercise, and a learner's saved answer is checked", async () => {
  const example = fs.readFileSync(path.join(ROOT, "examples", "emp_dep.txt"));
  const right = "10,1,Anna,North\n10,1,Anna,East\n20,2,Bela,South\n10,3,Cili,North\n10,3,Cili,East\n";
  const p = await openPage();
  await openMaker(p);
  await p.fill("#exercise-name", "Week 3: emp/dep");
  await p.selectOption("#hints", "kinds");
  await p.check("#share-solution");
  const saved = await download(p, "#save-exercise");
  assert.equal(saved.name, "Week 3_ emp_dep.html");
  assert.match(await p.textContent("#share-note"), /saved as Week 3_ emp_dep\.html/);
  await p.close();
  // Copied elsewhere under another name, it needs nothing beside it.
  const folder = fs.mkdtempSync(path.join(scratch, "mailed-"));
  const file = path.join(folder, "exercise from the teacher.html");
  fs.writeFileSync(file, saved.bytes);
  const before = requests.length;
  const q = await openPage("file://" + file);
  await waitForRuns(q, 1);
  let s = await exerciseState(q);
  assert.deepEqual([s.exercise, s.hints, s.title, s.solution, s.readOnly], ["hidden", "kinds", "Week 3: emp/dep", true, true]);
  assert.equal(await q.evaluate(() => document.title), "natjoin: Week 3: emp/dep");
  assert.equal(await q.inputValue("#input"), example.toString());
  let c = await checkAnswer(q, "10,1,Anna,North\n");
  assert.deepEqual(c.findings.map((f) => [f.kind, f.text]),
                   [["kinds", "Rows missing: 4; rows not in the result: 0; rows counted otherwise: 0."]]);
  assert.equal((await exerciseState(q)).exercise, "hidden");
  // The learner hands in: a name first, then the answer saved as a file.
  await q.click("#save-answer");
  assert.equal(await q.textContent("#hand-in-note"), "Type your name first.");
  await q.fill("#learner", "Kovács Anna");
  await q.fill("#answer", right);
  const handed = await download(q, "#save-answer");
  assert.equal(handed.name, "Week 3_ emp_dep - Kovács Anna.txt");
  assert.equal(handed.bytes.toString(), right);
  await q.fill("#learner", "Nagy Béla");
  await q.fill("#answer", "10,1,Anna,North\n");
  const wrong = await download(q, "#save-answer");
  c = await checkAnswer(q, right);
  assert.equal(c.verdict, "right");
  assert.equal((await exerciseState(q)).exercise, "shown");
  await q.close();
  assert.deepEqual(requests.slice(before).filter((u) => !u.startsWith("file:") && !u.startsWith("blob:") &&
                                                      !u.startsWith("data:")), []);

  // The answers as a course site gives them, a folder per learner, checked by natjoin --check.
  const cls = fs.mkdtempSync(path.join(scratch, "class-"));
  for (const [who, f] of [["Kovács Anna_1001_assignsubmission_file_", handed], ["Nagy Béla_1002_assignsubmission_file_", wrong]]) {
    fs.mkdirSync(path.join(cls, "answers", who), { recursive: true });
    fs.writeFileSync(path.join(cls, "answers", who, f.name), f.bytes);
  }
  fs.writeFileSync(path.join(cls, "exercise.txt"), example);
  const checked = spawnSync(NATJOIN, ["--check", "--hints", "verdict", "exercise.txt", "answers"], { cwd: cls });
  assert.equal(checked.status, 1);
  assert.equal(checked.stdout.toString(),
               "Kovács Anna_1001_assignsubmission_file_/Week 3_ emp_dep - Kovács Anna.txt: helyes\n" +
               "Nagy Béla_1002_assignsubmission_file_/Week 3_ emp_dep - Nagy Béla.txt: hibas\n\n" +
               "Osszesites:\n" +
               "Kovács Anna_1001_assignsubmission_file_/Week 3_ emp_dep - Kovács Anna.txt: helyes (pontszam: 100)\n" +
               "Nagy Béla_1002_assignsubmission_file_/Week 3_ emp_dep - Nagy Béla.txt: hibas (pontszam: 20, " +
               "hianyzo: 4, folosleges: 0, darabszam: 0, oszlop: 0)\n" +
               "2 valaszbol 1 helyes\n");
});

test("no level of an exercise below all tells a result row that the answer does not hold", async () => {
  const open = async (hints) => {
    const p = await openPage(PAGE_URL + "#in=" + base64url(DISTINCT) + "&exercise&hints=" + hints);
    await waitForRuns(p, 1);
    return p;
  };
  for (const lang of ["en", "hu"]) {
    for (const hints of ["verdict", "kinds", "rows", "all"]) {
      const p = await open(hints);
      await p.selectOption("#lang", lang);
      assert.deepEqual(await p.evaluate(() => [document.body.dataset.exercise, document.body.dataset.hints]),
                       ["hidden", hints]);
      for (const [name, answer] of Object.entries(DISTINCT_ANSWERS)) {
        const c = await checkAnswer(p, answer);
        assert.equal(c.verdict, "wrong", name);
        const t = await exerciseTexts(p);
        if (hints !== "all") {
          assert.deepEqual(valuesTold(t.report, answer), [], `${lang} ${hints} ${name}: ${t.report}`);
          assert.deepEqual(joinedRowsTold(t.page, answer), [], `${lang} ${hints} ${name}`);
        } else if (name === "oneRowWrong") {
          // All tells them: the check above could see a leak.
          assert.notDeepEqual(valuesTold(t.report, answer), [], t.report);
        }
      }
      // An empty box is not checked.
      await p.fill("#answer", "");
      await p.click("#check");
      await p.waitForFunction(() => document.getElementById("answer-verdict").textContent !== "");
      assert.deepEqual(valuesTold((await exerciseTexts(p)).page, ""), valuesTold(DISTINCT.toString(), ""),
                       "the input's values are only the input's");
      assert.equal((await exerciseState(p)).joinSteps, 0);
      await p.close();
    }
  }
});

test("an exercise tells a wrong answer as much as its level lets, in its words", async () => {
  const example = fs.readFileSync(path.join(ROOT, "examples", "emp_dep.txt"));
  const right = "10,1,Anna,North\n10,1,Anna,East\n20,2,Bela,South\n10,3,Cili,North\n10,3,Cili,East\n";
  // Made up: no row of it is in the result. Nearly right: Cili's East row
  // with a near miss in dept.
  const madeUp = "1,2,Zed,West\n";
  const nearly = right.replace("10,3,Cili,East", "010,3,Cili,East");
  const madeOf = "It is made of row 3 of emp (relation 1, input line 5); row 3 of dep (relation 2, input line 9).";
  const nearest = "The input rows nearest to it: row 3 of emp (relation 1, input line 5); row 3 of dep (relation 2, " +
    "input line 9).";
  const extra = "Not in the result: 010, 3, Cili, East. The value 010 of dept int is in no input row. " + nearest +
    " They make a result row that differs from yours: dept int is 010 in yours and 10 in the input — equal as " +
    "whole numbers, not as bytes; natjoin compares bytes.";
  const extraRows = "Not in the result: 010, 3, Cili, East. The value 010 of dept int is in no input row. " + nearest +
    " They make a result row that differs from yours in dept int (010 in yours) — equal as whole numbers, not " +
    "as bytes; natjoin compares bytes.";
  // Share as an exercise carries the level chosen, rows unless chosen otherwise.
  const s = await openPage();
  await openMaker(s);
  assert.equal(await s.inputValue("#hints"), "rows");
  await s.selectOption("#hints", "verdict");
  await s.click("#share-exercise");
  assert.match(await s.evaluate(() => location.hash), /^#in=[^&]*&exercise&hints=verdict&lang=en&name=/);
  await s.close();

  const open = async (hints) => {
    const p = await openPage(PAGE_URL + "#in=" + base64url(example) + "&exercise" + (hints ? "&hints=" + hints : ""));
    await waitForRuns(p, 1);
    return p;
  };
  const note = (p) => p.textContent("#exercise-hints");
  const data = (p) => p.evaluate(() => [document.body.dataset.exercise, document.body.dataset.hints]);

  // The verdict only: that it is wrong, no count, no finding.
  let p = await open("verdict");
  assert.deepEqual(await data(p), ["hidden", "verdict"]);
  assert.equal(await note(p), "A wrong answer is told only as wrong.");
  for (const answer of [madeUp, nearly]) {
    const c = await checkAnswer(p, answer);
    assert.equal(c.verdict, "wrong");
    assert.equal(c.said, "Not yet: your answer is not the result.");
    assert.deepEqual(c.findings, []);
  }
  await p.selectOption("#lang", "hu");
  assert.equal(await note(p), "Egy hibás megoldásról csak annyit mond, hogy hibás.");
  assert.equal(await p.textContent("#answer-verdict"), "Még nem jó: a megoldása nem egyezik az eredménnyel.");
  await p.selectOption("#lang", "en");
  assert.equal((await checkAnswer(p, right)).verdict, "right");
  assert.deepEqual(await data(p), ["shown", "verdict"]);
  await p.close();

  // The kinds: how many rows of each kind, and the columns.
  p = await open("kinds");
  assert.match(await note(p), /how many rows are missing, extra or counted otherwise/);
  let c = await checkAnswer(p, "result(dept int, id int, name char(10))\n10,1,Anna\n");
  assert.equal(c.said, "Not yet: 4 things differ from the result.");
  assert.deepEqual(c.findings.map((f) => [f.kind, f.text]), [
    ["kinds", "Rows missing: 2; rows not in the result: 0; rows counted otherwise: 1."],
    ["columns", "The attribute title char(10) is missing: the result has it."],
  ]);
  await p.selectOption("#lang", "hu");
  assert.equal(await p.textContent("#answer-report li"), "Hiányzó sor: 2; fölösleges sor: 0; más darabszámú sor: 1.");
  await p.close();

  // The rows: the findings, a missing row by the input rows it is made of,
  // where an extra row's nearest rows part by attribute.
  p = await open("rows");
  assert.deepEqual(await data(p), ["hidden", "rows"]);
  assert.match(await note(p), /no value of the input that your answer does not hold/);
  c = await checkAnswer(p, nearly);
  assert.equal(c.said, "Not yet: 2 things differ from the result.");
  assert.deepEqual(c.findings, [
    { kind: "missing", row: null, text: "A row of the result is missing. " + madeOf },
    { kind: "extra", row: "010,3,Cili,East", text: extraRows },
  ]);
  c = await checkAnswer(p, madeUp);
  assert.equal(c.said, "Not yet: 6 things differ from the result.");
  const missing = c.findings.filter((f) => f.kind === "missing");
  assert.equal(missing.length, 5);
  for (const f of missing) {
    assert.equal(f.row, null);
    assert.match(f.text, /^A row of the result is missing\. It is made of row \d of emp/);
    assert.doesNotMatch(f.text, /North|East|South|Anna|Bela|Cili/, "no value of the missing row");
  }
  assert.deepEqual(c.findings.filter((f) => f.kind === "extra").map((f) => f.row), ["1,2,Zed,West"]);
  assert.match(c.findings[5].text, /^Not in the result: 1, 2, Zed, West\. The value 1 of dept int is in no input row\./);
  assert.doesNotMatch(c.findings[5].text, /Anna|Bela|Cili|North|East|South/);
  await p.selectOption("#lang", "hu");
  assert.match(await p.textContent("#answer-report li"), /^Hiányzik az eredmény egy sora\. Ezekből áll össze: /);
  assert.match(await p.textContent("#answer-report li:last-child"),
               /A\(z\) 1\. join kiejti őket, mert ezekben eltérnek: dept int\.$/);
  await p.selectOption("#lang", "en");
  await p.close();

  // Everything, as an exercise of before the levels opens too.
  for (const hints of ["all", null]) {
    p = await open(hints);
    assert.deepEqual(await data(p), ["hidden", "all"]);
    assert.equal(await note(p), "A wrong answer is told with everything that differs.");
    c = await checkAnswer(p, nearly);
    assert.deepEqual(c.findings, [
      { kind: "missing", row: "10,3,Cili,East", text: "Missing: 10, 3, Cili, East. " + madeOf },
      { kind: "extra", row: "010,3,Cili,East", text: extra },
    ]);
    c = await checkAnswer(p, madeUp);
    assert.equal(c.said, "Not yet: 6 things differ from the result.");
    assert.ok(c.findings.filter((f) => f.kind === "missing").every((f) => f.text.startsWith("Missing: " + f.row.split(",").join(", "))));
    await p.close();
  }
});
