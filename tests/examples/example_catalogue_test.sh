#!/bin/sh
# The example catalogue of the README's worked example is what the program
# takes and gives back:
# - `zolmira importa` loads it, and the catalogue it writes holds exactly the
#   bytes the insert screen writes when the same fertilisers are typed in
#   (the pictures tool types them, key by key);
# - `zolmira esporta` gives the same file back (line ends apart);
# - `zolmira calcola` on the maize targets prints the lines of the results
#   screen that the README shows, and the impossible case says why.
# Skips (77) with a program that has no command line.
# Usage: example_catalogue_test.sh PROGRAM PICTURES_TOOL CATALOGUE.csv
set -u
program=$1
pictures=$2
example=$3
. "$(dirname "$0")/../support/checks.sh"
case $("$program" --version 2>/dev/null) in
  "zolmira "*) ;;
  *) echo "the program has no command line"; exit 77 ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
maize="NP=50 NM=100 NL=100 PM=100 KC=120 KS=30"

"$program" --catalogo "$work/imported.REL" importa "$example" 2>"$work/import.err"
check "importa loads the example" test $? -eq 0
check "importa says what it added" grep -qx "zolmira: .*: [0-9]* concimi aggiunti, 0 modificati, 0 cancellati" "$work/import.err"
"$pictures" --type-in "$example" "$work/typed.REL"
check "the same bytes as the insert screen typing it in" cmp "$work/imported.REL" "$work/typed.REL"
"$program" --catalogo "$work/imported.REL" esporta | tr -d '\r' >"$work/exported.csv"
check "esporta gives the example back" cmp "$work/exported.csv" "$example"
# shellcheck disable=SC2086 # the targets are words
"$program" --catalogo "$work/imported.REL" calcola $maize >"$work/answer"
check "calcola answers the maize field" test $? -eq 0
"$pictures" --text "$example" risultati | sed -n 1,18p >"$work/screen"
check "with the lines of the results screen" cmp "$work/answer" "$work/screen"
# shellcheck disable=SC2086
"$program" --catalogo "$work/imported.REL" calcola $maize PL=20 >"$work/none" 2>"$work/why"
check "slow phosphorus too: no answer, status 1" test $? -eq 1 -a ! -s "$work/none"
check "and the reason the screen gives" grep -q -F "Nessun concime contiene: P Lento" "$work/why"
exit $failed
