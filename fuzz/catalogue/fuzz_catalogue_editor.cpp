// The insert, search and modify screen over random keys, on a catalogue only
// this program could have written but whose fields may hold any byte.
//
// Input: the catalogue (see wellFormedCatalogueFrom), then the keys (a byte
// each, through the mix of session_keys.h).  The screen runs until it goes
// back to the menu or the keys run out.  Properties:
//  - the file keeps its invariants: a length that is a multiple of 47, every
//    record never written or status "P" or "V" with the line end 10, 13;
//  - every record is as it was or written whole, and the file only grows;
//  - row 25, which the program never writes, keeps what it showed.
#include <cstdint>
#include <string>

#include "catalogue/catalogue_file.h"
#include "catalogue/screens/catalogue_editor.h"
#include "console/run_time_error.h"
#include "console/screen/text_console.h"
#include "fuzz/support/fuzz_support.h"
#include "tests/support/catalogue_invariants.h"
#include "tests/support/scripted_terminal.h"
#include "tests/support/session_keys.h"

namespace {
void ignoreError(int) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ScratchFile scratch;
  setRunTimeErrorHandler(ignoreError);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string before;
  const size_t used = wellFormedCatalogueFrom(input, before);
  scratch.write(before);

  FakeClock clock;
  ScriptedTerminal terminal(&clock);
  TextConsole console(terminal, clock);
  console.moveCursor(25, 1);
  console.writeText("row 25", PrintEnding::Stay);
  for (size_t i = used; i < size; ++i) terminal.type(sessionKey(data[i]));
  {
    CatalogueFile catalogue(scratch.path());
    catalogue.openCatalogue();
    try {
      runCatalogueEditor(console, catalogue);
    } catch (const ScriptExhausted&) {}
  }
  const std::string after = scratch.read();
  require(catalogueFault(after).empty(), "the catalogue keeps its invariants");
  require(changeFault(before, after).empty(), "every record is as it was or written whole");
  requireOnScreen(cellsText(console.grid(), 25, 1, 6) == "row 25", "row 25 keeps what it showed", console.grid());
  return 0;
}
