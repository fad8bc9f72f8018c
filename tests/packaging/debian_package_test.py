#!/usr/bin/env python3
"""The Debian package end to end: cpack makes it from the build tree, and
then it is read as dpkg and lintian read it.

- its files (dpkg-deb -c): the program, the copyright file, the compressed
  changelog.Debian, the manual pages and the bash completion, all root:root with Debian's modes;
- its control fields (dpkg-deb -f): name, version, architecture, a
  maintainer, a description in English and Italian, and dependencies that
  are exactly the packages of the libraries the program links;
- lintian reports no error;
- unpacked into a scratch root (dpkg -x), the program runs and tells its
  version, and started in tmux from an empty directory it keeps ZOLMIRA.REL
  in that directory.

Usage: debian_package_test.py SOURCE_DIR BUILD_DIR VERSION.
Exit 0 passed, 1 failed, 77 skipped (a packaging tool or tmux missing)."""

import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e", "tmux"))
from tmux_session import SKIP, Checks, Failure, Pane, poll  # noqa: E402

TOOLS = ("cpack", "dpkg-deb", "dpkg-shlibdeps", "lintian", "readelf", "tmux")


def run(*command, cwd=None, env=None):
    return subprocess.run(command, cwd=cwd, env=env, capture_output=True, text=True, check=False)


def make_package(build_dir, out_dir):
    """The .deb cpack makes from the build tree, in out_dir; None on failure."""
    made = run("cpack", "-G", "DEB", "--config", os.path.join(build_dir, "CPackConfig.cmake"), "-B", out_dir)
    debs = [name for name in os.listdir(out_dir) if name.endswith(".deb")]
    if made.returncode != 0 or len(debs) != 1:
        print(made.stdout + made.stderr)
        return None
    return os.path.join(out_dir, debs[0])


def contents(deb):
    """{path: (mode text, owner)} of the package's members, "./" dropped."""
    members = {}
    for line in run("dpkg-deb", "-c", deb).stdout.splitlines():
        mode, owner, _size, _date, _time, path = line.split(None, 5)
        members[path.removeprefix("./").removesuffix("/")] = (mode, owner)
    return members


def linked_packages(binary):
    """The shared libraries `binary` names (its NEEDED entries) and the
    Debian packages that hold them, found through ldd and dpkg -S."""
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^]]+)\]", run("readelf", "-d", binary).stdout)
    resolved = dict(re.findall(r"^\s*(\S+) => (\S+)", run("ldd", binary).stdout, re.M))
    packages = set()
    for library in needed:
        path = resolved.get(library, library)
        owner = ""
        for candidate in (path, os.path.realpath(path)):
            owner = owner or run("dpkg", "-S", candidate).stdout
        packages.add(owner.split(":")[0].strip() if owner else "no package holds " + library)
    return needed, packages


def depends_names(depends):
    """Package names of a Depends field: "libc6 (>= 2.34), a | b" -> {libc6, a, b}."""
    return {alt.split("(")[0].strip() for item in depends.split(",") for alt in item.split("|") if alt.strip()}


def gzip_is_best_and_bare(path):
    """gzip -9n: no file name (FLG bit 3), no time stamp, XFL 2 (best)."""
    with open(path, "rb") as f:
        header = f.read(10)
    return header[:3] == b"\x1f\x8b\x08" and header[3] & 0x08 == 0 and header[4:8] == b"\0\0\0\0" and header[8] == 2


def check_files(checks, deb, root, source_dir):
    members = contents(deb)
    checks.equal("the program is /usr/bin/zolmira, rwxr-xr-x", members.get("usr/bin/zolmira", ("", ""))[0],
                 "-rwxr-xr-x")
    doc = "usr/share/doc/zolmira/"
    for name in ("copyright", "changelog.Debian.gz"):
        checks.equal(f"{doc}{name}, rw-r--r--", members.get(doc + name, ("", ""))[0], "-rw-r--r--")
    checks.that("every member belongs to root/root", all(owner == "root/root" for _, owner in members.values()),
                str(members))
    checks.that("directories are rwxr-xr-x",
                all(mode == "drwxr-xr-x" for mode, _ in members.values() if mode.startswith("d")), str(members))
    checks.that("nothing but /usr", all(path == "." or path.startswith("usr") for path in members), str(members))
    checks.that("the changelog is gzip -9n", gzip_is_best_and_bare(os.path.join(root, doc, "changelog.Debian.gz")))
    with gzip.open(os.path.join(root, doc, "changelog.Debian.gz"), "rt") as f:
        checks.that("the changelog names the package", f.readline().startswith("zolmira ("))
    for page, source_page in (("usr/share/man/man1/zolmira.1.gz", "man/en/zolmira.1"),
                              ("usr/share/man/it/man1/zolmira.1.gz", "man/zolmira.1")):
        checks.equal(f"{page}, rw-r--r--", members.get(page, ("", ""))[0], "-rw-r--r--")
        if checks.that(f"{page} is gzip -9n", gzip_is_best_and_bare(os.path.join(root, page))):
            with gzip.open(os.path.join(root, page), "rb") as f, open(os.path.join(source_dir, source_page),
                                                                       "rb") as source:
                checks.that(f"{page} is the tree's {source_page}", f.read() == source.read())
    completion = "usr/share/bash-completion/completions/zolmira"
    checks.equal(f"{completion}, rw-r--r--", members.get(completion, ("", ""))[0], "-rw-r--r--")


def check_fields(checks, deb, root, version):
    field = {name: run("dpkg-deb", "-f", deb, name).stdout.strip()
             for name in ("Package", "Version", "Architecture", "Maintainer", "Description", "Depends")}
    checks.equal("Package", field["Package"], "zolmira")
    checks.equal("Version", field["Version"], version + "-1")
    checks.equal("Architecture", field["Architecture"], run("dpkg", "--print-architecture").stdout.strip())
    checks.that("Maintainer is a name and an address", re.fullmatch(r"[^<>]+ <[^@<>\s]+@[^@<>\s]+>",
                                                                    field["Maintainer"]) is not None,
                field["Maintainer"])
    description = field["Description"]
    checks.that("Description: a synopsis, then English and Italian",
                "\n" in description and "fertilisers" in description and "concimi" in description, description)
    needed, packages = linked_packages(os.path.join(root, "usr/bin/zolmira"))
    checks.that("the program links shared libraries", len(needed) >= 3, str(needed))
    checks.equal("Depends names exactly the packages of the linked libraries", depends_names(field["Depends"]),
                 packages)


def check_lintian(checks, deb, scratch):
    # lintian leaves its caches (mldbm-*) in TMPDIR: there they go with the
    # test's own folder.
    report = run("lintian", "--no-tag-display-limit", deb, env={**os.environ, "TMPDIR": scratch})
    errors = [line for line in report.stdout.splitlines() if line.startswith("E:")]
    checks.that("lintian reports no error", report.returncode == 0 and not errors, report.stdout + report.stderr)
    for line in report.stdout.splitlines():
        print("  lintian: " + line)


def check_program_runs(checks, root, work, version):
    """The unpacked binary starts (its libraries resolve), tells its version
    and, without a terminal, says why and ends with 1; in tmux from an empty
    directory it creates ZOLMIRA.REL there and ends with 0 on Esc."""
    program = os.path.join(root, "usr/bin/zolmira")
    missing = [line for line in run("ldd", program).stdout.splitlines() if "not found" in line]
    checks.that("every library it needs is found", not missing, "\n".join(missing))
    told = run(program, "--version")
    checks.equal("--version tells the package's version", (told.returncode, told.stdout.split("\n")[0]),
                 (0, f"zolmira {version}"))
    with open(os.devnull) as nothing:
        alone = subprocess.run([program], stdin=nothing, capture_output=True, text=True, cwd=work, check=False)
    checks.that("without a terminal it says so and ends with 1",
                alone.returncode == 1 and alone.stderr.startswith("zolmira: "), repr(alone))
    field = os.path.join(work, "campo")
    os.mkdir(field)
    with Pane(field, program) as pane:
        checks.that("in a terminal it reaches the main screen", pane.reach_main_screen(0.2), "\n".join(pane.rows()))
        catalogue = os.path.join(field, "ZOLMIRA.REL")
        checks.that("ZOLMIRA.REL is in the directory it was started in",
                    poll(lambda: os.path.exists(catalogue), bool, 5.0) is not None, str(os.listdir(field)))
        pane.keys("Escape")
        checks.equal("Esc ends it with status 0", pane.exit_status(), "exit=0")


def main():
    source_dir, build_dir, version = sys.argv[1:4]
    absent = [tool for tool in TOOLS if shutil.which(tool) is None]
    if absent:
        print("missing: " + " ".join(absent))
        return SKIP
    checks = Checks()
    with tempfile.TemporaryDirectory(prefix="zolmira-deb-") as work:
        deb = make_package(build_dir, os.path.join(work, "out"))
        if deb is None:
            print("FAIL: cpack made no package")
            return 1
        root = os.path.join(work, "root")
        checks.that("dpkg -x unpacks it", run("dpkg", "-x", deb, root).returncode == 0)
        try:
            check_files(checks, deb, root, source_dir)
            check_fields(checks, deb, root, version)
            check_lintian(checks, deb, work)
            check_program_runs(checks, root, work, version)
        except Failure as failure:
            print(f"FAIL: {failure}")
            return 1
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
