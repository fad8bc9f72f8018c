#!/usr/bin/env python3
"""Limits on the mix end to end, the real program run as a process on the
README's example catalogue: every figure of a binding-limit line is what
asking again with that limit changed gives; a conflict is named on stderr,
its limits alone without an answer and each of them dropped with one; bad
values end with 2 naming the option; JSON and CSV carry the limits.
The "Vincoli" screen itself: limits_screen_e2e_test.py.

Usage: limits_e2e_test.py [PROGRAM]; PROGRAM defaults to $ZOLMIRA_BINARY.
Exit 0 passed, 1 failed, 77 skipped (no program)."""

import json
import math
import os
import re
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_session import Checks, SKIP  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLE = os.path.join(HERE, "..", "..", "..", "examples", "catalogo-esempio.csv")
MAIZE = ["NP=50", "NM=100", "NL=100", "PM=100", "KC=120", "KS=30"]


def program_under_test():
    program = sys.argv[1] if len(sys.argv) > 1 else os.environ.get("ZOLMIRA_BINARY", "")
    return os.path.abspath(program) if program and os.access(program, os.X_OK) else None


PROGRAM = program_under_test()


def run(work, *args):
    done = subprocess.run([PROGRAM, *args], cwd=work, capture_output=True, timeout=60,
                          env=dict(os.environ, LC_ALL="C.UTF-8"))
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8", "replace")


def total_of(work, *args):
    status, out, _ = run(work, "--formato", "json", "calcola", *MAIZE, *args)
    answer = json.loads(out)
    return (answer["totali"]["costo"], answer["passo"]) if status == 0 else (None, None)


def cents(text):
    return float(text.replace(",", ""))


def binding_lines_are_asking_again(work, checks):
    """Each limit line's saving is today's total less the total with that
    one limit dropped (or one unit looser) and the others kept, both as the
    program answers them; the lines come in the order the limits were given."""
    cases = [
        (["--max-concimi", "3"], [[]]),
        (["--dose", "3=:1,5", "--escludi", "7"], [["--dose", "3=:2,5", "--escludi", "7"], ["--dose", "3=:1,5"]]),
        (["--massimo", "NP=60", "--dose-minima", "1"],
         [["--massimo", "NP=61", "--dose-minima", "1"], ["--massimo", "NP=60"]]),
        (["--dose", "6=:0,5"], [["--dose", "6=:1,5"]]),
        (["--escludi", "7", "--dose", "3=:1,5"], [["--dose", "3=:1,5"], ["--escludi", "7", "--dose", "3=:2,5"]]),
    ]
    for limits, changed_sets in cases:
        status, out, err = run(work, "calcola", *MAIZE, *limits)
        checks.equal(f"{' '.join(limits)}: an answer", (status, err), (0, ""))
        total, passed = total_of(work, *limits)
        lines = [line for line in out.splitlines() if line.startswith(" Limite: ")]
        checks.that(f"{' '.join(limits)}: a line per binding limit", len(lines) == len(changed_sets), out)
        for line, changed in zip(lines, changed_sets):
            again, again_pass = total_of(work, *changed)
            saved = re.search(r"(risparmi[ao]|costa) ([\d,]+\.\d\d) ε/Ha", line)
            if not checks.that(f"{line.strip()}: a figure", saved is not None and again is not None, line):
                continue
            figure = cents(saved.group(2)) * (-1 if saved.group(1) == "costa" else 1)
            checks.that(f"{line.strip()}: what asking again saves ({total} - {again})",
                        abs(figure - (round(total, 2) - round(again, 2))) < 0.006, line)
            checks.equal(f"{line.strip()}: the pass said", line.endswith(" (cambia il passo)"), again_pass != passed)


def the_readme_example(work, checks):
    status, out, _ = run(work, "calcola", *MAIZE, "--max-concimi", "3")
    used = [line for line in out.splitlines()[4:] if line.startswith(" ") and "Unità" not in line and
            re.match(r" \S.{19} +\d", line)]
    checks.equal("--max-concimi 3: three fertilisers", len(used), 3)
    checks.that("and the line of the limit", " Limite: Senza 'al più 3 concimi': risparmio " in out, out)


def conflicts_are_minimal(work, checks):
    limits = ["--dose", "1=:1", "--scarto", "50", "--massimo", "KS=100"]
    status, out, err = run(work, "calcola", *MAIZE, *limits)
    checks.equal("conflicting limits: status 1, nothing on stdout", (status, out), (1, ""))
    checks.that("the message of the screen", "Soluzione Impossibile !!" in err, err)
    named = re.search(r"Vincoli incompatibili: (.*)", err)
    checks.equal("the conflict named", named and named.group(1), "Dose max Urea 46 1.00 Ql")
    checks.equal("that limit alone has no answer", run(work, "calcola", *MAIZE, "--dose", "1=:1")[0], 1)
    checks.equal("the others have one", run(work, "calcola", *MAIZE, "--scarto", "50", "--massimo", "KS=100")[0], 0)
    status, _, err = run(work, "calcola", *MAIZE, "PL=10", "--dose", "1=:1")
    checks.that("targets without an answer of their own: the reason of today",
                status == 1 and "Nessun concime contiene: P Lento" in err and "Vincoli" not in err, err)


BAD = [
    (["--dose", "5"], "--dose 5: "),
    (["--dose", "0=1:"], "il numero di catalogo va da 1 a 100"),
    (["--dose", "5=x:"], "la dose minima non è un numero"),
    (["--dose", "5=:1", "--dose", "5=:2"], "lo stesso vincolo è dato due volte"),
    (["--escludi", "3", "--dose", "3=1:"], "il concime 3 è escluso e ha una dose minima"),
    (["--massimo", "XX=3"], "--massimo XX=3: "),
    (["--scarto", "-1"], "lo scarto va da 0 a 1000"),
    (["--dose-minima", "0"], "la dose minima deve essere sopra 0"),
    (["--max-concimi", "0"], "il numero di concimi va da 1 a 100"),
    (["--escludi", "42"], "vincolo sul concime 42: non è nel catalogo"),
    (["--max-concimi"], "manca il valore di --max-concimi"),
]


def bad_values_are_usage_errors(work, checks):
    for limits, said in BAD:
        status, out, err = run(work, "calcola", *MAIZE, *limits)
        checks.that(f"{' '.join(limits)}: status 2, {said!r}", status == 2 and out == "" and said in err, err)


def limits_from_a_file(work, checks):
    path = os.path.join(work, "vincoli.csv")
    with open(path, "w", encoding="utf-8") as f:
        f.write("tipo;numero o forma;valore\nmax-concimi;;3\n")
    checks.equal("--vincoli: the same answer as the option",
                 run(work, "calcola", *MAIZE, "--vincoli", path), run(work, "calcola", *MAIZE, "--max-concimi", "3"))
    status, _, err = run(work, "calcola", *MAIZE, "--vincoli", path, "--max-concimi", "4")
    checks.that("a file's limit given again as an option: status 2", status == 2 and "due volte" in err, err)
    with open(path, "w", encoding="utf-8") as f:
        f.write("tipo;numero o forma;valore\nscarto;;dieci\n")
    status, _, err = run(work, "calcola", *MAIZE, "--vincoli", path)
    checks.that("a bad line: status 2 with its line", status == 2 and "riga 2: scarto: " in err, err)
    status, _, err = run(work, "calcola", *MAIZE, "--vincoli", os.path.join(work, "nessuno.csv"))
    checks.that("a missing file: status 3", status == 3 and "nessuno.csv" in err, err)


def formats_carry_the_limits(work, checks):
    status, out, _ = run(work, "--formato", "json", "calcola", *MAIZE, "--max-concimi", "3", "--massimo", "KC=200")
    answer = json.loads(out)
    checks.equal("JSON: the limits in force, in the order given", [v["testo"] for v in answer["vincoli"]],
                 ["Al più 3 concimi", "K Clor. max 200"])
    checks.equal("JSON: the binding one", [v["testo"] for v in answer["vincoli_stringenti"]], ["Al più 3 concimi"])
    checks.that("JSON: its saving in full", abs(answer["vincoli_stringenti"][0]["risparmio"] -
                                                 (answer["totali"]["costo"] - total_of(work)[0])) < 0.006, out)
    checks.equal("JSON: no answer for one more unit of P slow", answer["costi_marginali"]["PL"]["valore"], None)
    status, out, _ = run(work, "--formato", "csv", "calcola", *MAIZE, "--max-concimi", "3", "--massimo", "KC=200")
    rows = [line.split(";") for line in out.splitlines() if ";vincolo;" in line]
    checks.equal("CSV: a line per limit", [r[2] for r in rows], ["Al più 3 concimi", "K Clor. max 200"])
    checks.that("CSV: the figure of the binding one only", rows[0][3] != "" and rows[1][3] == "", out)
    status, out, _ = run(work, "--formato", "json", "calcola", *MAIZE, "--dose", "3=:1,5")
    text = run(work, "calcola", *MAIZE, "--dose", "3=:1,5")[1]
    for entry in json.loads(out)["prezzi_di_entrata"]:
        checks.that(f"JSON: the entry price of {entry['nome']} as the screen's line, rounded down",
                    entry["entra_sotto"] is not None and
                    f"conviene sotto {math.floor(entry['entra_sotto'] * 100) / 100:11.2f}" in text, text)
    status, out, err = run(work, "--formato", "json", "calcola", *MAIZE, "--dose", "1=:1")
    answer = json.loads(out)
    checks.equal("JSON without an answer: the conflict", (status, answer["vincoli_incompatibili"]),
                 (1, ["Dose max Urea 46 1.00 Ql"]))


def target_file_within_limits(work, checks):
    """calcola --da answers each line within the same limits as calcola."""
    path = os.path.join(work, "campi.csv")
    with open(path, "w", encoding="utf-8") as f:
        f.write("campo;" + ";".join(t.split("=")[0] for t in MAIZE) + "\nmais;" +
                ";".join(t.split("=")[1] for t in MAIZE) + "\n")
    status, out, _ = run(work, "calcola", "--da", path, "--max-concimi", "3")
    line = out.splitlines()[1].split(";")
    total, passed = total_of(work, "--max-concimi", "3")
    checks.equal("--da within limits: the answer of calcola", (status, line[1], int(line[2]), cents(line[3].replace(",", "."))),
                 (0, "ottimo", passed, round(total, 2)))
    status, out, _ = run(work, "--formato", "jsonl", "calcola", "--da", path, "--max-concimi", "3")
    answer = json.loads(out.splitlines()[0]) if status == 0 and out else {}
    checks.equal("--da --formato jsonl within limits: the answer of calcola, with its limits",
                 (answer.get("passo"), round(answer.get("totali", {}).get("costo", -1), 6), len(answer.get("vincoli", []))),
                 (passed, round(total, 6), 1))
    status, _, err = run(work, "calcola", "--da", path, "--escludi", "44")
    checks.that("--da, a limit on no fertiliser: status 2", status == 2 and "44" in err, err)


def main():
    if PROGRAM is None:
        print("program not built")
        return SKIP
    checks = Checks()
    with tempfile.TemporaryDirectory() as work:
        status, _, err = run(work, "importa", os.path.abspath(EXAMPLE))
        if not checks.that("the example catalogue imported", status == 0 and "aggiunt" in err, err):
            return 1
        for session in (binding_lines_are_asking_again, the_readme_example, conflicts_are_minimal,
                        bad_values_are_usage_errors, limits_from_a_file, formats_carry_the_limits,
                        target_file_within_limits):
            session(work, checks)
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
