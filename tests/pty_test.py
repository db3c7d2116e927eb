#!/usr/bin/env python3
"""natjoin on a real pseudo-terminal: the prompts, the wait for one key at the
end, and Ctrl-C during that wait leaving the terminal settings as they were.

The program (its path in the environment variable NATJOIN) runs as the leader
of a new session whose controlling terminal is the pseudo-terminal, with its
standard input, output and error on the terminal's slave side; the test types
on the master side. The terminal turns every line end written into a carriage
return and a line feed.
"""

import fcntl
import os
import select
import signal
import subprocess
import sys
import termios
import unittest

import natjoin_futas
from natjoin_futas import (HANG_SECONDS, NATJOIN, PROMPT_IN, PROMPT_OUT, read, wait_until,
                           wait_until_reading)

DATA = natjoin_futas.DATA / "reliability"
BASE_INPUT = read(DATA / "base_input.txt")
BASE_OUTPUT = read(DATA / "base_output.txt")
BASE_STDOUT = read(DATA / "base_stdout.txt")


def on_terminal(text):
    """What the terminal shows of `text`: every line end as CR LF."""
    return text.replace(b"\n", b"\r\n")


def closing(out_name):
    return on_terminal(natjoin_futas.closing(out_name))


SHOWN_IN = on_terminal(PROMPT_IN)
SHOWN_OUT = on_terminal(PROMPT_OUT)


def pty_available():
    try:
        master, slave = os.openpty()
    except OSError:
        return False
    os.close(master)
    os.close(slave)
    return True


@unittest.skipUnless(pty_available(), "no pseudo-terminal can be opened here")
class Terminal(natjoin_futas.NatjoinCase):

    def setUp(self):
        super().setUp()
        self.put("in.txt", BASE_INPUT)
        self.master, self.slave = os.openpty()
        self.addCleanup(os.close, self.master)
        self.addCleanup(os.close, self.slave)
        self.before = termios.tcgetattr(self.slave)
        self.seen = b""
        self.marks = 0
        self.proc = None
        self.addCleanup(self.stop)

    def start(self, args):
        # A case that failed may have left its run going, reading the
        # terminal: it ends before the next one starts.
        self.stop()
        slave = self.slave

        def controlling_terminal():
            os.setsid()
            fcntl.ioctl(slave, termios.TIOCSCTTY, 0)

        self.proc = subprocess.Popen([NATJOIN] + args, cwd=self.dir, stdin=slave,
                                     stdout=slave, stderr=slave,
                                     preexec_fn=controlling_terminal)

    def stop(self):
        """Ends the run if it is still going, and gives the terminal back its
        settings from before it."""
        if self.proc is None or self.proc.poll() is not None:
            return
        self.proc.kill()
        self.proc.wait(HANG_SECONDS)
        termios.tcsetattr(self.slave, termios.TCSANOW, self.before)

    def read_until(self, text):
        """Collects output until `text` has been shown; the output up to and
        including it is taken off `self.seen` and returned."""
        while text not in self.seen:
            ready, _, _ = select.select([self.master], [], [], HANG_SECONDS)
            self.assertTrue(ready, "%r never shown; the terminal showed %r"
                            % (text, self.seen[-500:]))
            chunk = os.read(self.master, 65536)
            self.assertTrue(chunk, "%r never shown; the terminal ended after %r"
                            % (text, self.seen[-500:]))
            self.seen += chunk
        cut = self.seen.index(text) + len(text)
        shown, self.seen = self.seen[:cut], self.seen[cut:]
        return shown

    def shown_so_far(self):
        """Everything the program has shown that the test has not yet taken.
        The test writes a mark to the terminal itself and reads up to it: what
        the program wrote before comes first."""
        self.marks += 1
        mark = b"<test mark %d>" % self.marks
        os.write(self.slave, mark)
        return self.read_until(mark)[:-len(mark)]

    def type(self, keys):
        os.write(self.master, keys)

    def run_to_the_wait(self, args, answers, out_name="out.txt"):
        """Runs natjoin, answers the prompts it should show, reads on to the
        closing line, and checks the wait that follows."""
        self.start(args)
        for prompt, answer in answers:
            shown = self.read_until(prompt)
            self.assertEqual(shown, prompt)
            # The program waits for the answer and shows nothing more before it.
            wait_until_reading(self.proc)
            self.assertEqual(self.shown_so_far(), b"")
            self.type(answer + b"\n")
            self.read_until(answer + b"\r\n")  # the terminal echoes the line typed
        shown = self.read_until(closing(out_name.encode()))
        self.assertEqual(shown, on_terminal(BASE_STDOUT) + closing(out_name.encode()))
        # The output file is complete before the wait.
        self.assertEqual(read(self.path(out_name)), BASE_OUTPUT)
        self.check_the_wait()

    def check_the_wait(self):
        """The wait: the terminal reads single keys, the program reads one,
        and its prompt for the key press is text on one line, with no line
        end after it."""
        wait_until(lambda: not termios.tcgetattr(self.slave)[3] & termios.ICANON,
                   "reading single keys", self.proc)
        wait_until_reading(self.proc)
        key_prompt = self.shown_so_far()
        self.assertNotEqual(key_prompt.strip(), b"")
        self.assertNotIn(b"\n", key_prompt)

    def assertTerminalRestored(self):
        after = termios.tcgetattr(self.slave)
        lflag = after[3]
        self.assertTrue(lflag & termios.ICANON, "ICANON left off")
        self.assertTrue(lflag & termios.ECHO, "ECHO left off")
        self.assertEqual(after, self.before)

    def test_prompts_wait_and_one_key(self):
        self.put("bemenet_ő.txt", BASE_INPUT)
        cases = [
            ("no argument: both prompts", [], [(SHOWN_IN, b"in.txt"), (SHOWN_OUT, b"out.txt")],
             "out.txt"),
            ("input named: the second prompt only", ["in.txt"], [(SHOWN_OUT, b"out.txt")],
             "out.txt"),
            # A quoted name, blanks and all, as a terminal types a file dragged
            # onto it.
            ("Hungarian letters, and a quoted name with a blank", [],
             [(SHOWN_IN, "bemenet_ő.txt".encode()), (SHOWN_OUT, '"ki ű.txt"'.encode())],
             "ki ű.txt"),
        ]
        for label, args, answers, out_name in cases:
            with self.case(label):
                self.seen = b""
                self.run_to_the_wait(args, answers, out_name)
                self.type(b"x")  # one key, no line end
                self.assertEqual(self.proc.wait(HANG_SECONDS), 0)
                # Then only the line end, and no prompt again.
                self.assertEqual(self.shown_so_far(), b"\r\n")
                self.assertTerminalRestored()

    def test_a_key_is_consumed_whole(self):
        # An arrow key sends three bytes, a UTF-8 letter two: none of them is
        # left for the shell's command line.
        for key in (b"\x1b[A", b"\x1bOP", "\u0151".encode()):
            with self.case(key=key):
                self.seen = b""
                self.run_to_the_wait(["in.txt", "out.txt"], [])
                self.type(key)
                self.assertEqual(self.proc.wait(HANG_SECONDS), 0)
                self.assertEqual(self.shown_so_far(), b"\r\n")
                self.assertTerminalRestored()
                # What is left to read on the terminal, read as raw bytes up
                # to a mark typed after the program has ended.
                raw = termios.tcgetattr(self.slave)
                raw[3] &= ~(termios.ICANON | termios.ECHO)
                raw[6][termios.VMIN] = 1
                raw[6][termios.VTIME] = 0
                termios.tcsetattr(self.slave, termios.TCSANOW, raw)
                self.type(b"#")
                left = b""
                while not left.endswith(b"#"):
                    ready, _, _ = select.select([self.slave], [], [], HANG_SECONDS)
                    self.assertTrue(ready, "the mark typed never arrived: %r" % left)
                    left += os.read(self.slave, 100)
                self.assertEqual(left, b"#")
                termios.tcsetattr(self.slave, termios.TCSANOW, self.before)

    def test_a_refusal_then_the_wait(self):
        # A window opened for the run stays until its refusal has been read.
        self.start(["nincs.txt", "out.txt"])
        refusal = b"natjoin: nincs.txt: az inputfajl nem nyithato meg: "
        self.read_until(refusal)
        self.read_until(b"\r\n")
        self.check_the_wait()
        self.type(b"x")
        self.assertEqual(self.proc.wait(HANG_SECONDS), 1)
        self.assertEqual(self.shown_so_far(), b"\r\n")
        self.assertTerminalRestored()
        self.assert_folder_holds(["in.txt"])

    def test_no_wait_when_the_report_is_redirected(self):
        with open(self.path("report.txt"), "wb") as report:
            proc = subprocess.Popen([NATJOIN, "in.txt", "out.txt"], cwd=self.dir,
                                    stdin=self.slave, stdout=report, stderr=subprocess.PIPE)
            self.assertEqual(proc.wait(HANG_SECONDS), 0)
            proc.stderr.close()
        self.assertEqual(read(self.path("report.txt")),
                         BASE_STDOUT + b"Program vege, az eredmeny a(z) out.txt fajlban "
                         b"keletkezett.\n\n")
        self.assertEqual(termios.tcgetattr(self.slave), self.before)

    def test_ctrl_c_during_the_wait_restores_the_terminal(self):
        self.run_to_the_wait([], [(SHOWN_IN, b"in.txt"), (SHOWN_OUT, b"out.txt")])
        during = termios.tcgetattr(self.slave)
        self.assertFalse(during[3] & termios.ICANON, "the wait does not read single keys")
        self.type(b"\x03")
        self.assertEqual(self.proc.wait(HANG_SECONDS), -signal.SIGINT)
        self.assertTerminalRestored()
        self.assertEqual(read(self.path("out.txt")), BASE_OUTPUT)


if __name__ == "__main__":
    if not os.access(NATJOIN, os.X_OK):
        sys.exit("pty_test.py: set NATJOIN to the built program (%s)" % NATJOIN)
    unittest.main()
