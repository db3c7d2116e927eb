#!/usr/bin/env python3
"""The Windows program on a real console: natjoin.exe under wine, started in a
pseudo-terminal with LANG=hu_HU.UTF-8, so that its console is a Hungarian
Windows console (ANSI code page 1250, OEM code page 852).

The test types at the prompts and at the wait, and reads the console as wine
draws it on the terminal: each character between cursor sequences, a blank
as "erase, move right". `screen()` turns that back into the text shown.

Run: NATJOIN=build-win/natjoin.exe NATJOIN_EMULATOR=wine python3 tests/windows_console_test.py
"""
import fcntl
import os
import re
import select
import struct
import subprocess
import termios
import unittest

from natjoin_futas import EMULATOR, HANG_SECONDS, NATJOIN, WINDOWS, NatjoinCase, read, wait_until

EMP_DEP = ("JOIN(emp,dep)\nemp(dept int, name char(10))\n10,Kovács\n20,Őrsi\n"
           "dep(dept int, title char(10))\n10,Észak\n20,Dél\n")


def screen(raw):
    """The text that the terminal shows of what wine drew: cursor moves to
    the right as blanks, other control sequences dropped, line ends as LF."""
    text = raw.decode("utf-8", "replace")
    text = re.sub(r"\x1b\[(\d*)C", lambda m: " " * int(m.group(1) or 1), text)
    text = re.sub(r"\x1b\[[0-9;?]*[A-Za-z]", "", text)
    return re.sub(r"\r+\n", "\n", text)


def hungarian_locale():
    return subprocess.run(["locale", "-a"], stdout=subprocess.PIPE,
                          text=True).stdout.lower().count("hu_hu.utf8") > 0


@unittest.skipUnless(WINDOWS and EMULATOR, "the Windows program under wine")
@unittest.skipUnless(hungarian_locale(), "no hu_HU.UTF-8 locale (tests/deps.sh makes it)")
class Console(NatjoinCase):

    def setUp(self):
        super().setUp()
        self.proc = None
        self.addCleanup(self.stop)

    def start(self, *args):
        # A case that failed may have left its run going: it ends before the
        # next one starts.
        self.stop()
        master, slave = os.openpty()
        self.addCleanup(os.close, master)
        # Wide enough that no line wraps.
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 100, 250, 0, 0))
        env = dict(os.environ, LANG="hu_HU.UTF-8", LC_ALL="hu_HU.UTF-8")
        self.proc = subprocess.Popen(EMULATOR + [NATJOIN, *args], cwd=self.dir, env=env,
                                     stdin=slave, stdout=slave, stderr=slave,
                                     start_new_session=True)
        os.close(slave)
        self.master = master
        self.raw = b""

    def stop(self):
        """Ends the run if it is still going."""
        if self.proc is not None and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait(HANG_SECONDS)

    def shown(self):
        return screen(self.raw)

    def until(self, pattern):
        """Reads what the console shows until `pattern` (a regular
        expression) matches it; returns the match."""
        while not (m := re.search(pattern, self.shown(), re.S)):
            ready, _, _ = select.select([self.master], [], [], HANG_SECONDS)
            self.assertTrue(ready, "never shown: %r; the console showed %r"
                            % (pattern, self.shown()[-800:]))
            try:
                chunk = os.read(self.master, 65536)
            except OSError:  # the program ended and the terminal closed
                chunk = b""
            self.assertTrue(chunk, "ended before %r; the console showed %r"
                            % (pattern, self.shown()[-800:]))
            self.raw += chunk
        return m

    def type(self, text):
        """Types `text` once wine's console reads the terminal key by key
        (a line typed before would reach it through the terminal's own line
        editing, its Enter a line feed)."""
        wait_until(lambda: not termios.tcgetattr(self.master)[3] & termios.ICANON,
                   "reading keys", self.proc)
        os.write(self.master, text.encode("utf-8"))

    def wait_for_a_key(self, after):
        """The wait after the line `after`: its prompt shown, one key ends
        it; returns the exit status."""
        self.until(re.escape(after) + r".*\n\s*\S")
        self.assertIsNone(self.proc.poll(), "the program did not wait for a key")
        self.type("x")
        return self.proc.wait(HANG_SECONDS)

    def test_names_typed_at_the_prompts_and_the_wait(self):
        # A name with ő typed; the output name quoted, with a blank and ű, as
        # a console types a file dragged onto it.
        self.put("bemenet_ő.txt", EMP_DEP.encode())
        self.start()
        self.until("Adja meg az inputfajl nevet!")
        self.type("bemenet_ő.txt\r")
        self.until("Adja meg az outputfajl nevet!")
        self.type('"ki ű.txt"\r')
        closing = "Program vege, az eredmeny a(z) ki ű.txt fajlban keletkezett."
        self.until(re.escape(closing))
        self.assertEqual(self.wait_for_a_key(closing), 0)
        self.assertIn("10 Kovács     Észak", self.shown())
        self.assertTrue(read(self.path("ki ű.txt")).endswith(
            "result(dept int, name char(10), title char(10))\r\n"
            "10,Kovács,Észak\r\n20,Őrsi,Dél\r\n".encode()))

    def test_the_letters_of_a_utf8_and_of_an_ansi_input(self):
        for encoding in ("utf-8", "cp1250"):
            with self.case(encoding):
                self.put("in.txt", EMP_DEP.encode(encoding))
                self.start("in.txt", "out.txt")
                closing = "Program vege, az eredmeny a(z) out.txt fajlban keletkezett."
                self.until(re.escape(closing))
                self.assertEqual(self.wait_for_a_key(closing), 0)
                for letters in ("10 Kovács", "20 Őrsi", "10 Észak", "20 Őrsi     Dél"):
                    self.assertIn(letters, self.shown())

    def test_a_refusal_then_the_wait(self):
        self.start("nincs_ű.txt", "out.txt")
        # The whole line, up to its end: the last letter may take two bytes.
        refusal = self.until(r"(natjoin: nincs_ű\.txt: az inputfajl nem nyithato meg: [^\n]+)\n")
        # The system's own text, in the user's letters too.
        self.assertNotIn("\ufffd", refusal.group(1))
        self.assertEqual(self.wait_for_a_key(refusal.group(1)), 1)
        self.assert_folder_holds([])


if __name__ == "__main__":
    if not os.access(NATJOIN, os.X_OK):
        raise SystemExit("windows_console_test.py: set NATJOIN to the Windows program (%s)"
                         % NATJOIN)
    unittest.main()
