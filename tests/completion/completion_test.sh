#!/usr/bin/env bash
# The bash completion as bash runs it: the words of a command line given to
# its function, which answers through compgen; a table of command lines and
# the completions each must offer.
# Usage: completion_test.sh SOURCE_DIR
set -u
source_dir=$1
. "$(dirname "$0")/../support/checks.sh"
. "$source_dir/completion/zolmira"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" && touch listino.csv campi.csv ZOLMIRA.REL

# The completions of a command line whose last word is being typed, sorted, one line.
completions() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _zolmira
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}

expect() {  # WHAT EXPECTED -- WORDS...
  local what=$1 expected=$2
  shift 3
  local got
  got=$(completions "$@")
  check "$what: '$got'" test "$got" = "$expected"
}

expect "the commands" "calcola esporta importa piano " -- zolmira ""
expect "a command begun" "importa " -- zolmira im
expect "the options before a command" "--catalogo --formato --help --version -h " -- zolmira -
expect "the options of esporta" "--bom --catalogo --codifica " -- zolmira esporta -
expect "the options of importa" "--catalogo --codifica --prova --sostituisci " -- zolmira importa --
expect "the options of calcola" "--catalogo --codifica --da --dose --dose-minima --escludi --formato --massimo --max-concimi --scarto --vincoli " -- zolmira calcola -
expect "the options of piano" "--catalogo --codifica --formato --sacchi --stampa " -- zolmira piano -
expect "the files for piano" "campi.csv " -- zolmira piano ca
expect "the files for --sacchi" "campi.csv " -- zolmira piano campi.csv --sacchi c
expect "the files for --vincoli" "campi.csv " -- zolmira calcola NP=3 --vincoli c
expect "no form offered for a limit's value" " " -- zolmira calcola --dose ""
expect "the formats" "csv json jsonl testo " -- zolmira calcola --formato ""
expect "a format begun" "json jsonl " -- zolmira --formato j
expect "the encodings" "cp1252 utf-8 " -- zolmira importa x.csv --codifica ""
expect "the forms of calcola" "KC= KS= NL= NM= NP= PL= PM= " -- zolmira calcola ""
expect "the forms not given yet" "KC= KS= NL= PL= " -- zolmira calcola NP=30 nm=60 PM=40 ""
expect "a form begun, in lower case" "NL= NM= NP= " -- zolmira calcola n
expect "the files for importa" "campi.csv " -- zolmira importa ca
expect "the files for --da" "campi.csv " -- zolmira calcola --da c
expect "the files for --catalogo" "ZOLMIRA.REL " -- zolmira --catalogo Z
expect "the files for esporta" "listino.csv " -- zolmira esporta l

complete -p zolmira >/dev/null 2>&1
check "the function is bound to zolmira" test $? -eq 0
exit $failed
