#!/usr/bin/env bash
# Makes the spreadsheet files of this folder again with LibreOffice Calc
# (Debian's libreoffice-calc-nogui), headless: the catalogue of
# catalogo-it.fods (Italian number formats: "€ 60,00", "46%", "1.234,50")
# and of catalogo-en.fods (the same in American formats) saved as CSV in
# the dialects a user gets from the "Text CSV" filter, LibreOffice running
# in the Italian locale for the first and the American one for the second.  The filter's
# options are: separator, quote character, character set (76 UTF-8,
# 1 Windows-1252, 65535 UTF-16), first line; values are saved as shown.
#
# Usage: make-fixtures.sh [OUTPUT-FOLDER]   (this folder when not given)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch  # a profile of its own, never the user's

convert() {  # SOURCE FILTER-OPTIONS TARGET-NAME, in the locale of the source's language
  mkdir -p "$scratch/out"
  case $1 in *-it.fods) locale=it_IT.UTF-8 ;; *) locale=en_US.UTF-8 ;; esac
  LANG=$locale LC_ALL=$locale soffice --headless --norestore --convert-to "csv:Text - txt - csv (StarCalc):$2" \
    --outdir "$scratch/out" "$here/$1" >/dev/null 2>&1
  mv "$scratch/out/${1%.fods}.csv" "$out/$3"
}

convert catalogo-it.fods 59,34,76,1 libreoffice-it-punto-e-virgola-utf8.csv
convert catalogo-it.fods 44,34,76,1 libreoffice-it-virgola-utf8.csv
convert catalogo-it.fods 9,34,65535,1 libreoffice-it-tabulatore-utf16.csv
convert catalogo-it.fods 59,34,1,1 libreoffice-it-punto-e-virgola-cp1252.csv
convert catalogo-en.fods 44,34,76,1 libreoffice-en-virgola-utf8.csv
convert catalogo-en.fods 59,34,1,1 libreoffice-en-punto-e-virgola-cp1252.csv
