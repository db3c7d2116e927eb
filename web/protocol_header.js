// Writes protokoll.h, the C++ face of protocol.json: per group of numbered
// names, a namespace holding an enum of them, so that natjoin_web.cc and
// rekord.cc write `protokoll::step_kind::join` where the page reads
// `protocol.stepKind.join`. A group's camel-case names become snake case.
// Refuses a group whose numbers do not run from 0 without a gap; a group of
// texts (the worker's messages) is the page's alone and is left out.
//
//   node protocol_header.js protocol.json OUT.h
import fs from "node:fs";

const [source, out] = process.argv.slice(2);
if (!out) {
  console.error("usage: node protocol_header.js protocol.json OUT.h");
  process.exit(2);
}

const protocol = JSON.parse(fs.readFileSync(source, "utf8"));
const snake = (name) => name.replace(/[A-Z]/g, (c) => "_" + c.toLowerCase());
const comment = (text) => text.match(/.{1,76}(\s|$)/g).map((l) => "// " + l.trim()).join("\n");

const lines = [
  "// Generated from web/protocol.json by web/protocol_header.js: change that file, not this one.",
  "//",
  comment(protocol.about[""]),
  "#pragma once",
  "",
  "#include <cstdint>",
  "",
];
for (const [group, names] of Object.entries(protocol)) {
  if (group === "about") continue;
  const values = Object.values(names);
  if (values.every((v) => typeof v === "string")) {
    const odd = Object.entries(names).find(([k, v]) => k !== v);
    if (odd) throw new Error(`protocol.json: ${group}.${odd[0]} must be "${odd[0]}"`);
    continue;
  }
  const sorted = [...values].sort((a, b) => a - b);
  if (!sorted.every((v, i) => v === i))
    throw new Error(`protocol.json: the numbers of ${group} must run from 0 without a gap: ${values.join(", ")}`);
  if (!protocol.about[group]) throw new Error(`protocol.json: about.${group} says what ${group} is`);
  lines.push(comment(protocol.about[group]));
  lines.push(`namespace protokoll::${snake(group)} {`);
  lines.push("enum fajta : std::uint32_t {");
  for (const [name, value] of Object.entries(names)) lines.push(`  ${snake(name)} = ${value},`);
  lines.push("};");
  lines.push(`}  // namespace protokoll::${snake(group)}`);
  lines.push("");
}

fs.writeFileSync(out + ".tmp", lines.join("\n"));
fs.renameSync(out + ".tmp", out);
