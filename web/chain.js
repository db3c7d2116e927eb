// The run's chain as the page reads it from the record (record.js): the
// steps in the chain's order, a step's texts decoded once, its attributes as
// stored and as written.
import { written } from "./attribute.js";
import protocol from "./protocol.json" with { type: "json" };

// The steps' order: relations 1 to n, then the joins. `relations[j]` is the
// step of relation j + 1, `joins[k]` that of join k + 1.
export function chainOf(steps) {
  return {
    relations: steps.filter((s) => s.kind === protocol.stepKind.relation),
    joins: steps.filter((s) => s.kind === protocol.stepKind.join),
  };
}

// A step's texts, decoded once: its name, its attributes and its shown
// rows (the header first).
export function texts(step, decoder) {
  if (step.texts) return step.texts;
  const lines = decoder.decode(step.cells).split("\n");
  lines.pop();
  step.texts = {
    name: decoder.decode(step.name),
    rows: lines.map((l) => l.split("\t")),
    attributes: attributes(step, decoder),
  };
  return step.texts;
}

// A step's attributes, from its header line alone: each as stored, its
// name, its type and as written.
export function attributes(step, decoder) {
  if (!step.header) {
    const end = step.cells.indexOf(10);
    const line = decoder.decode(step.cells.subarray(0, end < 0 ? 0 : end));
    step.header = line === "" && step.cols === 0 ? [] : line.split("\t").map((stored, k) => {
      const n = Math.min(step.nameLengths[k], stored.length);
      const name = stored.slice(0, n);
      const type = stored.slice(n);
      return { stored, name, type, written: written(name, type) };
    });
  }
  return step.header;
}

// A join's common attributes as written, each once (the headers not in
// ascending order of name keep a common attribute twice).
export function commonWritten(step, decoder) {
  return [...new Set(attributes(step, decoder).filter((a, k) => step.common[k]).map((a) => a.written))];
}
