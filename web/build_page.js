// Assembles the web page: web/index.html with the style, the page's scripts
// (in the order given, each a <script> of its own), the runner (emscripten's
// module script and the runner's scripts, which the page starts as a Web
// Worker), the WebAssembly core (gzip-compressed: the page unpacks it with
// the browser's DecompressionStream) and the example input put inside it, as
// one HTML file that needs no other file and fetches nothing.
//
//   node build_page.js OUT.html WEBDIR MODULE.js MODULE.wasm EXAMPLE.txt \
//        --page SCRIPT... --runner SCRIPT...
//
// The scripts are named as files of WEBDIR.
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const args = process.argv.slice(2);
const [out, webDir, moduleJs, moduleWasm, example] = args;
const lists = { "--page": [], "--runner": [] };
let list = null;
for (const a of args.slice(5)) {
  if (a in lists) list = lists[a];
  else if (list) list.push(a);
  else list = null;
}
if (!example || lists["--page"].length === 0 || lists["--runner"].length === 0) {
  console.error("usage: node build_page.js OUT.html WEBDIR MODULE.js MODULE.wasm EXAMPLE.txt " +
                "--page SCRIPT... --runner SCRIPT...");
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

const script = (name) => inlineScript(name, read(path.join(webDir, name)));
const parts = {
  style: read(path.join(webDir, "page.css")),
  scripts: lists["--page"].map((name) => "<script>\n" + script(name) + "</script>").join("\n"),
  runner: inlineScript("runner", [read(moduleJs), ...lists["--runner"].map(script)].join("\n")),
  wasm: zlib.gzipSync(fs.readFileSync(moduleWasm), { level: 9 }).toString("base64"),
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
