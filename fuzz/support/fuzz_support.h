// What the screen-level fuzz targets share: a property check that says what
// failed, a scratch catalogue file, and a printer that can be told to fail.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/fertiliser_record.h"
#include "console/printer/printer_sink.h"
#include "console/screen/terminal.h"

// Aborts with `what` on stderr when `condition` is false: a finding.
void require(bool condition, const char* what);
// The same for a property of a screen, which is shown with it.
void requireOnScreen(bool condition, const char* what, const ScreenGrid& grid);

// One file in a private folder made for the process, rewritten by each run.
class ScratchFile {
 public:
  ScratchFile();
  const std::string& path() const { return path_; }
  void write(std::string_view bytes) const;
  std::string read() const;

 private:
  std::string path_;
};

// Records 1..n of a catalogue as they lie in `bytes`; zero bytes past its end.
FertiliserRecord recordAt(std::string_view bytes, int n);

// True for a file only this program could have written: a length that is a
// multiple of 47 and at most 100 records, and every record either never
// written (all zero) or status "P" or "V" with the line end 10, 13.
bool isWellFormedCatalogue(std::string_view bytes);

// Keeps what the printer was sent.  Its answers come from a script of
// bytes: each open or send takes the next byte and fails when the byte says
// so (a quarter of the bytes), with one of the printer's error numbers.
struct ScriptedPrinterSink : PrinterSink {
  explicit ScriptedPrinterSink(std::string_view script = {}) : script(script) {}
  int open() override { return nextAnswer(); }
  int send(std::string_view bytes) override;
  int finishJob() override { return nextAnswer(); }
  void close() override {}
  int nextAnswer();

  std::string_view script;
  size_t used = 0;
  std::string sent;
  int failures = 0;
};
