// The catalogue listing: every present fertiliser, one line each in
// ascending catalogue number, on the screen or on the screen and the printer.
#include "catalogue/screens/catalogue_listing.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_file.h"
#include "catalogue/listing_line.h"
#include "catalogue/unreadable_records.h"
#include "console/printer/printer_channel.h"
#include "console/run_time_error.h"
#include "console/screen/text_console.h"
#include "ui/menu_box.h"

namespace {

enum ListingOutput { Screen = 1, ScreenAndPrinter = 2 };

int16_t chooseOutput(TextConsole& console) {
  const MenuBox menu{15, Colour::Green, 80};
  const MenuEntry entries[] = {{"Video", "Stampa solo a video"}, {"Stampante", "Stampa a video e su carta"}};
  console.moveCursor(15, 50);
  return menu.choose(console, entries);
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
// the screen copy is complete.  A wait of a moment goes unremarked.  The
// console's wait ends early when the printer's worker is done; between looks
// the printer's own deadline is asked about at least every slice.
void awaitPrinter(TextConsole& console, PrinterChannel& printer) {
  constexpr auto kSlice = std::chrono::milliseconds(50);
  constexpr int kSlicesUnremarked = 6;
  console.flush();  // the screen copy is shown in full before any wait
  int slices = 0;
  while (!printer.awaitOutcome(std::chrono::milliseconds{0})) {
    console.wait(kSlice);
    if (++slices == kSlicesUnremarked) writeAtNoticeRow(console, kWaitingNotice);
  }
  if (slices >= kSlicesUnremarked) writeAtNoticeRow(console, std::string(kWaitingNotice.size(), ' '));
}

constexpr std::string_view kKeyRequest = " - premere un tasto";
// A note longer than this would reach column 80 and could scroll the screen.
constexpr size_t kNoteWidth = 79;

// Why the paper copy is lost.
std::string printerFailureNote(PrinterFailure failure) {
  std::string note = printerTroubleText(failure.trouble);
  if (failure.uncertain) note += ", esito incerto";
  return note + std::string(kKeyRequest);
}

// Which fertilisers the listing could not show, and why, in `width`
// characters: without the why when so long a message leaves too little
// room for the numbers.
std::string unreadableLine(const UnreadableRecords& unreadable, size_t width) {
  const std::string why = std::string(": ") + runTimeErrorMessage(unreadable.firstError);
  const std::string line = unreadableRecordsText(unreadable, true, width - std::min(width, why.size())) + why;
  return line.size() <= width ? line : unreadableRecordsText(unreadable, true, width);
}

std::string readFailureNote(const UnreadableRecords& unreadable) {
  return unreadableLine(unreadable, kNoteWidth - kKeyRequest.size()) + std::string(kKeyRequest);
}

// Under the closing rule, in light red, until a key: one note a row when
// the rows down to 24 hold them all, else one after the other on the row
// under the rule, a key each.  The screen never scrolls.  Keys typed while
// the listing ran or the printer was awaited are not taken for them.
void showNotesUntilKey(TextConsole& console, const std::vector<std::string>& notes) {
  console.discardTypedKeys();
  const int row = console.cursorRow();
  const bool eachOnItsRow = row + static_cast<int>(notes.size()) - 1 <= kNoticeRow;
  console.setColour(Colour::LightRed, Colour::Black);
  size_t shownWidth = 0;
  for (size_t i = 0; i < notes.size(); ++i) {
    console.moveCursor(eachOnItsRow ? row + static_cast<int>(i) : row, 1);
    // Blanks cover what is left of a longer note shown before on this row.
    console.writeText(notes[i] + std::string(shownWidth - std::min(shownWidth, notes[i].size()), ' '),
                      PrintEnding::Stay);
    if (!eachOnItsRow && i + 1 < notes.size()) {
      console.waitAnyKey();
      shownWidth = notes[i].size();
    }
  }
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

  // A record that cannot be read is no absent record: it is named at the end.
  UnreadableRecords unreadable;
  for (int n = 1; n <= catalogueCapacity; ++n) {
    FertiliserRecord record;
    if (const int readError = catalogue.readRecord(n, record); readError != 0) {
      unreadable.add(n, readError);
      continue;
    }
    if (!record.isPresent()) continue;
    const std::string line = listingLine(n, record);
    if (listToPrinter) printer.writeText(onPaper(line), PrintEnding::NewLine);
    console.writeGlyphs(line, PrintEnding::NewLine);
  }

  console.writeText(kListingRule, PrintEnding::NewLine);
  std::vector<std::string> notes;
  if (unreadable.any()) notes.push_back(readFailureNote(unreadable));
  if (!listToPrinter) {
    if (notes.empty())
      console.waitAnyKey();
    else
      showNotesUntilKey(console, notes);
    return;
  }
  printer.writeText(kListingRule, PrintEnding::NewLine);
  // The paper copy says that it is not whole, since it outlives the screen.
  if (unreadable.any()) printer.writeText(unreadableLine(unreadable, kNoteWidth), PrintEnding::NewLine);
  printer.writeText("\x0c", PrintEnding::NewLine);  // ends the page and the job
  awaitPrinter(console, printer);
  if (printer.lastFailure().failed()) notes.push_back(printerFailureNote(printer.lastFailure()));
  if (!notes.empty()) showNotesUntilKey(console, notes);
}
