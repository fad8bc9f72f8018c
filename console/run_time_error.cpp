/*
 * Keeps the process-wide error handler and the hook for uncaught errors, and routes each raised
 * number to one of them. An installed handler takes the error alone; without one, the default
 * handler calls the hook and then ends the program.
 */
#include "console/run_time_error.h"

#include <cstdio>
#include <cstdlib>

namespace {

struct ErrorText {
  int code;
  const char* message;
};

// The messages are code page 437 bytes: they are written to the console grid.
constexpr ErrorText kMessages[] = {
    {5, "Chiamata di funzione non lecita"},
    {6, "Overflow"},
    {7, "Memoria esaurita"},
    {9, "Indice fuori limite"},
    {11, "Divisione per zero"},
    {14, "Spazio stringhe esaurito"},
    {24, "Timeout di periferica"},
    {25, "Difetto di periferica"},
    {27, "Carta esaurita"},
    {52, "Nome o numero di file errato"},
    {57, "Errore di I/O su periferica"},
    {61, "Disco pieno"},
    {63, "Numero del record errato"},
    {67, "Troppi file"},
    {68, "Periferica non disponibile"},
    {70, "Permesso negato"},
    {71, "Disco non pronto"},
    {72, "Errore di supporto del disco"},
    {75, "Errore di accesso al percorso di ricerca del file"},
    {76, "Percorso di ricerca non trovato"},
};

// Plain globals without a lock: install the handler and the hook before other threads can raise
// errors.
RunTimeErrorHandler handlerInForce = nullptr;
UncaughtErrorHook uncaughtHook = nullptr;

void defaultHandler(int code) {
  // The hook runs first and may end the program itself; if it returns, error 27 prints "Carta
  // esaurita (27)" and the exit status is 1.
  if (uncaughtHook != nullptr) uncaughtHook(code);
  std::fprintf(stderr, "%s (%d)\n", runTimeErrorMessage(code), code);
  std::exit(1);
}

}  // namespace

const char* runTimeErrorMessage(int code) {
  for (const ErrorText& entry : kMessages)
    if (entry.code == code) return entry.message;
  // An unknown number yields an empty string, not null, so the result can be printed directly.
  return "";
}

void setRunTimeErrorHandler(RunTimeErrorHandler handler) { handlerInForce = handler; }

void setUncaughtErrorHook(UncaughtErrorHook hook) { uncaughtHook = hook; }

void raiseRunTimeError(int code) {
  if (handlerInForce != nullptr)
    handlerInForce(code);
  else
    defaultHandler(code);
}
