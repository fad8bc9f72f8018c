/*
 * Holds the fixed Italian texts that the command line shows: the full help, the one-line pointer
 * to it and the version notice. They only return text and leave the writing to the caller. Each
 * ends in its own line feed, so a caller that adds another leaves a blank line.
 */
#include "app/command_line/command_line.h"

const char* usageText() {
  // Adjacent literals are joined by the compiler, so a row that loses its "\n" runs into the next
  // one. Descriptions start after 35 characters, counted as characters and not bytes: the "À" of
  // "UNITÀ" takes two bytes in UTF-8 but one column. The text holds a bare "%" in the --scarto
  // row, so it must be written as data and never passed as a printf format. The limits and exit
  // statuses quoted here are plain words that nothing ties to the code: a change to the -99 to 999
  // range in strictTargetAnswer, or to ExitStatus, has to be repeated here by hand.
  return "Uso:\n"
         "  zolmira                          il programma interattivo\n"
         "  zolmira --help | -h              questo aiuto\n"
         "  zolmira --version                la versione, il copyright e la licenza\n"
         "  zolmira esporta [FILE] [--bom] [--codifica utf-8|cp1252]\n"
         "                                   il catalogo in CSV, in FILE o sull'uscita standard;\n"
         "                                   --bom per aprirlo in Excel con un doppio clic\n"
         "  zolmira importa FILE [--sostituisci] [--prova] [--codifica utf-8|cp1252]\n"
         "                                   il CSV di FILE nel catalogo, tutto o niente;\n"
         "                                   con --sostituisci ogni altro numero diventa libero,\n"
         "                                   con --prova controlla e dice cosa farebbe, senza scrivere\n"
         "  zolmira calcola NP=.. NM=.. NL=.. PM=.. PL=.. KC=.. KS=..\n"
         "                                   la formula al costo minimo per un ettaro\n"
         "                                   (ogni valore un intero da -99 a 999, gli elementi\n"
         "                                   non dati valgono 0)\n"
         "  zolmira calcola --da FILE [--codifica utf-8|cp1252]\n"
         "                                   una formula per ogni riga di FILE (CSV)\n"
         "  zolmira piano CAMPI [--sacchi SACCHI] [--stampa] [--codifica utf-8|cp1252]\n"
         "                                   gli acquisti in sacchi interi per i campi di CAMPI\n"
         "                                   (CSV: campo;ettari;NP;...;KS), con i sacchi e la scorta\n"
         "                                   di SACCHI (CSV: numero;sacco kg;scorta kg); --stampa\n"
         "                                   sulla stampante predefinita\n"
         "Vincoli di calcola (Ql/ha con la virgola o il punto; N il numero nel catalogo):\n"
         "  --dose N=MIN:MAX                 la dose del concime N (un lato può restare vuoto)\n"
         "  --escludi N[,N...]               concimi da non usare\n"
         "  --massimo FORMA=UNITÀ            al più tante unità della forma (NP ... KS)\n"
         "  --scarto P                       nei minimi, ogni forma chiesta al più +P %\n"
         "  --dose-minima [N=]Q              un concime, o ognuno, a 0 o almeno a Q\n"
         "  --max-concimi K                  al più K concimi nella miscela\n"
         "  --vincoli FILE                   i vincoli di un CSV tipo;numero o forma;valore\n"
         "Opzioni:\n"
         "  --catalogo PATH                  un altro catalogo invece di ./ZOLMIRA.REL\n"
         "  --formato testo|csv|json|jsonl   come calcola e piano scrivono la risposta (testo se non detto;\n"
         "                                   con --da csv se non detto, testo non vale)\n"
         "  --codifica utf-8|cp1252          la codifica del file letto o scritto (letto: UTF-8,\n"
         "                                   UTF-16 con BOM o Windows-1252, riconosciuti da soli)\n"
         "Stato d'uscita: 0 fatto, 1 nessuna soluzione, 2 errore d'uso, 3 errore di file o di dati.\n"
         "Vedere zolmira(1).\n";
}

// A literal, so the pointer stays valid for the whole run and must not be freed.
const char* usageHint() { return "Usare 'zolmira --help' per l'aiuto.\n"; }

std::string versionText() {
  // The first piece is made a std::string because two literals cannot be added with +; from there
  // each + appends to a string, whose ownership passes to the caller.
  return std::string("zolmira ") + ZOLMIRA_VERSION +
         "\n"
         "Copyright (C) 2027 Gruppo di sviluppo Zolmira\n"
         "Licenza GPLv3+: GNU GPL versione 3 o successiva <https://www.gnu.org/licenses/gpl-3.0.html>.\n"
         "Questo è software libero: si è liberi di modificarlo e ridistribuirlo.\n"
         "Non c'è NESSUNA GARANZIA, nei limiti permessi dalla legge.\n";
}
