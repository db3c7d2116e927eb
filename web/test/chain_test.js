// The chain's picture in headless Chromium (page_harness.js): its parts and
// their words, a cross product in the warning's style, a part that opens its
// step, and its labels whole in either language.
//
// Run: node --test web/test/chain_test.js (the page's build installs
// web/node_modules).
import assert from "node:assert/strict";
import fs from "node:fs";
import { createRequire } from "node:module";
import { after, before, test } from "node:test";
import { languages } from "../words.js";
import { closeBrowser, launchBrowser, openAndRun, openPage } from "./page_harness.js";

const require = createRequire(import.meta.url);

before(launchBrowser);
after(closeBrowser);

test("the chain is drawn above the steps, a cross product in the warning's style, and a part opens its step", async () => {
  const p = await openPage();
  // The last join has no common attribute; the closed tables (many cells)
  // open from the picture.
  const bytes = Buffer.from("JOIN(emp,dep,loc,x)\nemp(dept int, name char(5))\n10,Anna\n20,Bela\n30,Cili\n" +
                            "dep(dept int, city char(9))\n10,Paris\n20,Rome\nloc(city char(9), cc char(2))\nParis,FR\n" +
                            "x(z int)\n1\n2\n");
  await openAndRun(p, bytes);
  const parts = await p.evaluate(() => [...document.querySelectorAll("#chain a.part")].map((a) => ({
    class: a.getAttribute("class"), href: a.getAttribute("href"), label: a.querySelector("title").textContent })));
  assert.deepEqual(parts, [
    { class: "part relation", href: "#relation-1", label: "Relation 1, emp: 3 rows." },
    { class: "part relation", href: "#relation-2", label: "Relation 2, dep: 2 rows." },
    { class: "part join", href: "#join-1", label: "Join 1 on dept int: 2 rows." },
    { class: "part relation", href: "#relation-3", label: "Relation 3, loc: 1 row." },
    { class: "part join", href: "#join-2", label: "Join 2 on city char(9): 1 row." },
    { class: "part relation", href: "#relation-4", label: "Relation 4, x: 2 rows." },
    { class: "part join cross", href: "#join-3", label: "Join 3, with no common attribute: the cross product: 2 rows." },
  ]);
  assert.equal(await p.textContent("#chain-words"), parts.map((x) => x.label).join(" "));
  // By the keyboard: the part's step opens, and its heading has the focus.
  await p.evaluate(() => (document.getElementById("join-3").open = false));
  await p.focus("#chain a[href='#join-3']");
  await p.keyboard.press("Enter");
  assert.ok(await p.evaluate(() => document.getElementById("join-3").open));
  assert.equal(await p.evaluate(() => document.activeElement.closest("details").id), "join-3");
  // In Hungarian, the words of the picture.
  await p.selectOption("#lang", "hu");
  assert.match(await p.textContent("#chain-words"), /3\. join, közös attribútum nélkül: Descartes-szorzat: 2 sor\./);
  await p.selectOption("#lang", "en");
  // axe-core finds nothing with the picture shown.
  await p.addScriptTag({ content: fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8") });
  const r = await p.evaluate(() => axe.run(document, {
    runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22a", "wcag22aa", "best-practice"] },
  }));
  assert.deepEqual(r.violations.map((v) => v.id + ": " + v.nodes.map((n) => n.target.join(" ")).join(", ")), []);
  await p.close();
});

test("a label of the chain's picture is whole in either language, its part as high as it needs", async () => {
  const long = "a_relation_with_a_rather_long_name_of_its_own";
  const bytes = Buffer.from("JOIN(" + long + ",b,c)\n" + long + "(identifier_of_the_department int, name char(5))\n" +
                            "1,Anna\nb(identifier_of_the_department int, city char(9))\n1,Paris\nc(z int)\n1\n");
  const p = await openPage();
  await openAndRun(p, bytes);
  const parts = () => p.evaluate(() => [...document.querySelectorAll("#chain a.part")].map((a) => {
    const rect = a.querySelector("rect").getBBox();
    return {
      lines: [...a.querySelectorAll("text:not(.count)")].map((t) => t.textContent),
      inside: [...a.querySelectorAll("text")].every((t) => {
        const b = t.getBBox();
        return b.x >= rect.x && b.x + b.width <= rect.x + rect.width && b.y >= rect.y && b.y + b.height <= rect.y + rect.height;
      }),
    };
  }));
  const squeezed = (s) => s.replace(/\s+/g, "");
  for (const lang of ["en", "hu"]) {
    await p.selectOption("#lang", lang);
    const shownParts = await parts();
    const heads = shownParts.map((x) => squeezed(x.lines.join("")));
    assert.deepEqual(heads, ["1." + long, "2.b", squeezed("⋈ identifier_of_the_department int"), "3.c",
                             squeezed("× " + languages[lang].crossShort)], lang);
    assert.ok(shownParts[0].lines.length > 1, "the long name wraps: " + shownParts[0].lines.join(" | "));
    for (const x of shownParts) assert.ok(x.inside, lang + ": a label inside its part: " + x.lines.join(" | "));
    assert.ok(shownParts.every((x) => x.lines.every((l) => !l.includes("…"))), lang);
  }
  await p.selectOption("#lang", "en");
  await p.close();
});
