// Assembles the web page: web/index.html with the style, the page's words,
// its explanations of a join and its script,
// the runner (emscripten's module script and web/runner.js), the WebAssembly
// core and the example input put inside it, as one HTML file that needs no
// other file and fetches nothing.
//
//   node build_page.js OUT.html WEBDIR MODULE.js MODULE.wasm EXAMPLE.txt
"use strict";
const fs = require("fs");
const path = require("path");

const [out, webDir, moduleJs, moduleWasm, example] = process.argv.slice(2);
if (!example) {
  console.error("usage: node build_page.js OUT.html WEBDIR MODULE.js MODULE.wasm EXAMPLE.txt");
  process.exit(2);
}
const read = (name) => fs.readFileSync(name, "utf8");

// A script inside a <script> element: "</script" would end the element, and
// "<!--" or "<script" would change how the browser reads the rest.
function inlineScript(name, text) {
  const kept = text.replace(/<\/script/gi, "<\\/script");
  if (/<!--|<script/i.test(kept)) throw new Error(name + ": cannot be put inside a <script> element");
  return kept;
}

const parts = {
  style: read(path.join(webDir, "page.css")),
  words: inlineScript("words.js", read(path.join(webDir, "words.js"))),
  explain: inlineScript("explain.js", read(path.join(webDir, "explain.js"))),
  page: inlineScript("page.js", read(path.join(webDir, "page.js"))),
  runner: inlineScript("runner", read(moduleJs) + "\n" + read(path.join(webDir, "runner.js"))),
  wasm: fs.readFileSync(moduleWasm).toString("base64"),
  example: fs.readFileSync(example).toString("base64"),
};

let html = read(path.join(webDir, "index.html"));
for (const [key, value] of Object.entries(parts)) {
  const mark = "@@" + key + "@@";
  if (html.split(mark).length !== 2) throw new Error("index.html: " + mark + " must stand once");
  // A function, so that "$" in the text is taken as it is.
  html = html.replace(mark, () => value);
}
if (/@@[a-z]+@@/.test(html)) throw new Error("index.html: a mark is left");
fs.writeFileSync(out + ".tmp", html);
fs.renameSync(out + ".tmp", out);
