"""The harness of the end-to-end suites: where the program is, how a test runs
it in a folder of its own and waits for what it does, and the console report
and output file that its rules give, byte for byte.

The program's path comes from the environment variable NATJOIN (by default
build/natjoin). A Windows
program (NATJOIN ending in .exe) runs under the emulator named by
NATJOIN_EMULATOR (wine): it reads its input as text and writes its console
report and output file as text, so a CR LF pair of the input is one line end
and every line it writes ends with CR LF.

Texts may be given as str (each character one byte, Latin-1) or bytes; the
expected outputs are bytes.

A test waits for the event it needs (the program asleep on a full pipe,
blocked reading the terminal), never for a length of time; a time limit here
only ends a run that hangs.
"""
import contextlib
import io
import os
import pathlib
import platform
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

HERE = pathlib.Path(__file__).resolve().parent
DATA = HERE / "data"
NATJOIN = str(pathlib.Path(os.environ.get("NATJOIN", HERE.parent / "build" / "natjoin")).resolve())
EMULATOR = [e for e in [os.environ.get("NATJOIN_EMULATOR", "")] if e]
WINDOWS = NATJOIN.endswith(".exe")

PROMPT_IN = b"Adja meg az inputfajl nevet!\n"
PROMPT_OUT = b"Adja meg az outputfajl nevet!\n"
BANNER = b"-" * 17 + b"JOIN EREDMENYTABLA" + b"-" * 18
JOIN_TITLE = b"PILLANATNYI RESULT-TABLA :"


# A run that hangs is ended after this many seconds; a run under wine gets
# more, since wine may still be starting.
HANG_SECONDS = 300 if EMULATOR else 60

# A line that wine itself writes to standard error: "0024:err:module:...",
# or, before its first thread is up, without the thread's number
# ("err:virtual:virtual_alloc_first_teb ...").
WINE_LINE = re.compile(rb"^(?:[0-9a-f]{4}:)?(?:err|warn|fixme|trace):[^\n]*\n", re.M)


def wine_start_failed(status, wine_lines):
    """A run that wrote nothing of its own did not get as far as the program
    (which names every refusal on standard error) when it ended with status 1,
    or with any other failure after wine named an error of its own."""
    return status == 1 or (status != 0 and b"err:" in wine_lines)


def run(args, program=None, **kw):
    """subprocess.run of the program (or of `program`) with `args`, with
    standard output and error captured. Under the emulator, wine's own lines
    are taken off standard error and shown in the log; and a run that ended
    with a failure and wrote nothing at all did not get as far as the program
    (wine_start_failed): that is a wine start failure, reported in the log,
    and the run is made once more."""
    cmd = EMULATOR + [program or NATJOIN, *args]
    kw.setdefault("timeout", HANG_SECONDS)
    kw.setdefault("stdout", subprocess.PIPE)
    kw.setdefault("stderr", subprocess.PIPE)
    for attempt in (1, 2):
        proc = subprocess.run(cmd, **kw)
        if not EMULATOR:
            return proc
        wine_lines = b"".join(WINE_LINE.findall(proc.stderr or b""))
        if wine_lines:
            proc.stderr = WINE_LINE.sub(b"", proc.stderr)
            log("wine's own lines for %s:\n%s" % (cmd, wine_lines.decode("latin-1")))
        if (not proc.stdout and not proc.stderr and kw["stdout"] == subprocess.PIPE
                and attempt == 1 and wine_start_failed(proc.returncode, wine_lines)):
            log("wine start failure: %s ended with status %d before writing anything; "
                "running it once more" % (cmd, proc.returncode))
            continue
        return proc


def popen(args, program=None, **kw):
    """subprocess.Popen of the program (or of `program`) with `args` and
    standard output a pipe; the counterpart of run() for a process that the
    test talks to while it runs. Under the emulator it returns once the
    process has written to standard output or ended, and the rule of run()
    holds: a process that ended with a failure and wrote nothing at all did
    not get as far as the program, a wine start failure, reported in the log,
    and the process is started once more. Wine's own lines on a standard
    error pipe of such an ended process are shown in the log, and the rest
    stays in proc.stderr to be read."""
    cmd = EMULATOR + [program or NATJOIN, *args]
    kw["stdout"] = subprocess.PIPE
    for attempt in (1, 2):
        proc = subprocess.Popen(cmd, **kw)
        # peek() waits for the first bytes, or for the end of the pipe.
        if not EMULATOR or proc.stdout.peek(1) or proc.wait(HANG_SECONDS) == 0:
            return proc
        wine_lines = b""
        if proc.stderr is not None:
            err = proc.stderr.read()
            proc.stderr.close()
            wine_lines = b"".join(WINE_LINE.findall(err))
            if wine_lines:
                log("wine's own lines for %s:\n%s" % (cmd, wine_lines.decode("latin-1")))
            proc.stderr = io.BytesIO(WINE_LINE.sub(b"", err))
            if proc.stderr.getvalue():
                return proc
        if attempt == 2 or not wine_start_failed(proc.returncode, wine_lines):
            return proc
        log("wine start failure: %s ended with status %d before writing anything; "
            "starting it once more" % (cmd, proc.returncode))
        for pipe in (proc.stdin, proc.stdout, proc.stderr):
            if pipe is not None:
                pipe.close()


def log(text):
    """A line for the test log (standard error), outside what is compared;
    also kept in the file NATJOIN_LOG names, which the test command shows
    even when every test passes."""
    line = "natjoin_futas: " + text.rstrip("\n") + "\n"
    sys.stderr.write(line)
    sys.stderr.flush()
    if os.environ.get("NATJOIN_LOG"):
        with open(os.environ["NATJOIN_LOG"], "a", encoding="utf-8") as f:
            f.write(line)


# --- waiting for an event ------------------------------------------------------

def wait_until(condition, what, proc=None, seconds=HANG_SECONDS):
    """Polls `condition` until it holds. It fails at once when `proc` ends
    first, and after `seconds` only as a guard against a hang."""
    end = time.monotonic() + seconds
    while not condition():
        if proc is not None and proc.poll() is not None:
            raise AssertionError("the program ended (status %s) before %s"
                                 % (proc.returncode, what))
        if time.monotonic() > end:
            raise AssertionError("still not %s after %d s" % (what, seconds))
        time.sleep(0.001)


def threads(pid):
    """(state, wchan) of every thread of process `pid`: "S" is asleep, and
    wchan names the kernel function it sleeps in."""
    found = []
    try:
        for tid in os.listdir("/proc/%d/task" % pid):
            with open("/proc/%d/task/%s/stat" % (pid, tid)) as f:
                state = f.read().rsplit(")", 1)[1].split()[0]
            with open("/proc/%d/task/%s/wchan" % (pid, tid)) as f:
                found.append((state, f.read().strip()))
    except OSError:
        return []
    return found


def threads_asleep(pid):
    """Every thread of process `pid` sleeps, waiting for something."""
    found = threads(pid)
    return bool(found) and all(state == "S" for state, _ in found)


def wait_until_stalled(proc):
    """Waits until the program can go no further before its output is read:
    every thread sleeps, one of them in a write to a full pipe."""
    def stalled():
        found = threads(proc.pid)
        return (bool(found) and all(state == "S" for state, _ in found)
                and any(wchan.endswith("pipe_write") for _, wchan in found))
    wait_until(stalled, "stalled on a full pipe", proc)


# The number of the read system call, as /proc/PID/syscall shows it.
READ_SYSCALL = {"x86_64": 0, "aarch64": 63}.get(platform.machine())


def reading(pid, fd):
    """Process `pid` (one thread) is blocked reading file descriptor `fd`."""
    try:
        with open("/proc/%d/syscall" % pid) as f:
            call = f.read().split()
    except OSError:
        return False
    if READ_SYSCALL is None:  # the call is not known here: asleep will do
        return threads_asleep(pid)
    return len(call) > 1 and call[0] == str(READ_SYSCALL) and int(call[1], 16) == fd


def wait_until_reading(proc, fd=0):
    """Waits until the program is blocked reading `fd` (standard input)."""
    wait_until(lambda: reading(proc.pid, fd) and threads_asleep(proc.pid),
               "waiting for input", proc)


def b(text):
    """A text as bytes, each str character one byte."""
    return text if isinstance(text, bytes) else text.encode("latin-1")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def fixture(suite, name):
    """A fixture file of tests/data/SUITE."""
    return read(DATA / suite / name)


def read_as_text(data):
    """The bytes that the program loads from an input file."""
    return data.replace(b"\r\n", b"\n") if WINDOWS else data


def as_written(data):
    """The bytes that the program writes as text for `data`, LF line ends
    and all: on Windows each line end becomes CR LF."""
    return data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n") if WINDOWS else data


def written_as_text(test, data):
    """What the program wrote as text (the console, the output file, a
    message), with its line ends checked and turned back into LF."""
    if not WINDOWS:
        return data
    test.assertEqual(data.count(b"\n"), data.count(b"\r\n"), data[:300])
    return data.replace(b"\r\n", b"\n")


# --- the console report ------------------------------------------------------

def table_text(rows):
    """A table as the console prints it: each cell, one blank after the first
    column and five after every other, then the line end."""
    text = b""
    for row in rows:
        for k, cell in enumerate(row):
            text += b(cell) + (b" " if k == 0 else b"     ")
        text += b"\n"
    return text


def echo(names):
    return b"J O I N : \n" + b"".join(b(n) + b", " for n in names) + b"\n\n\n"


def matrix(j, rows):
    return b"%d. MATRIX : \n" % j + table_text(rows) + b"\n\n"


def join_block(rows):
    return JOIN_TITLE + b"\n" + table_text(rows) + b"\n\n"


def final_block(rows):
    return BANNER + b"\n" + table_text(rows) + b"\n"


def closing(out_name="out.txt"):
    return b"Program vege, az eredmeny a(z) " + b(out_name) + b" fajlban keletkezett.\n\n"


def console(names, relations, joins, out_name="out.txt", prefix=b"", refused=False):
    """The console report: the echo, each relation, each join, and then, for
    a full run, the final block (the last join's table, or the only
    relation's) and the closing line. A run `refused` after them shows only
    what came before."""
    text = b(prefix) + echo(names)
    for j, rel in enumerate(relations, 1):
        text += matrix(j, rel)
    for res in joins:
        text += join_block(res)
    if refused:
        return text
    return text + final_block(joins[-1] if joins else relations[0]) + closing(out_name)


def before_banner(text):
    """What a run shows up to the final block."""
    return text[: text.index(BANNER)]


# --- the output file ---------------------------------------------------------

def result_block(written_names, rows):
    """The separator line, the header line with the re-spaced names, and one
    line of comma-separated values per row."""
    return (b"\nresult(" + b", ".join(b(n) for n in written_names) + b")\n"
            + b"".join(b",".join(b(v) for v in row) + b"\n" for row in rows))


def result_file(input_bytes, header_line, rows):
    """The output file: the input's text and one line end, then the result
    block under `header_line` ("result(...)")."""
    return (read_as_text(input_bytes) + b"\n\n" + b(header_line) + b"\n"
            + b"".join(b",".join(b(v) for v in row) + b"\n" for row in rows))


# --- a test case ----------------------------------------------------------------

def remove_tree(path):
    """Removes a temporary folder, write bits given back first."""
    for root, dirs, _ in os.walk(path):
        for d in dirs:
            p = os.path.join(root, d)
            if not os.path.islink(p):
                os.chmod(p, 0o755)
    os.chmod(path, 0o755)
    shutil.rmtree(path, ignore_errors=True)


class NatjoinCase(unittest.TestCase):
    """Every test runs the program in a fresh folder of its own, `self.dir`,
    so file names in messages and closing lines are short."""

    def setUp(self):
        self.dir = pathlib.Path(tempfile.mkdtemp(prefix="natjoin-"))
        self.addCleanup(remove_tree, self.dir)

    def path(self, *parts):
        return os.path.join(self.dir, *parts)

    def put(self, name, data):
        path = self.dir / name
        path.write_bytes(b(data))
        return path

    def run_natjoin(self, *args, stdin=None, **kw):
        """Runs the program with `args`; `stdin` None reads /dev/null, bytes
        a pipe. Standard output and error come back with LF line ends."""
        kw["input"] = stdin
        kw.setdefault("stdin", subprocess.DEVNULL if stdin is None else None)
        proc = run(args, cwd=self.dir, **kw)
        if proc.stdout is not None:
            proc.stdout = written_as_text(self, proc.stdout)
        proc.stderr = written_as_text(self, proc.stderr)
        return proc

    def run_on(self, text, out="out.txt", name="in.txt", **kw):
        """Writes `text` as the input file `name` and runs natjoin on it."""
        self.put(name, text)
        return self.run_natjoin(name, out, **kw)

    def output(self, name="out.txt"):
        """The output file, its line ends turned back into LF."""
        return written_as_text(self, read(self.path(name)))

    @contextlib.contextmanager
    def case(self, *args, **kw):
        """A subtest after which no output file is left for the next one."""
        with self.subTest(*args, **kw):
            try:
                yield
            finally:
                if os.path.lexists(self.path("out.txt")):
                    os.remove(self.path("out.txt"))

    def full_run(self, data, names, relations, joins, header_line, result_rows):
        """Runs INPUT OUTPUT on `data` and checks everything of a successful
        run: the console report, the output file, the input left as it was."""
        proc = self.run_on(data)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        self.assert_only_warnings(proc)
        self.assertEqual(proc.stdout, b(console(names, relations, joins)))
        self.assertEqual(self.output(), result_file(data, header_line, result_rows))
        self.assertEqual(read(self.path("in.txt")), b(data))
        return proc

    def start_natjoin(self, *args):
        """Starts the program with `args` in the test's folder, standard input
        /dev/null, standard output and error pipes (see popen()). Returns the
        running process; it is killed, if still running, when the test ends."""
        proc = popen(args, cwd=self.dir, stdin=subprocess.DEVNULL, stderr=subprocess.PIPE)

        def ended():
            if proc.poll() is None:
                proc.kill()
            proc.wait(HANG_SECONDS)
            proc.stdout.close()
            proc.stderr.close()
        self.addCleanup(ended)
        return proc

    def start_held_at_the_final_table(self):
        """Starts the program on a large input (in.txt into out.txt) and reads
        its report up to the final block, then no further: the final table
        waits on a console pipe that nobody reads, and the new output file
        stands begun beside the old one. Returns the running process."""
        rows = b"".join(b"%05d,abcdefghij,klmnopqrst\n" % i for i in range(1, 10000))
        self.put("in.txt", b"JOIN(a,b)\na(k int, x char(10), y char(10))\n" + rows
                 + b"b(k int)\n" + b"".join(b"%05d\n" % i for i in range(1, 10000)))
        proc = self.start_natjoin("in.txt", "out.txt")
        seen = b""
        while BANNER not in seen:
            chunk = proc.stdout.read1(1 << 16)
            self.assertTrue(chunk, "the run ended before its final block")
            seen += chunk
        return proc

    def assert_only_warnings(self, proc):
        """Nothing but warnings on standard error."""
        for line in proc.stderr.splitlines():
            self.assertRegex(line, rb"^natjoin: [^\n]*: figyelmeztetes: ")

    def assert_succeeded(self, proc, out="out.txt"):
        """Exit status 0, nothing but warnings on standard error, and the
        closing line."""
        self.assertEqual(proc.returncode, 0, proc.stderr)
        self.assert_only_warnings(proc)
        self.assertTrue(proc.stdout.endswith(closing(out)), proc.stdout[-200:])

    def assert_refused(self, proc, status, names=(), line=None, stdout=None):
        """A refusal: the status, a last line on standard error that starts
        with "natjoin: " and names each of `names` (the first of them, or
        in.txt, followed by ":LINE: " when `line` is given), only warnings
        before it, no closing line, and what standard output had shown
        (`stdout`: one text, or a tuple of acceptable texts)."""
        self.assertEqual(proc.returncode, status, proc.stderr)
        self.assertTrue(proc.stderr.endswith(b"\n"), proc.stderr)
        *warnings, last = proc.stderr.splitlines(keepends=True)
        for w in warnings:
            self.assertIn(b": figyelmeztetes: ", w)
        self.assertTrue(last.startswith(b"natjoin: "), proc.stderr)
        self.assertNotIn(b": figyelmeztetes: ", last)
        names = [names] if isinstance(names, (str, bytes)) else list(names)
        for n in names:
            self.assertIn(b(n), last)
        if line is not None:
            named = b(names[0]) if names else b"in.txt"
            self.assertTrue(last.startswith(b"natjoin: %s:%d: " % (named, line)), last)
        if stdout is not None:
            options = stdout if isinstance(stdout, tuple) else (stdout,)
            self.assertIn(proc.stdout, [b(s) for s in options])
        self.assertNotIn(b"Program vege", proc.stdout)

    def assert_folder_holds(self, names, folder=None):
        """The folder holds exactly these entries: no output file, no
        temporary file left behind."""
        self.assertEqual(sorted(os.listdir(folder or self.dir)), sorted(names))


if __name__ == "__main__":
    # python3 natjoin_futas.py PROGRAM [ARGS...]: runs a test program as the
    # suites run natjoin (under the emulator, a wine start failure made once
    # more), and passes on its output and status.
    done = run(sys.argv[2:], program=sys.argv[1], stdin=subprocess.DEVNULL)
    sys.stdout.buffer.write(done.stdout)
    sys.stderr.buffer.write(done.stderr)
    sys.exit(done.returncode)
