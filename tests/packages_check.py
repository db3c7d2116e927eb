#!/usr/bin/env python3
"""Checks the packages as their platforms' users get them.

    python3 tests/packages_check.py deb build-deb/natjoin_1.0.0-1_amd64.deb
    python3 tests/packages_check.py zip build-win/natjoin-1.0.0-Windows-x86_64.zip

The .deb: lintian reports no error and no warning but the placeholder
maintainer address (bogus-mail-host, in the control file and in the
changelog), and it holds the program, dynamically linked, with its manual
page, copyright file, changelog and example. The .zip: natjoin.exe, stripped,
with its version resource and manifest, the licence, the runtime libraries'
notices, the README and the manual as text with CR LF line ends, and the
example.
"""
import subprocess
import sys
import tempfile
import zipfile

# The one fact that lintian may report: the project has no public address yet.
ALLOWED_TAGS = {"bogus-mail-host", "bogus-mail-host-in-debian-changelog"}


def fail(text):
    sys.exit("packages_check.py: " + text)


def check_deb(path):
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
                   "./usr/share/doc/natjoin/examples/emp_dep.txt"):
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


def check_zip(path):
    z = zipfile.ZipFile(path)
    files = {n.split("/")[-1]: n for n in z.namelist()}
    wanted = {"natjoin.exe", "LICENSE.txt", "NOTICES.txt", "README.txt", "natjoin.txt",
              "emp_dep.txt"}
    if set(files) != wanted:
        fail("%s holds %s, not %s" % (path, sorted(files), sorted(wanted)))
    for name in ("LICENSE.txt", "NOTICES.txt", "README.txt", "natjoin.txt"):
        text = z.read(files[name])
        if text.count(b"\n") == 0 or text.count(b"\n") != text.count(b"\r\n"):
            fail(name + " does not end its lines with CR LF")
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


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("deb", "zip"):
        fail("usage: packages_check.py deb|zip PACKAGE")
    (check_deb if sys.argv[1] == "deb" else check_zip)(sys.argv[2])
    print("packages_check.py: %s is as its users expect" % sys.argv[2])
