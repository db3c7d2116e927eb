// The runner: natjoin's core, compiled to WebAssembly, run on an input's
// bytes. The page makes a Web Worker of this script (after emscripten's
// module script, NatjoinModul, in the same text); where no worker can start,
// the page loads it as a script of its own and runs it there.
//
// A result holds the exit status, the run's time in milliseconds, the console
// report and the output file (bytes), the warnings and the refusal
// ({kind: "warning" | "refusal", line, text}) and the tables the report shows
// ({title, name, join, rows, cols, shownRows, common, cells, nameLengths};
// rows count the header row, `cells` is the bytes of the shown rows, cells
// parted by tabs and rows by line feeds; `nameLengths` the length of each
// attribute's name as written, before its type). A loaded relation has the
// input line of each data row (`lines`); a join result has its sources
// (`sources`: relation numbers), per shown data row its source rows and its
// left row (`origin`, F + 1 numbers a row, F = sources.length), the left
// columns of its common attribute pairs (`keyColumns`), the rows of each side
// without a partner (`unmatched`: [left, right], each {all, rows, width}:
// how many in all, and per listed row `width` numbers, the row and the
// loaded relations' rows it came from) and, when there are such rows, each
// side's values of the common attributes in every row (`keys`: [left,
// right], bytes as `cells`). The texts are bytes, as the run
// wrote them.
"use strict";

async function natjoinRunner(wasmBytes) {
  const mod = await NatjoinModul({ wasmBinary: wasmBytes });
  const encoder = new TextEncoder();

  function copyOut(ptr, len) {
    return mod.HEAPU8.slice(ptr, ptr + len);
  }

  function inMemory(bytes, nulTerminated) {
    const ptr = mod._malloc(bytes.length + 1);
    mod.HEAPU8.set(bytes, ptr);
    if (nulTerminated) mod.HEAPU8[ptr + bytes.length] = 0;
    return ptr;
  }

  function part(which) {
    return copyOut(mod._natjoin_resz(which), mod._natjoin_resz_hossz(which));
  }

  // Reads the records of natjoin_web.cc: numbers (4 bytes, little-endian)
  // and texts (a number, then that many bytes).
  function reader(bytes) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    let at = 0;
    return {
      number() {
        const n = view.getUint32(at, true);
        at += 4;
        return n;
      },
      text() {
        const n = this.number();
        at += n;
        return bytes.slice(at - n, at);
      },
      numbers(n) {
        const list = new Uint32Array(n);
        for (let i = 0; i < n; ++i, at += 4) list[i] = view.getUint32(at, true);
        return list;
      },
    };
  }

  function messages() {
    const r = reader(part(2));
    const list = [];
    for (let i = mod._natjoin_darabszam(2); i > 0; --i) {
      const kind = r.number() === 1 ? "refusal" : "warning";
      const line = r.number();
      list.push({ kind, line, text: r.text() });
    }
    return list;
  }

  function steps() {
    const r = reader(part(3));
    const list = [];
    for (let i = mod._natjoin_darabszam(3); i > 0; --i) {
      const step = { title: r.text(), name: r.text(), join: r.number() === 1 };
      step.rows = r.number();
      step.cols = r.number();
      step.shownRows = r.number();
      step.common = [];
      for (let k = 0; k < step.cols; ++k) step.common.push(r.number() === 1);
      step.cells = r.text();
      step.nameLengths = r.numbers(step.cols);
      if (!step.join) {
        step.lines = r.numbers(step.rows - 1);
      } else {
        const F = r.number();
        step.sources = r.numbers(F);
        step.origin = r.numbers((step.shownRows - 1) * (F + 1));
        step.keyColumns = r.numbers(r.number());
        // Each side's rows without a partner: how many in all, and the first
        // ones, each its row and the loaded relations' rows it came from: the
        // left side has all of the join's but the last, the right side that one.
        step.unmatched = [];
        for (let side = 0; side < 2; ++side) {
          const all = r.number();
          const listed = r.number();
          const width = 1 + (side === 0 ? F - 1 : 1);
          step.unmatched.push({ all, rows: r.numbers(listed * width), width });
        }
        step.keys = [r.text(), r.text()];
      }
      list.push(step);
    }
    return list;
  }

  return {
    run(bytes, inName, outName) {
      const input = inMemory(bytes, false);
      const inNamePtr = inMemory(encoder.encode(inName), true);
      const outNamePtr = inMemory(encoder.encode(outName), true);
      const started = performance.now();
      let status;
      try {
        status = mod._natjoin_futtat(input, bytes.length, inNamePtr, outNamePtr);
      } finally {
        mod._free(input);
        mod._free(inNamePtr);
        mod._free(outNamePtr);
      }
      const ms = performance.now() - started;
      return {
        status,
        ms,
        console: part(0),
        output: part(1),
        messages: messages(),
        steps: steps(),
      };
    },
  };
}

// The buffers of a result, handed over to the page rather than copied.
function natjoinTransfers(result) {
  const list = [result.console.buffer, result.output.buffer];
  for (const m of result.messages) list.push(m.text.buffer);
  for (const s of result.steps) {
    list.push(s.title.buffer, s.name.buffer, s.cells.buffer, s.nameLengths.buffer);
    if (s.join) list.push(s.sources.buffer, s.origin.buffer, s.keyColumns.buffer, s.keys[0].buffer,
                          s.keys[1].buffer, s.unmatched[0].rows.buffer, s.unmatched[1].rows.buffer);
    else list.push(s.lines.buffer);
  }
  return list;
}

if (typeof WorkerGlobalScope !== "undefined" && self instanceof WorkerGlobalScope) {
  let runner = null;
  self.onmessage = async (event) => {
    const m = event.data;
    try {
      if (m.type === "init") {
        runner = await natjoinRunner(m.wasm);
        self.postMessage({ type: "ready" });
      } else if (m.type === "run") {
        const result = runner.run(m.bytes, m.inName, m.outName);
        self.postMessage({ type: "result", id: m.id, result }, natjoinTransfers(result));
      }
    } catch (e) {
      self.postMessage({ type: "failed", id: m.id, message: String(e && e.message ? e.message : e) });
    }
  };
}
