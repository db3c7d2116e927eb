// The runner's client: starts the runner (runner.js) in a Web Worker as soon
// as the page opens, warms it up so that the first run is as fast as a later
// one, hands it runs, stops it when a new run comes before the old one ends,
// and where no worker can start runs the runner on the page itself.
"use strict";
const natjoinRunnerClient = (() => {
  let wasmBytes = null; // a promise of the core's bytes
  let source = ""; // the runner's script: emscripten's module script and runner.js
  let worker = null; // a promise of a started worker, or null
  let pageRunner = null; // a promise of the runner on the page, once a worker has failed
  let waiting = null; // the run the worker works on: {id, resolve, reject}
  const asked = new Map(); // other questions to the worker, by id: {resolve, reject}
  let nextId = 0;

  // Warming up: runs with the result thrown away, so that the browser has
  // compiled the core's hot code well (it compiles a function fast first,
  // and well once it has run a while) before the first real run; and the
  // core's memory made ready for a run at the format's capacities.
  let warmup = null; // {inputs, runs, later: after the first run}

  // Inputs that do what runs do most: two relations of 9,000 rows and five
  // columns on an integer key in no order, some rows without a partner and
  // some near misses; and two of 2,000 rows and 14 columns on a key of three
  // attributes.
  function warmupInputs() {
    const rows = (n, f) => Array.from({ length: n }, (_, i) => f(i)).join("\n") + "\n";
    const narrow = (shift) => rows(9000, (i) => {
      const key = ((i * 7919) % 9000) + shift;
      return (key % 50 === shift % 7 ? "0" : "") + key + ",w" + (i % 97) + "," + (i * 31 % 10007) + ",v" +
        (i % 89) + "," + (i * 17 % 9973);
    });
    const wide = (shift, c) => rows(2000, (i) => [i % 40, (i + shift) % 50, "k" + (i % 7),
                                                  ...Array.from({ length: 11 }, (_, k) => c + ((i * (k + 3)) % 1000))].join(","));
    const attrs = (c) => "k1 int, k2 int, k3 char(2), " + Array.from({ length: 11 }, (_, k) => c + k + " char(4)").join(", ");
    const encode = (t) => new TextEncoder().encode(t);
    return [
      encode("JOIN(a,b)\na(k int, s char(4), x int, t char(4), u int)\n" + narrow(0) +
             "b(k int, s2 char(4), y int, t2 char(4), u2 int)\n" + narrow(2700)),
      encode("JOIN(a,b)\na(" + attrs("x") + ")\n" + wide(0, "x") + "b(" + attrs("y") + ")\n" + wide(3, "y")),
    ];
  }

  async function startWorker() {
    const wasm = await wasmBytes;
    return new Promise((resolve, reject) => {
      let w;
      try {
        const url = URL.createObjectURL(new Blob([source], { type: "text/javascript" }));
        w = new Worker(url);
        URL.revokeObjectURL(url);
      } catch (e) {
        reject(e);
        return;
      }
      let ready = false;
      w.onmessage = (event) => {
        const m = event.data;
        if (m.type === "ready") {
          ready = true;
          // The warm-up runs go first.
          if (warmup && !warmup.later) warm(w);
          resolve(w);
        } else if (!ready) {
          reject(new Error(m.message));
        } else if ((m.type === "wholes" || m.type === "exported") && asked.has(m.id)) {
          asked.get(m.id).resolve(m.type === "wholes" ? m.wholes : m.record);
          asked.delete(m.id);
        } else if (m.type === "failed" && asked.has(m.id)) {
          asked.get(m.id).reject(new Error(m.message));
          asked.delete(m.id);
        } else if (waiting && m.id === waiting.id) {
          const done = waiting;
          waiting = null;
          if (m.type === "result") done.resolve(natjoinResult(m.result));
          else done.reject(new Error(m.message));
        }
      };
      w.onerror = (event) => {
        event.preventDefault();
        const e = new Error(event.message || "the worker stopped");
        if (!ready) reject(e);
        else if (waiting) {
          const done = waiting;
          waiting = null;
          done.reject(e);
        }
      };
      w.postMessage({ type: "init", wasm });
    });
  }

  // The worker, started when it is not yet; null where none can start (or
  // once the runner runs on the page).
  async function startedWorker() {
    if (pageRunner) return null;
    if (!worker) worker = startWorker();
    try {
      return await worker;
    } catch (e) {
      worker = null;
      return null;
    }
  }

  function warm(w) {
    w.postMessage({ type: "warm", inputs: warmup.inputs, runs: warmup.runs, memory: 96 << 20 });
    warmup = null;
  }

  function onPage() {
    if (!pageRunner) {
      if (typeof natjoinRunner !== "function") {
        const script = document.createElement("script");
        script.textContent = source;
        document.head.append(script);
      }
      pageRunner = wasmBytes.then((wasm) => natjoinRunner(wasm));
    }
    return pageRunner;
  }

  return {
    // Starts the worker at once, so that the first run need not wait for it:
    // `wasm` is a promise of the core's bytes. With `runAtOnce` (the page
    // opens with an input to run) the warm-up waits until that run is done.
    init(wasm, runnerSource, runAtOnce) {
      wasmBytes = wasm;
      source = runnerSource;
      warmup = { inputs: warmupInputs(), runs: 5, later: runAtOnce };
      worker = startWorker();
      worker.catch(() => {});
    },

    // Runs `bytes` as the input file `name`, writing `outName`: a promise of
    // the result (runner.js). `where` is told where it runs ("worker" or
    // "page") as it starts; a run on the page blocks it, so there the run
    // waits for the promise `where` returns.
    async run(bytes, name, outName, where) {
      const w = await startedWorker();
      if (w) {
        const id = ++nextId;
        where("worker");
        return new Promise((resolve, reject) => {
          waiting = { id, resolve, reject };
          w.postMessage({ type: "run", id, bytes, inName: name, outName });
          // A warm-up left for later goes after this run.
          if (warmup) warm(w);
        });
      }
      await where("page");
      const runner = await onPage();
      return natjoinResult(runner.run(bytes, name, outName));
    },

    // Each of `values` as natjoin's integer check reads it: a promise of
    // their canonical whole numbers ("" for a value that is none).
    async wholes(values) {
      const w = await startedWorker();
      if (w) {
        const id = ++nextId;
        return new Promise((resolve, reject) => {
          asked.set(id, { resolve, reject });
          w.postMessage({ type: "wholes", id, values });
        });
      }
      return (await onPage()).wholes(values);
    },

    // The input's SQL script (`sql`) or CSV as natjoin --sql or --csv writes
    // it: a promise of its record (record.js): `status`, `text`, `refusal`,
    // `line` and `differences`.
    async exported(bytes, name, sql) {
      const w = await startedWorker();
      if (w) {
        const id = ++nextId;
        return natjoinRecord(await new Promise((resolve, reject) => {
          asked.set(id, { resolve, reject });
          w.postMessage({ type: "export", id, bytes, inName: name, sql });
        }));
      }
      return natjoinRecord((await onPage()).exported(bytes, name, sql));
    },

    // Stops the worker and its run; the next run starts a new one.
    stop() {
      if (worker) worker.then((w) => w.terminate(), () => {});
      worker = null;
      if (waiting) {
        waiting.reject(new Error("stopped"));
        waiting = null;
      }
      for (const a of asked.values()) a.reject(new Error("stopped"));
      asked.clear();
    },

    // After a failure: a new worker or page runner for the next run.
    reset() {
      this.stop();
      pageRunner = null;
    },
  };
})();
