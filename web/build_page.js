// Assembles the web page: web/index.html with the style, the page's script
// (page.js and what it imports, bundled by esbuild), the runner's script
// (runner.js and what it imports, emscripten's module script among them,
// bundled alike; the page starts it as a Web Worker), the WebAssembly core
// (as gzip made it: the page unpacks it with the browser's
// DecompressionStream) and the example input put inside it, as one HTML file
// that needs no other file and fetches nothing. Writes DEPFILE too: every
// file the two scripts were made of, for the build to know when to make the
// page again.
//
//   node build_page.js OUT.html CORE.mjs CORE.wasm.gz EXAMPLE.txt DEPFILE
import * as esbuild from "esbuild";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { pageCatalogue } from "./page_catalogue.js";

const webDir = path.dirname(fileURLToPath(import.meta.url));
const [out, coreJs, coreWasm, example, depfile] = process.argv.slice(2);
if (!depfile) {
  console.error("usage: node build_page.js OUT.html CORE.mjs CORE.wasm.gz EXAMPLE.txt DEPFILE");
  process.exit(2);
}
const read = (name) => fs.readFileSync(name, "utf8");

// A JSON file that a script imports (protocol.json, the core's message
// catalogue, the catalogues of facts) without its "about", which says what
// the file is to its readers and is nothing to the page; the message
// catalogue as the page words from it (page_catalogue.js); a catalogue of
// facts with each kind's name and page forms, not the console's words.
const withoutAbout = {
  name: "without-about",
  setup(build) {
    build.onLoad({ filter: /\.json$/ }, async (args) => {
      let data = JSON.parse(await fs.promises.readFile(args.path, "utf8"));
      if (path.basename(args.path) === "uzenetek.json") data = pageCatalogue(data);
      if (Array.isArray(data.kinds)) {
        data.kinds = data.kinds.map(({ key, wire, shape, page }) => ({ key, wire, shape, page }));
        if (data.cases) data.cases = data.cases.map(({ key }) => ({ key }));
      }
      delete data.about;
      return { contents: JSON.stringify(data), loader: "json" };
    });
  },
};

// Both scripts are classic scripts, each one function run once: the page's
// in a <script> element; the runner's as a worker's script, or, where no
// worker can start, run on the page by runner_client.js (so not an ES
// module, which a worker started from a Blob URL may be but the page cannot
// run as a function of its own).
async function bundle(entry, options = {}) {
  const built = await esbuild.build({
    entryPoints: [path.join(webDir, entry)],
    bundle: true,
    format: "iife",
    target: "es2022",
    charset: "utf8",
    // Shorter names and no white space: the page stays one small file.
    minify: true,
    write: false,
    metafile: true,
    logLevel: "warning",
    plugins: [withoutAbout],
    ...options,
  });
  // A warning of esbuild's is a fault of the page's (a key twice in one
  // object, where the later hides the earlier): the page is not made.
  if (built.warnings.length) throw new Error(entry + ": esbuild warned, see above");
  return { text: built.outputFiles[0].text, inputs: Object.keys(built.metafile.inputs) };
}

const page = await bundle("page.js");
const runner = await bundle("runner.js", {
  alias: { "natjoin-core": path.resolve(coreJs) },
  // emscripten's module script asks its own address (import.meta.url) only
  // to find the core's file, which the runner hands it in memory instead.
  define: { "import.meta.url": "undefined" },
});

// A script inside a <script> element: "</script" would end the element, and
// "<!--" or "<script" would change how the browser reads the rest.
function inlineScript(name, text) {
  const kept = text.replace(/<\/script/gi, "<\\/script");
  if (/<!--|<script/i.test(kept)) throw new Error(name + ": cannot be put inside a <script> element");
  return kept;
}

const parts = {
  style: read(path.join(webDir, "page.css")),
  script: inlineScript("page.js", page.text),
  runner: inlineScript("runner.js", runner.text),
  wasm: fs.readFileSync(coreWasm).toString("base64"),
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

// esbuild names the inputs relative to the folder it runs in.
const inputs = [...new Set([...page.inputs, ...runner.inputs])].map((p) => path.resolve(p));
// A path as a depfile writes it: a blank and "#" after a backslash, "$" twice.
const escaped = (p) => p.replace(/([ #])/g, "\\$1").replace(/\$/g, "$$$$");
fs.writeFileSync(depfile, escaped(path.resolve(out)) + ": " + inputs.map(escaped).join(" \\\n  ") + "\n");
