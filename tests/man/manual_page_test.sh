#!/bin/sh
# The manual pages, Italian and English, render without a single groff or
# man warning and hold what they must; `make install` (cmake --install)
# puts them, the program and the bash completion under DESTDIR and PREFIX,
# and --strip installs the program stripped.
# Usage: manual_page_test.sh SOURCE_DIR BUILD_DIR
set -u
source_dir=$1
build_dir=$2
. "$(dirname "$0")/../support/checks.sh"

command -v groff >/dev/null || { echo "groff missing"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# PAGE SECTIONS...: rendered by groff -ww and by man -l, with its sections.
check_page() {
  page=$1
  shift
  groff -ww -man -Tutf8 -P-cbou "$page" >"$work/page" 2>"$work/warnings"
  check "$page: groff -ww -man renders it without warnings" test ! -s "$work/warnings"
  cat "$work/warnings"
  if command -v man >/dev/null; then
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >/dev/null 2>"$work/man-warnings"
    check "$page: man -l --warnings shows it without warnings" test ! -s "$work/man-warnings"
    cat "$work/man-warnings"
  fi
  for section in "$@"; do
    check "$page: section $section" grep -q "^$section\$" "$work/page"
  done
  for word in esporta importa --sostituisci --prova --bom --codifica cp1252 calcola --da jsonl motivo \
      --catalogo --formato ZOLMIRA.REL "Usare 'zolmira --help'" \
      --dose --escludi --massimo --scarto --dose-minima --max-concimi --vincoli "tipo;numero o forma;valore" \
      "numero;nome;N pronto;N medio;N lento;P medio;P lento;K clor.;K solf.;costo"; do
    check "$page: mentions $word" grep -q -F -e "$word" "$work/page"
  done
}
check_page "$source_dir/man/zolmira.1" NOME SINTASSI DESCRIZIONE COMANDI VINCOLI OPZIONI "FORMATO CSV" "FORMATO JSON" "STATO D'USCITA" \
  FILE ESEMPI BUG "VEDERE ANCHE"
check_page "$source_dir/man/en/zolmira.1" NAME SYNOPSIS DESCRIPTION COMMANDS LIMITS OPTIONS "CSV FORMAT" "JSON FORMAT" "EXIT STATUS" \
  FILES EXAMPLES BUGS "SEE ALSO"
check "the Italian page says the interactive program locks the catalogue for its whole session" \
  grep -q "per tutta la sessione" "$source_dir/man/zolmira.1"
for page in zolmira.1 en/zolmira.1; do
  for word in piano --sacchi --stampa ZOLMIRA-SACCHI.csv "Superficie e sacchi" "campo;ettari;NP;NM;NL;PM;PL;KC;KS" \
      "numero;sacco kg;scorta kg" max-concimi vincoli costo_arrotondando_i_campi; do
    groff -man -Tutf8 -P-cbou "$source_dir/man/$page" 2>/dev/null | grep -q -F -e "$word"
    check "man/$page mentions $word" test $? -eq 0
  done
done

root=$work/root
DESTDIR="$root" cmake --install "$build_dir" --prefix /opt/zolmira --strip >"$work/install.log" 2>&1
share=$root/opt/zolmira/share
check "installed under DESTDIR and PREFIX: the program" test -x "$root/opt/zolmira/bin/zolmira"
check "installed stripped with --strip" sh -c "! readelf -S '$root/opt/zolmira/bin/zolmira' | grep -q -e '\.symtab' -e '\.debug_info'"
check "the Italian page under man/it/man1" cmp -s "$source_dir/man/zolmira.1" "$share/man/it/man1/zolmira.1"
check "the English page under man/man1" cmp -s "$source_dir/man/en/zolmira.1" "$share/man/man1/zolmira.1"
check "the bash completion under bash-completion/completions" \
  cmp -s "$source_dir/completion/zolmira" "$share/bash-completion/completions/zolmira"
check "nothing installed outside DESTDIR and PREFIX" test "$(ls -A "$root")" = opt -a "$(ls -A "$root/opt")" = zolmira
make -n -C "$source_dir" install >"$work/make-install" 2>&1
check "make install builds an optimised program of its own and installs it stripped" \
  sh -c "grep -q -e '-DCMAKE_BUILD_TYPE=Release' '$work/make-install' && grep -q -e 'cmake --install build-install.*--strip' '$work/make-install'"
exit $failed
