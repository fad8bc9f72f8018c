// The catalogue listing: every present fertiliser, one line each in
// ascending catalogue number, on the screen or on the screen and the printer.
#include "catalogue/catalogue_listing.h"

#include "catalogue/catalogue_file.h"
#include "catalogue/listing_line.h"
#include "console/printer/printer_channel.h"
#include "console/run_time_error.h"
#include "console/screen/text_console.h"
#include "ui/menu_box.h"

namespace {

enum ListingOutput { Screen = 1, ScreenAndPrinter = 2 };

int16_t chooseOutput(TextConsole& console) {
  MenuBox& menu = sharedMenuBox();
  menu.entries[1] = {"Video", "Stampa solo a video"};
  menu.entries[2] = {"Stampante", "Stampa a video e su carta"};
  menu.entryCount = 2;
  menu.boxWidth = 15;
  menu.boxColour = 2;
  menu.lineWidth = 80;
  console.moveCursor(15, 50);
  return menu.choose(console);
}

void writeHeading(OutputChannel& out) {
  out.writeText(kListingHeadingLeft, PrintEnding::Stay);
  out.writeText(kListingHeadingRight, PrintEnding::NewLine);
  out.writeText(kListingRule, PrintEnding::NewLine);
}

// One key ends the screen listing; an extended key is taken whole.
void waitForAnyKey(TextConsole& console) {
  if (console.waitKey() == 0) console.waitKey();
}

}  // namespace

void runCatalogueListing(TextConsole& console, PrinterChannel& printer, CatalogueFile& catalogue) {
  bool listToPrinter = false;
  const int16_t output = chooseOutput(console);
  if (output == 0) return;
  if (output == ScreenAndPrinter) listToPrinter = true;
  if (listToPrinter) printer.clearFailure();

  console.setColour(14, 0);
  console.writeText("\x0c", PrintEnding::NewLine);  // clears the screen; the line end goes to row 2
  console.writeText("", PrintEnding::NewLine);
  writeHeading(console);
  if (listToPrinter) {
    for (int i = 0; i < 3; ++i) printer.writeText("", PrintEnding::NewLine);
    writeHeading(printer);
  }

  for (int n = 1; n <= catalogueCapacity; ++n) {
    FertiliserRecord record = catalogue.readRecord(n);
    if (!record.isPresent()) continue;
    const std::string line = listingLine(n, record);
    if (listToPrinter) printer.writeText(onPaper(line), PrintEnding::NewLine);
    console.writeGlyphs(line, PrintEnding::NewLine);
  }

  console.writeText(kListingRule, PrintEnding::NewLine);
  if (!listToPrinter) {
    waitForAnyKey(console);
    return;
  }
  printer.writeText(kListingRule, PrintEnding::NewLine);
  printer.writeText("\x0c", PrintEnding::NewLine);  // ends the page and the job
  // The paper copy is incomplete: say so, and let the user read it.
  if (printer.lastFailure() != 0) {
    console.setColour(12, 0);
    console.writeText(runTimeErrorMessage(printer.lastFailure()), PrintEnding::Stay);
    console.setColour(14, 0);
    waitForAnyKey(console);
  }
}
