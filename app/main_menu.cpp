#include "app/main_menu.h"

#include "app/help_screen.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/exchange/cp437_text.h"
#include "catalogue/screens/catalogue_editor.h"
#include "catalogue/screens/catalogue_listing.h"
#include "console/screen/key_code.h"
#include "console/screen/text_console.h"
#include "formulation/limits/mix_limits.h"
#include "formulation/screens/area_screen.h"
#include "formulation/screens/limits_screen.h"
#include "formulation/screens/optimisation_screen.h"
#include "ui/menu_box.h"

#include <vector>

namespace {

enum MainMenuEntry { Maintenance = 1, Listing = 2, Optimisation = 3, Help = 4, End = 5 };

// The function keys the main screen takes beside its menu, which ignores
// them, each named on the hint row.
constexpr uint8_t kLimitsKey = ScanCode::F1 + 1;  // F2
constexpr uint8_t kAreaKey = ScanCode::F1 + 2;    // F3
struct KeyHint {
  uint8_t scanCode;
  const char* text;
};
constexpr KeyHint kKeyHints[] = {{kLimitsKey, "F2 Vincoli"}, {kAreaKey, "F3 Superficie e sacchi"}};

// Rows the main screen leaves white: 21 says when limits are in force, 23
// names the function keys; both centred, black on white.
constexpr int kLimitsInForceRow = 21, kKeyHintRow = 23;

// The main menu, in the order of MainMenuEntry, left too by the keys of
// kKeyHints.
MenuChoice chooseMainMenuEntry(TextConsole& console) {
  const MenuBox menu{20, Colour::Red, 80};
  const MenuEntry entries[] = {
      {"Ins. / Mod.", "Inserimento o Modifica delle caratteristiche dei zolmira"},
      {"Stampe", "Stampa dei dati su Video o su Stampante"},
      {"Ottimizzazione", "Calcola la formula di concimazione al costo minimo"},
      {"Help", "Help in linea"},
      {"Fine", "Fine del programma di concimazione"},
  };
  std::vector<uint8_t> leaving;
  for (const KeyHint& hint : kKeyHints) leaving.push_back(hint.scanCode);
  return menu.chooseOrLeave(console, entries, leaving);
}

// `before`, the catalogue's name as the screen shows it and `after`, the
// name cut at its start ("...") when the whole would not fit on the row
// with a blank on either side.
std::string fitted(const std::string& path, const std::string& before, const std::string& after) {
  std::string name = utf8ToCp437(path);
  const size_t room = static_cast<size_t>(kScreenColumns) - 2 - before.size() - after.size();  // a blank each side
  if (name.size() > room) name = "..." + name.substr(name.size() - (room - 3));
  return before + name + after;
}

// Why nothing typed will be kept, or "" when the catalogue can be written.
std::string catalogueNote(const CatalogueFile& catalogue) {
  if (catalogue.isFolder())
    return fitted(catalogue.path(), "Catalogo ", " \x8A una cartella: nulla sar\x85 letto n\x82 salvato");
  if (!catalogue.isOpen())
    return fitted(catalogue.path(), "Catalogo ", " non aperto: nulla sar\x85 letto n\x82 salvato");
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
MenuChoice chooseFromMainScreen(TextConsole& console, const CatalogueFile& catalogue, const MixLimits& limits) {
  console.setTextWidth(80);
  console.setColour(Colour::Black, Colour::White);
  console.beep();  // after the title tune, if it still plays
  console.clearScreen();
  console.moveCursor(4, 34);
  console.writeText("Z O L M I R A", PrintEnding::Stay);
  drawCatalogueNote(console, catalogueNote(catalogue));
  drawKeyHints(console, limits);
  console.moveCursor(10, 30);
  return chooseMainMenuEntry(console);
}

}  // namespace

void runMainMenu(TextConsole& console, PrinterChannel& printer, CatalogueFile& catalogue) {
  MixLimits limits;          // for the session: until changed or the program ends
  SessionAnswer lastAnswer;  // the last optimal answer of the session
  for (;;) {
    // Each screen works on the catalogue the path names now: an import may
    // have put a new one in its place meanwhile.
    catalogue.followReplacement();
    const MenuChoice choice = chooseFromMainScreen(console, catalogue, limits);
    catalogue.followReplacement();
    if (choice.leavingScanCode == kLimitsKey) {
      runLimitsScreen(console, catalogue, limits);
      continue;
    }
    if (choice.leavingScanCode == kAreaKey) {
      runAreaScreen(console, printer, catalogue.path(), lastAnswer);
      continue;
    }
    switch (choice.entry) {
      case Maintenance: runCatalogueEditor(console, catalogue); break;
      case Listing: runCatalogueListing(console, printer, catalogue); break;
      case Optimisation: runOptimisation(console, catalogue, limits, lastAnswer); break;
      case Help: showHelp(console); break;
      default:  // "Fine", or Esc
        return;
    }
  }
}
