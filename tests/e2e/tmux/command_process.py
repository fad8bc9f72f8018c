"""The program run as one command of its command line, as a shell runs it:
the program named on the test's command line or in $ZOLMIRA_BINARY, its
exit status, stdout and stderr; and the files such a test reads and writes."""

import os
import subprocess
import sys


def command_program():
    """The program to test, or None (said) when it is not built."""
    program = sys.argv[1] if len(sys.argv) > 1 else os.environ.get("ZOLMIRA_BINARY", "")
    if not program or not os.access(program, os.X_OK):
        print("program not built: %r" % program)
        return None
    return os.path.abspath(program)


def run_command(program, work, *args, stdin=b""):
    """(exit status, stdout bytes, stderr text) of `program args` run in `work`."""
    done = subprocess.run([program, *args], cwd=work, input=stdin, capture_output=True, timeout=60,
                          env=dict(os.environ, LC_ALL="C.UTF-8"))
    return done.returncode, done.stdout, done.stderr.decode("utf-8", "replace")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))
