// The catalogues of the facts that the core finds, each kind listed once in
// a file of its own beside the core: what differs in a learner's answer
// (leletek.json), the misconceptions that explain it (tevhitek.json), and
// where NATURAL JOIN parts from natjoin's join (elteresek.json). The core
// names a kind by its number in its catalogue, and the page words it from the
// catalogue's page forms, as the console words it from the console forms:
// a new kind is its catalogue entry and the rule in the core that finds it.
import findingCatalogue from "../src/tanitas/leletek.json" with { type: "json" };
import misconceptionCatalogue from "../src/tanitas/tevhitek.json" with { type: "json" };
import differenceCatalogue from "../src/export/elteresek.json" with { type: "json" };
import { fill } from "./messages.js";

export const findings = findingCatalogue;
export const misconceptions = misconceptionCatalogue;
export const sqlDifferences = differenceCatalogue;

// The name of kind `n` of `catalogue`: its name on the wire, else its key.
export function kindName(catalogue, n) {
  const kind = catalogue.kinds[n];
  return kind ? kind.wire ?? kind.key : "";
}

// The shape of kind `n` of `catalogue` ("row" for a row's finding, "one
// attribute" for an SQL difference said of one attribute), "" for none.
export function kindShape(catalogue, n) {
  const kind = catalogue.kinds[n];
  return kind && kind.shape ? kind.shape : "";
}

// Kind `n` of `catalogue` in language `lang`: the first of its page forms
// whose cases all hold in `cases` (a bit each, in the catalogue's order of
// cases), with `values` and `formats` as messages.js fills a template.
export function sayKind(catalogue, n, lang, { cases = 0, values = [], formats = {} } = {}) {
  const kind = catalogue.kinds[n];
  if (!kind) return "";
  const bit = (key) => 1 << (catalogue.cases ?? []).findIndex((c) => c.key === key);
  const form = kind.page.find((f) => (f.if ?? []).every((key) => (cases & bit(key)) !== 0)) ??
    kind.page[kind.page.length - 1];
  return fill(form[lang], values, formats);
}

// The number of the kind whose key is `key` in `catalogue`, -1 for none.
export function kindNumber(catalogue, key) {
  return catalogue.kinds.findIndex((k) => k.key === key);
}
