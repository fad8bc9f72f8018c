"""Faults at exact system calls: strace runs the program and makes chosen
calls on ZOLMIRA.REL fail (-e inject; -P so that only the catalogue's own
calls are counted).  Python 3 standard library only."""

import os
import shlex
import shutil
import subprocess


def tracing_allowed():
    """strace is there and may trace here (a container may forbid ptrace)."""
    if shutil.which("strace") is None:
        print("strace missing")
        return False
    probe = subprocess.run(["strace", "-qq", "-o", "/dev/null", "true"], capture_output=True, check=False)
    if probe.returncode != 0:
        print("tracing not allowed: " + probe.stderr.decode(errors="replace").strip())
        return False
    return True


def failing_calls(injection):
    """How many calls an injection fails: when=N one, when=N..M M - N + 1."""
    first, _, last = injection.split("when=")[1].partition("..")
    return int(last or first) - int(first) + 1


def traced_words(program, trace, injections):
    """The command words that run `program` under strace with `injections`,
    the calls on the catalogue logged to `trace`."""
    words = ["strace", "-f", "-qq", "-o", trace, "-P", "ZOLMIRA.REL",
             "-e", "trace=pread64,pwrite64,fdatasync,ftruncate,newfstatat"]
    for injection in injections:
        words += ["-e", "inject=" + injection]
    # Under the sanitizers: the leak check stops the world with ptrace, which
    # a traced program cannot; the other tests check for leaks.
    asan = ":".join(o for o in [os.environ.get("ASAN_OPTIONS", ""), "detect_leaks=0"] if o)
    return ["env", "ASAN_OPTIONS=" + asan] + words + [program]


def traced_command(program, work, injections):
    """The shell command for a tmux pane, and the trace file it writes in `work`."""
    trace = os.path.join(work, "trace.txt")
    return " ".join(shlex.quote(w) for w in traced_words(program, trace, injections)), trace


def injected_count(trace):
    """How many calls the trace shows as failed on purpose."""
    with open(trace) as f:
        return f.read().count("(INJECTED)")
