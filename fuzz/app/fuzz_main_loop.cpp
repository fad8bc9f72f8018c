// The whole main loop over random keys, with a printer that fails when its
// script says so, under the program's error policy.
//
// Input: the catalogue (see wellFormedCatalogueFrom), a byte giving the
// length of the printer's script and the script (see ScriptedPrinterSink),
// then the keys (a byte each, through the mix of session_keys.h, 50 ms
// apart).  The loop
// runs until "Fine" or Esc, or until the keys run out.  Properties:
//  - no shown screen ever has a row 25 other than the one it started with;
//  - the file keeps its invariants, every record as it was or written whole;
//  - the paper gets only whole lines: every byte below 32 it is sent is
//    part of a line end 13, 10 or the form feed that closes a listing.
#include <cstdint>
#include <string>

#include "app/error_policy.h"
#include "app/main_menu.h"
#include "catalogue/catalogue_file.h"
#include "console/printer/printer_channel.h"
#include "console/run_time_error.h"
#include "console/screen/text_console.h"
#include "fuzz/support/fuzz_support.h"
#include "tests/support/catalogue_invariants.h"
#include "tests/support/scripted_terminal.h"
#include "tests/support/session_keys.h"

namespace {

// Checks every screen as it is shown.
struct RowTwentyFiveWatch : ScriptedTerminal {
  using ScriptedTerminal::ScriptedTerminal;
  void show(const ScreenGrid& grid) override {
    ScriptedTerminal::show(grid);
    requireOnScreen(cellsText(grid, 25, 1, 6) == "row 25", "row 25 keeps what it showed", grid);
  }
};

bool onlyWholeLines(const std::string& paper) {
  for (size_t i = 0; i < paper.size(); ++i) {
    const auto c = static_cast<uint8_t>(paper[i]);
    if (c >= 32 || c == 12) continue;
    const bool lineEnd =
        (c == 13 && i + 1 < paper.size() && paper[i + 1] == 10) || (c == 10 && i > 0 && paper[i - 1] == 13);
    if (!lineEnd) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ScratchFile scratch;
  putErrorPolicyInForce();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string before;
  size_t used = wellFormedCatalogueFrom(input, before);
  scratch.write(before);
  const size_t scriptLength = used < size ? data[used++] : 0;
  const std::string_view script = input.substr(std::min(used, size), scriptLength);
  used = std::min(size, used + scriptLength);

  FakeClock clock;
  RowTwentyFiveWatch terminal(&clock);
  TextConsole console(terminal, clock);
  console.moveCursor(25, 1);
  console.writeText("row 25", PrintEnding::Stay);
  ScriptedPrinterSink sink(script);
  PrinterChannel printer(sink);
  // A key a moment after the other, as typed: a screen that empties the
  // keyboard before it asks does not take them all at once.
  for (size_t i = used; i < size; ++i) terminal.typeAt(clock.now + 0.05 * double(i - used + 1), sessionKey(data[i]));
  {
    CatalogueFile catalogue(scratch.path());
    catalogue.openCatalogue();
    try {
      runMainMenu(console, printer, catalogue);
    } catch (const ScriptExhausted&) {}
  }
  const std::string after = scratch.read();
  require(catalogueFault(after).empty(), "the catalogue keeps its invariants");
  require(changeFault(before, after).empty(), "every record is as it was or written whole");
  require(onlyWholeLines(sink.sent), "the paper gets only whole lines");
  return 0;
}
