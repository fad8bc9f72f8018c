#include "app/main_menu.h"

#include "app/help_screen.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/screens/catalogue_editor.h"
#include "catalogue/screens/catalogue_listing.h"
#include "console/screen/key_code.h"
#include "console/screen/text_console.h"
#include "formulation/limits/mix_limits.h"
#include "formulation/screens/limits_screen.h"
#include "formulation/screens/optimisation_screen.h"
#include "ui/menu_box.h"

namespace {

enum MainMenuEntry { Maintenance = 1, Listing = 2, Optimisation = 3, Help = 4, End = 5 };

// The function keys the main screen takes beside its menu, which ignores
// them, each named on the hint row.
constexpr uint8_t kLimitsKey = ScanCode::F1 + 1;  // F2
struct KeyHint {
  uint8_t scanCode;
  const char* text;
};
constexpr KeyHint kKeyHints[] = {{kLimitsKey, "F2 Vincoli"}};

// Rows the main screen leaves white: 21 says when limits are in force, 23
// names the function keys; both centred, black on white.
constexpr int kLimitsInForceRow = 21, kKeyHintRow = 23;

// What the main screen chose: a menu entry (0 for Esc) or a function key.
struct MainScreenChoice {
  int entry = 0;
  uint8_t functionKey = 0;
};

void fillMainMenu(MenuBox& menu) {
  menu.entries[1] = {"Ins. / Mod.", "Inserimento o Modifica delle caratteristiche dei zolmira"};
  menu.entries[2] = {"Stampe", "Stampa dei dati su Video o su Stampante"};
  menu.entries[3] = {"Ottimizzazione", "Calcola la formula di concimazione al costo minimo"};
  menu.entries[4] = {"Help", "Help in linea"};
  menu.entries[5] = {"Fine", "Fine del programma di concimazione"};
  menu.entryCount = 5;
  menu.boxWidth = 20;
  menu.boxColour = Colour::Red;
  menu.lineWidth = 80;
}

// Why nothing typed will be kept, or "" when the catalogue can be written.
std::string catalogueNote(const CatalogueFile& catalogue) {
  if (!catalogue.isOpen()) return "Catalogo ZOLMIRA.REL non aperto: nulla sar\x85 letto n\x82 salvato";
  if (!catalogue.isWritable()) return "Catalogo in sola lettura: le modifiche non saranno salvate";
  return "";
}

// Row 22, which the main screen leaves white: centred, red on white.
void drawCatalogueNote(TextConsole& console, const std::string& note) {
  if (note.empty()) return;
  console.setColour(Colour::Red, Colour::White);
  console.moveCursor(22, (kScreenColumns - static_cast<int>(note.size())) / 2 + 1);
  console.writeText(note, PrintEnding::Stay);
  console.setColour(Colour::Black, Colour::White);
}

void writeCentred(TextConsole& console, int row, const std::string& text) {
  console.moveCursor(row, (kScreenColumns - static_cast<int>(text.size())) / 2 + 1);
  console.writeText(text, PrintEnding::Stay);
}

void drawKeyHints(TextConsole& console, const MixLimits& limits) {
  std::string hints;
  for (const KeyHint& hint : kKeyHints) hints += (hints.empty() ? "" : "   ") + std::string(hint.text);
  writeCentred(console, kKeyHintRow, hints);
  if (!limits.empty()) writeCentred(console, kLimitsInForceRow, "Vincoli attivi: " + std::to_string(limits.count()));
}

// Draws the main screen from scratch and returns the chosen entry (0 for
// Esc) or function key.
MainScreenChoice chooseFromMainScreen(TextConsole& console, const CatalogueFile& catalogue, const MixLimits& limits) {
  console.setTextWidth(80);
  console.setColour(Colour::Black, Colour::White);
  console.beep();  // after the title tune, if it still plays
  console.clearScreen();
  console.moveCursor(4, 34);
  console.writeText("Z O L M I R A", PrintEnding::Stay);
  drawCatalogueNote(console, catalogueNote(catalogue));
  drawKeyHints(console, limits);
  MenuBox& menu = sharedMenuBox();
  fillMainMenu(menu);
  for (const KeyHint& hint : kKeyHints) menu.leavingScanCodes.push_back(hint.scanCode);
  console.moveCursor(10, 30);
  MainScreenChoice choice;
  choice.entry = menu.choose(console);
  choice.functionKey = menu.leftWithScanCode;
  return choice;
}

}  // namespace

void runMainMenu(TextConsole& console, PrinterChannel& printer, CatalogueFile& catalogue) {
  MixLimits limits;  // for the session: until changed or the program ends
  for (;;) {
    const MainScreenChoice choice = chooseFromMainScreen(console, catalogue, limits);
    if (choice.functionKey == kLimitsKey) {
      runLimitsScreen(console, catalogue, limits);
      continue;
    }
    switch (choice.entry) {
      case Maintenance: runCatalogueEditor(console, catalogue); break;
      case Listing: runCatalogueListing(console, printer, catalogue); break;
      case Optimisation: runOptimisation(console, catalogue, limits); break;
      case Help: showHelp(console); break;
      default:  // "Fine", or Esc
        return;
    }
  }
}
