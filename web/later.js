// Work the page does after it has shown a run: what is on the screen comes
// first, in the task that shows the run; the rest waits until it scrolls
// near the screen (`whenNear`) or runs in short slices between frames
// (`add`), so that the page paints the run at once and answers while it
// fills in the rest; what the runner is asked for it is awaited (`track`).
// A new run drops what the one before left undone.

const SLICE_MS = 8; // a slice's work, so that a frame is never held up for long
let queue = []; // tasks: each does a little and says whether more is left
let started = false; // a slice is planned
let fresh = true; // nothing done since the run was shown: wait a frame more
let settled = []; // called once the queue is empty and no answer is awaited
let awaited = 0; // answers awaited (`track`)
let generation = 0; // a new run's: the answers of the run before are not awaited
let observers = [];

// The next slice, as a task of its own after the frame being drawn; the
// first one after a run is shown waits for the frame after, so that the
// run's first frame is on the screen before any of the rest is made.
function plan() {
  if (started) return;
  started = true;
  const post = () => {
    const c = new MessageChannel();
    c.port1.onmessage = slice;
    c.port2.postMessage(0);
  };
  requestAnimationFrame(fresh ? () => requestAnimationFrame(post) : post);
  fresh = false;
}

function slice() {
  started = false;
  const end = performance.now() + SLICE_MS;
  while (queue.length > 0 && performance.now() < end) {
    if (!queue[0]()) queue.shift();
  }
  if (queue.length > 0) plan();
  else settle();
}

function settle() {
  if (queue.length === 0 && awaited === 0 && !started) for (const f of settled.splice(0)) f();
}

// Does `task` in slices: it is called until it returns false.
export function add(task) {
  queue.push(task);
  plan();
}

// Calls `f` once every task added is done and every answer tracked is in
// (at once when none is left).
export function whenSettled(f) {
  settled.push(f);
  settle();
}

// Waits for `promise`, an answer that what is shown now needs (the runner's
// to a question of the run's tables), before the page is settled.
export function track(promise) {
  const g = generation;
  ++awaited;
  const done = () => {
    if (g !== generation) return;
    --awaited;
    settle();
  };
  promise.then(done, done);
}

// Calls `f`, in the next slice, once `el` comes within `margin` pixels
// of what `root` (a scrolled box, or the window when null) shows.
export function whenNear(el, root, f, margin = 600) {
  const o = new IntersectionObserver((entries) => {
    if (!entries.some((e) => e.isIntersecting)) return;
    o.disconnect();
    queue.unshift(() => {
      f();
      return false;
    });
    plan();
  }, { root, rootMargin: margin + "px" });
  o.observe(el);
  observers.push(o);
}

// Drops the work left of the run shown before.
export function reset() {
  queue = [];
  fresh = true;
  settled = [];
  awaited = 0;
  ++generation;
  for (const o of observers) o.disconnect();
  observers = [];
}
