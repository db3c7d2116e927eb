#!/usr/bin/env python3
"""Checks the packages as their platforms' users get them.

    python3 tests/packages_check.py deb build-deb/natjoin_1.0.0-1_amd64.deb --page build-web/natjoin.html
    python3 tests/packages_check.py zip build-win/natjoin-1.0.0-Windows-x86_64.zip --page build-web/natjoin.html

The .deb: lintian reports no error and no warning but the placeholder
maintainer address (bogus-mail-host, in the control file and in the
changelog), and it holds the program, dynamically linked, with its manual
page, copyright file, changelog and example, and the web page as
/usr/share/natjoin/natjoin.html. The .zip: natjoin.exe, stripped, with its
version resource and manifest, the licence, the runtime libraries' notices,
the README (a Windows user's, in both languages: the page first, the
console program, the example, the manual, the licence, and nothing of
building natjoin) and the manual as text with CR LF
line ends, the example, and the web page, natjoin.html.

The page in each package must be the tested page (--page) byte for byte,
and, taken out of the package, run the shipped example in headless Chromium
to the console program's report (web/test/packaged_page.js, with NATJOIN the
console program, default build/natjoin).
"""
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import zipfile

ROOT = pathlib.Path(__file__).resolve().parent.parent

# The one fact that lintian may report: the project has no public address yet.
ALLOWED_TAGS = {"bogus-mail-host", "bogus-mail-host-in-debian-changelog"}


def fail(text):
    sys.exit("packages_check.py: " + text)


def check_page(package, page, example, tested):
    """The page taken out of `package` is the tested page, and runs the
    example taken out of it to the console program's report."""
    if not tested.exists():
        fail("the tested page %s is missing: the web stage builds and tests it" % tested)
    if page != tested.read_bytes():
        fail("the page in %s is not the tested page %s, byte for byte" % (package, tested))
    with tempfile.TemporaryDirectory() as d:
        page_file = pathlib.Path(d) / "natjoin.html"
        example_file = pathlib.Path(d) / "emp_dep.txt"
        page_file.write_bytes(page)
        example_file.write_bytes(example)
        proc = subprocess.run(["node", str(ROOT / "web" / "test" / "packaged_page.js"),
                               str(page_file), str(example_file)],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if proc.returncode != 0:
            fail("the page of %s in Chromium: %s" % (package, proc.stdout))


def check_deb(path, tested):
    out = subprocess.run(["lintian", "--tag-display-limit", "0", path], stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, text=True).stdout
    for line in out.splitlines():
        parts = line.split()
        if len(parts) >= 3 and parts[0] in ("E:", "W:") and parts[2] not in ALLOWED_TAGS:
            fail("lintian: " + line)
    names = subprocess.run(["dpkg-deb", "-c", path], stdout=subprocess.PIPE, text=True,
                           check=True).stdout
    for wanted in ("./usr/bin/natjoin", "./usr/share/man/man1/natjoin.1.gz",
                   "./usr/share/doc/natjoin/copyright", "./usr/share/doc/natjoin/changelog.Debian.gz",
                   "./usr/share/doc/natjoin/examples/emp_dep.txt",
                   "./usr/share/natjoin/natjoin.html"):
        if not any(line.endswith(" " + wanted) for line in names.splitlines()):
            fail(path + " lacks " + wanted)
    depends = subprocess.run(["dpkg-deb", "-f", path, "Depends"], stdout=subprocess.PIPE,
                             text=True, check=True).stdout
    if "libc6" not in depends:
        fail("the package's Depends is not computed from the libraries: " + depends)
    with tempfile.TemporaryDirectory() as root:
        subprocess.run(["dpkg-deb", "-x", path, root], check=True)
        version = subprocess.run([root + "/usr/bin/natjoin", "--version"], stdout=subprocess.PIPE,
                                 text=True, check=True).stdout
        if not version.startswith("natjoin "):
            fail("the packaged program says " + version)
        usage = subprocess.run([root + "/usr/bin/natjoin", "--help"], stdout=subprocess.PIPE,
                               check=True).stdout
        if b"/usr/share/natjoin/natjoin.html" not in usage:
            fail("--help does not name the page's place")
        # The README shows no picture that it does not carry.
        docs = pathlib.Path(root + "/usr/share/doc/natjoin")
        for picture in re.findall(r"!\[[^\]]*\]\(([^)\s]+)\)", (docs / "README.md").read_text("utf-8")):
            if not (docs / picture).is_file():
                fail("the installed README shows %s, which the package lacks" % picture)
        check_page(path, pathlib.Path(root + "/usr/share/natjoin/natjoin.html").read_bytes(),
                   pathlib.Path(root + "/usr/share/doc/natjoin/examples/emp_dep.txt").read_bytes(),
                   tested)


def check_zip(path, tested):
    z = zipfile.ZipFile(path)
    files = {n.split("/")[-1]: n for n in z.namelist()}
    wanted = {"natjoin.exe", "LICENSE.txt", "NOTICES.txt", "README.txt", "natjoin.txt",
              "emp_dep.txt", "natjoin.html"}
    if set(files) != wanted:
        fail("%s holds %s, not %s" % (path, sorted(files), sorted(wanted)))
    for name in ("LICENSE.txt", "NOTICES.txt", "README.txt", "natjoin.txt"):
        text = z.read(files[name])
        if text.count(b"\n") == 0 or text.count(b"\n") != text.count(b"\r\n"):
            fail(name + " does not end its lines with CR LF")
    if os.path.dirname(files["natjoin.html"]) != os.path.dirname(files["natjoin.exe"]):
        fail("natjoin.html does not stand beside natjoin.exe")
    # The readme of a Windows user: in both languages, the page first, then
    # the words a user needs (the console program, the example, the manual,
    # the licence), and nothing of building natjoin.
    readme = z.read(files["README.txt"])
    for language, page_first in (("MAGYARUL", b"kattintson duplan a natjoin.html"),
                                 ("IN ENGLISH", b"double-click natjoin.html")):
        part = readme.split(language.encode(), 1)
        if len(part) != 2:
            fail("README.txt has no part " + language)
        first = part[1].split(b"\r\n2. ", 1)[0].lower()
        if page_first not in first:
            fail("README.txt's %s part does not open with the page: %r" % (language, first[:300]))
    for needed in (b"natjoin.exe", b"emp_dep.txt", b"natjoin.txt", b"LICENSE.txt", b"--check", b"--lang en"):
        if readme.count(needed) < 2:
            fail("README.txt does not name %r in both languages" % needed)
    for building in (b"cmake", b"build", b"tests/", b"apt-get", b"git ", b"examples/", b".md"):
        if building in readme.lower():
            fail("README.txt speaks of building natjoin: %r" % building)
    if b"libstdc++" not in z.read(files["NOTICES.txt"]) or b"winpthread" not in z.read(
            files["NOTICES.txt"]):
        fail("NOTICES.txt lacks the runtime libraries")
    exe = z.read(files["natjoin.exe"])
    if b".debug_" in exe:
        fail("natjoin.exe keeps its debugging sections")
    for needed in (b"asInvoker", b"longPathAware", "ProductName".encode("utf-16-le"),
                   "natjoin authors".encode("utf-16-le")):
        if needed not in exe:
            fail("natjoin.exe lacks %r (its manifest or version resource)" % needed)
    check_page(path, z.read(files["natjoin.html"]), z.read(files["emp_dep.txt"]), tested)


if __name__ == "__main__":
    if len(sys.argv) != 5 or sys.argv[1] not in ("deb", "zip") or sys.argv[3] != "--page":
        fail("usage: packages_check.py deb|zip PACKAGE --page TESTED_PAGE")
    (check_deb if sys.argv[1] == "deb" else check_zip)(sys.argv[2], pathlib.Path(sys.argv[4]))
    print("packages_check.py: %s is as its users expect" % sys.argv[2])
