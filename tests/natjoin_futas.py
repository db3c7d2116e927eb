"""What the end-to-end suites share: where the program is, how it runs, and
the console report and output file that its rules give, byte for byte.

The program's path comes from the environment variable NATJOIN. A Windows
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
import os
import pathlib
import platform
import re
import subprocess
import sys
import time

HERE = pathlib.Path(__file__).resolve().parent
NATJOIN = os.environ.get("NATJOIN", "")
if NATJOIN:
    NATJOIN = str(pathlib.Path(NATJOIN).resolve())
EMULATOR = [e for e in [os.environ.get("NATJOIN_EMULATOR", "")] if e]
WINDOWS = NATJOIN.endswith(".exe")

PROMPT_IN = b"Adja meg az inputfajl nevet!\n"
PROMPT_OUT = b"Adja meg az outputfajl nevet!\n"
BANNER = b"-" * 17 + b"JOIN EREDMENYTABLA" + b"-" * 18
JOIN_TITLE = b"PILLANATNYI RESULT-TABLA :"


# A run that hangs is ended after this many seconds; a run under wine gets
# more, since wine may still be starting.
HANG_SECONDS = 300 if EMULATOR else 60

# A line that wine itself writes to standard error ("0024:err:module:...").
WINE_LINE = re.compile(rb"^[0-9a-f]{4}:(?:err|warn|fixme|trace):[^\n]*\n", re.M)


def run(args, program=None, **kw):
    """subprocess.run of the program (or of `program`) with `args`, with
    standard output and error captured. Under the emulator, wine's own lines
    are taken off standard error and shown in the log; and a run that ended
    with status 1 and wrote nothing at all did not get as far as the program
    (which names every refusal on standard error): that is a wine start
    failure, reported in the log, and the run is made once more."""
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
        if (proc.returncode == 1 and not proc.stdout and not proc.stderr
                and kw["stdout"] == subprocess.PIPE and attempt == 1):
            log("wine start failure: %s ended with status 1 before writing anything; "
                "running it once more" % cmd)
            continue
        return proc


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


def console(names, relations, joins, out_name="out.txt", prefix=b""):
    """The whole console report of a full run: the echo, each relation, each
    join, the final block (the last join's table, or the only relation's) and
    the closing line."""
    text = b(prefix) + echo(names)
    for j, rel in enumerate(relations, 1):
        text += matrix(j, rel)
    for res in joins:
        text += join_block(res)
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


if __name__ == "__main__":
    # python3 natjoin_futas.py PROGRAM [ARGS...]: runs a test program as the
    # suites run natjoin (under the emulator, a wine start failure made once
    # more), and passes on its output and status.
    done = run(sys.argv[2:], program=sys.argv[1], stdin=subprocess.DEVNULL)
    sys.stdout.buffer.write(done.stdout)
    sys.stderr.buffer.write(done.stderr)
    sys.exit(done.returncode)
