// The page keeps to protocol.json, the names that it shares with natjoin's
// core: every `protocol.GROUP.NAME` that a module of the page writes is in
// it, the runner and its client name every message type through it and no
// message type as a bare text, the record's reader knows every field kind,
// and every kind of a catalogue of facts (what differs in an answer, the
// misconceptions, where NATURAL JOIN parts) has its words in each language.
// (That the core's header agrees with the file is its build's work:
// protocol_header.js writes it from the file.)
//
// Run: node --test web/test/protocol_test.js
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";
import protocol from "../protocol.json" with { type: "json" };
import { languages } from "../words.js";
import catalogue from "../../src/uzenetek.json" with { type: "json" };
import { CONSOLE_REPORT, SCRIPT_COMMENTS, pageCatalogue } from "../page_catalogue.js";
import { findings, misconceptions, sayKind, sqlDifferences } from "../facts.js";

const WEB = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
// The page's modules: every script of web/ but the build's own.
const modules = fs.readdirSync(WEB).filter((f) => f.endsWith(".js") && !["build_page.js", "protocol_header.js", "page_catalogue.js"].includes(f));
const source = (name) => fs.readFileSync(path.join(WEB, name), "utf8");
const groups = Object.keys(protocol).filter((g) => g !== "about");

test("every protocol name that the page's modules write is in protocol.json", () => {
  let named = 0;
  for (const file of modules) {
    for (const m of source(file).matchAll(/\bprotocol\.(\w+)(?:\.(\w+))?/g)) {
      if (m[1] === "json") continue; // the file's own name
      assert.ok(groups.includes(m[1]), `${file}: protocol.${m[1]} is no group of protocol.json`);
      if (m[2] !== undefined) assert.ok(m[2] in protocol[m[1]], `${file}: ${m[0]} is not in protocol.json`);
      ++named;
    }
  }
  assert.ok(named > 20, "names used: " + named);
});

test("the runner and its client write each message type through protocol.json", () => {
  const types = Object.values(protocol.message);
  for (const file of ["runner.js", "runner_client.js"]) {
    const text = source(file);
    for (const t of types)
      assert.ok(!new RegExp(`type(?::| ===) "${t}"`).test(text), `${file}: the message type "${t}" as a bare text`);
    const used = new Set([...text.matchAll(/\bprotocol\.message\.(\w+)/g)].map((m) => m[1]));
    if (file === "runner.js") assert.deepEqual([...used].sort(), Object.keys(protocol.message).sort(), file);
  }
});

test("the record's reader reads every field kind by its name", () => {
  const text = source("record.js");
  for (const kind of Object.keys(protocol.fieldKind))
    assert.ok(text.includes(`protocol.fieldKind.${kind}`), "record.js: field kind " + kind);
  assert.ok(!/kind === \d/.test(text), "record.js: a field kind as a bare number");
});

// Each catalogue of facts: every kind has a key of its own, what it means,
// and its words in the console's report and on the page in each language;
// a form asks only for the catalogue's cases, and a kind's last form for
// none, so that some form is always said.
test("every kind of every catalogue of facts has its words, a form for any case, in each language", () => {
  for (const [name, catalogue] of Object.entries({ findings, misconceptions, sqlDifferences })) {
    const cases = (catalogue.cases ?? []).map((c) => c.key);
    assert.ok(cases.length <= 31, name);
    const keys = catalogue.kinds.map((k) => k.key);
    assert.equal(new Set(keys).size, keys.length, name + ": a key twice");
    for (const kind of catalogue.kinds) {
      assert.ok(kind.about, `${name}.${kind.key}: what it means`);
      for (const side of ["console", "page"]) {
        const forms = kind[side];
        assert.ok(forms.length > 0, `${name}.${kind.key}.${side}`);
        for (const form of forms) {
          for (const lang of Object.keys(languages)) assert.ok(form[lang], `${name}.${kind.key}.${side}: ${lang}`);
          for (const c of form.if ?? []) assert.ok(cases.includes(c), `${name}.${kind.key}.${side}: the case ${c}`);
        }
        assert.equal((forms.at(-1).if ?? []).length, 0, `${name}.${kind.key}.${side}: the last form asks for nothing`);
      }
      for (const lang of Object.keys(languages))
        assert.ok(sayKind(catalogue, catalogue.kinds.indexOf(kind), lang, { values: ["a", "1", "2", "r", "3"],
          formats: { times: (n) => n } }).length > 0);
    }
  }
});

// The page words a warning, a refusal and an unreadable answer from its copy
// of the catalogue, which leaves out the console's report of a check: a
// message that the core raises anywhere else must be in that copy.
test("the page's catalogue holds every message that the core raises outside the console's report of a check and the script's comments", () => {
  const SRC = path.join(WEB, "..", "src");
  const kept = pageCatalogue(catalogue);
  let raised = 0;
  const sources = fs.readdirSync(SRC, { recursive: true }).map((f) => path.join(SRC, f));
  const core = fs.readdirSync(path.join(WEB, "core")).map((f) => path.join(WEB, "core", f));
  for (const file of [...sources, ...core]) {
    if (!/\.(cc|h)$/.test(file) || path.basename(file) === "javitas.cc") continue;
    for (const m of fs.readFileSync(file, "utf8").matchAll(/\buzenet_fajta::(\w+)/g)) {
      if (SCRIPT_COMMENTS.test(m[1])) continue;
      assert.ok(m[1] in kept, `${path.basename(file)}: ${m[1]} is left out of the page's catalogue`);
      ++raised;
    }
  }
  assert.ok(raised > 50, "messages raised: " + raised);
  assert.ok(Object.keys(catalogue).some((k) => CONSOLE_REPORT.test(k)), "the report's kinds are there to leave out");
});
