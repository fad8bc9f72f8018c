#include "app/help_screen.h"

#include "console/screen/text_console.h"

namespace {

// Rows 4 to 19, code page 437 (\x85 is a grave a, \x8a e, \x8d i, \x95 o,
// \x97 u); an empty text leaves its row blank.
// Each row is one screen row, its literal split around code-page escapes; keep a row to a line.
// clang-format off
constexpr const char* kBody[] = {
    "  Una volta deciso dal punto di vista tecnico quante unit\x85" " di concime dare",
    "per ettaro, resta l'ultimo quesito: quale combinazione di zolmira pu\x95",
    "apportare le unit\x85" " da noi volute, ma al minimo costo possibile ?",
    "",
    "  La risposta non \x8a" " cos\x8d" " semplice come sembra, anzi \x8a" " tanto pi\x97" " complicata",
    "quanti pi\x97" " zolmira, a costi diversi, \x8a" " possibile utilizzare.",
    "",
    "  Il programma usa le tecniche della programmazione lineare per risolvere",
    "il problema: detto in modo semplicistico, crea tante disequazioni quanti",
    "sono i vincoli impostati, poi le  risolve minimizzando l'ultima disequazione,",
    "quella del costo complessivo.",
    "",
    "  In caso l'ottimizzazione non pervenga a risultati attendibili, il motivo",
    "\x8a" " da ricercarsi nello scarso numero di zolmira memorizzati, in questo caso",
    "il programma non riesce a impostare abbastanza disequazioni per risolvere",
    "il problema.",
};
// clang-format on

}  // namespace

void showHelp(TextConsole& console) {
  console.setColour(Colour::LightGreen, Colour::Black);
  console.clearScreen();
  console.moveCursor(2, 24);
  console.writeText("Ottimizzazione della concimazione", PrintEnding::NewLine);
  console.setColour(Colour::Yellow, Colour::Black);
  console.moveCursor(4, 1);
  for (const char* text : kBody) console.writeText(text, PrintEnding::NewLine);
  // Any key ends the page, nothing of it left for the main screen.
  console.waitAnyKey();
}
