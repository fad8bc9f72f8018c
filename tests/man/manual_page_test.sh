#!/bin/sh
# The manual page renders without a single groff warning and holds what it
# must; `make install` (cmake --install) puts it and the program under
# DESTDIR and PREFIX.
# Usage: manual_page_test.sh SOURCE_DIR BUILD_DIR
set -u
source_dir=$1
build_dir=$2
. "$(dirname "$0")/../support/checks.sh"

command -v groff >/dev/null || { echo "groff missing"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

groff -ww -man -Tutf8 -P-cbou "$source_dir/man/zolmira.1" >"$work/page" 2>"$work/warnings"
check "groff -ww -man renders it without warnings" test ! -s "$work/warnings"
cat "$work/warnings"
for section in NOME SINTASSI COMANDI VINCOLI OPZIONI "FORMATO CSV" "STATO D'USCITA" FILE; do
  check "section $section" grep -q "^$section" "$work/page"
done
for word in esporta importa --sostituisci calcola --da --catalogo --formato ZOLMIRA.REL \
    --dose --escludi --massimo --scarto --dose-minima --max-concimi --vincoli "tipo;numero o forma;valore" \
    "numero;nome;N pronto;N medio;N lento;P medio;P lento;K clor.;K solf.;costo"; do
  check "mentions $word" grep -q -F -e "$word" "$work/page"
done

DESTDIR="$work/root" cmake --install "$build_dir" --prefix /opt/zolmira >"$work/install.log" 2>&1
check "installed under DESTDIR and PREFIX: the program" test -x "$work/root/opt/zolmira/bin/zolmira"
check "installed under DESTDIR and PREFIX: the page" cmp -s "$source_dir/man/zolmira.1" "$work/root/opt/zolmira/share/man/man1/zolmira.1"
check "nothing installed outside DESTDIR and PREFIX" test "$(ls -A "$work/root")" = opt -a "$(ls -A "$work/root/opt")" = zolmira
exit $failed
