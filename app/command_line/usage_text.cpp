/*
 * Holds the command line's help as one string literal, returned by pointer, so the caller has
 * nothing to free.
 */
#include "app/command_line/command_line.h"

const char* usageText() {
  // The pieces join with nothing between them, so each needs its own line feed. Descriptions start
  // in column 36; a form too long for that, such as importa with its option, puts its description
  // on the next line. The exit statuses are plain text, so a change to ExitStatus must be repeated
  // here.
  return "Uso:\n"
         "  zolmira                          il programma interattivo\n"
         "  zolmira --help | -h              questo aiuto\n"
         "  zolmira --version                la versione\n"
         "  zolmira esporta [FILE]           il catalogo in CSV, in FILE o sull'uscita standard\n"
         "  zolmira importa FILE [--sostituisci]\n"
         "                                   il CSV di FILE nel catalogo, tutto o niente;\n"
         "                                   con --sostituisci ogni altro numero diventa libero\n"
         "  zolmira calcola NP=.. NM=.. NL=.. PM=.. PL=.. KC=.. KS=..\n"
         "                                   la formula al costo minimo per un ettaro\n"
         "                                   (gli elementi non dati valgono 0)\n"
         "  zolmira calcola --da FILE        una formula per ogni riga di FILE (CSV)\n"
         "Opzioni:\n"
         "  --catalogo PATH                  un altro catalogo invece di ./ZOLMIRA.REL\n"
         "  --formato testo|csv|json         come calcola scrive la risposta (testo se non detto)\n"
         "Stato d'uscita: 0 fatto, 1 nessuna soluzione, 2 errore d'uso, 3 errore di file o di dati.\n"
         "Vedere zolmira(1).\n";
}
