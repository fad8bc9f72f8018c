#include "app/main_menu.h"

#include "app/help_screen.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/exchange/cp437_text.h"
#include "catalogue/screens/catalogue_editor.h"
#include "catalogue/screens/catalogue_listing.h"
#include "console/screen/text_console.h"
#include "formulation/screens/optimisation_screen.h"
#include "ui/menu_box.h"

namespace {

enum MainMenuEntry { Maintenance = 1, Listing = 2, Optimisation = 3, Help = 4, End = 5 };

// The main menu, in the order of MainMenuEntry.
int16_t chooseMainMenuEntry(TextConsole& console) {
  const MenuBox menu{20, Colour::Red, 80};
  const MenuEntry entries[] = {
      {"Ins. / Mod.", "Inserimento o Modifica delle caratteristiche dei zolmira"},
      {"Stampe", "Stampa dei dati su Video o su Stampante"},
      {"Ottimizzazione", "Calcola la formula di concimazione al costo minimo"},
      {"Help", "Help in linea"},
      {"Fine", "Fine del programma di concimazione"},
  };
  return menu.choose(console, entries);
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

// Draws the main screen from scratch and returns the chosen entry (0 for Esc).
int chooseFromMainScreen(TextConsole& console, const CatalogueFile& catalogue) {
  console.setTextWidth(80);
  console.setColour(Colour::Black, Colour::White);
  console.beep();  // after the title tune, if it still plays
  console.clearScreen();
  console.moveCursor(4, 34);
  console.writeText("Z O L M I R A", PrintEnding::Stay);
  drawCatalogueNote(console, catalogueNote(catalogue));
  console.moveCursor(10, 30);
  return chooseMainMenuEntry(console);
}

}  // namespace

void runMainMenu(TextConsole& console, PrinterChannel& printer, CatalogueFile& catalogue) {
  for (;;) {
    // Each screen works on the catalogue the path names now: an import may
    // have put a new one in its place meanwhile.
    catalogue.followReplacement();
    const int chosen = chooseFromMainScreen(console, catalogue);
    catalogue.followReplacement();
    switch (chosen) {
      case Maintenance: runCatalogueEditor(console, catalogue); break;
      case Listing: runCatalogueListing(console, printer, catalogue); break;
      case Optimisation: runOptimisation(console, catalogue); break;
      case Help: showHelp(console); break;
      default:  // "Fine", or Esc
        return;
    }
  }
}
