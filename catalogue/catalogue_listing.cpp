// The catalogue listing: every present fertiliser, one line each in
// ascending catalogue number, on the screen or on the screen and the printer.
#include "catalogue/catalogue_listing.h"

#include <chrono>
#include <string>
#include <string_view>

#include "catalogue/catalogue_file.h"
#include "catalogue/listing_line.h"
#include "console/printer/printer_channel.h"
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
  menu.boxColour = Colour::Green;
  menu.lineWidth = 80;
  console.moveCursor(15, 50);
  return menu.choose(console);
}

void writeHeading(OutputChannel& out) {
  out.writeText(kListingHeadingLeft, PrintEnding::Stay);
  out.writeText(kListingHeadingRight, PrintEnding::NewLine);
  out.writeText(kListingRule, PrintEnding::NewLine);
}

// While the printer is awaited row 24 says why nothing moves.  Row 24 is
// blank then, in the listing's colour: the cursor stands below the closing
// rule, on row 24 itself or above it on the cleared screen.  So writing
// blanks over the notice puts back exactly what it covered.
constexpr std::string_view kWaitingNotice = "Attendere: stampante ...";
constexpr int kNoticeRow = 24;

void writeAtNoticeRow(TextConsole& console, std::string_view text) {
  const int row = console.cursorRow(), column = console.cursorColumn();
  console.moveCursor(kNoticeRow, 1);
  console.writeText(text, PrintEnding::Stay);
  console.moveCursor(row, column);
  console.flush();
}

// The printer works behind the screen; its outcome is awaited here, after
// the screen copy is complete.  A wait of a moment goes unremarked.
void awaitPrinter(TextConsole& console, PrinterChannel& printer) {
  constexpr auto kSlice = std::chrono::milliseconds(50);
  constexpr int kSlicesUnremarked = 6;
  console.flush();  // the screen copy is shown in full before any wait
  int slices = 0;
  while (!printer.awaitOutcome(kSlice)) {
    if (++slices == kSlicesUnremarked) writeAtNoticeRow(console, kWaitingNotice);
  }
  if (slices >= kSlicesUnremarked) writeAtNoticeRow(console, std::string(kWaitingNotice.size(), ' '));
}

// Under the closing rule, in light red: why the paper copy is lost, until a
// key.  Keys typed while the printer was awaited are not taken for it.
void reportPrinterFailure(TextConsole& console, PrinterFailure failure) {
  console.discardTypedKeys();
  std::string message = printerTroubleText(failure.trouble);
  if (failure.uncertain) message += ", esito incerto";
  message += " - premere un tasto";
  console.setColour(Colour::LightRed, Colour::Black);
  console.writeText(message, PrintEnding::Stay);
  console.setColour(Colour::Yellow, Colour::Black);
  console.waitAnyKey();
}

}  // namespace

void runCatalogueListing(TextConsole& console, PrinterChannel& printer, CatalogueFile& catalogue) {
  bool listToPrinter = false;
  const int16_t output = chooseOutput(console);
  if (output == 0) return;
  if (output == ScreenAndPrinter) listToPrinter = true;

  console.setColour(Colour::Yellow, Colour::Black);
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
    console.waitAnyKey();
    return;
  }
  printer.writeText(kListingRule, PrintEnding::NewLine);
  printer.writeText("\x0c", PrintEnding::NewLine);  // ends the page and the job
  awaitPrinter(console, printer);
  if (printer.lastFailure().failed()) reportPrinterFailure(console, printer.lastFailure());
}
