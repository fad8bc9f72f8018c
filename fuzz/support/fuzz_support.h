// What the screen-level fuzz targets share: a property check that says what
// failed, a scratch catalogue file, and a printer that can be told to fail.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/printer/printer_sink.h"
#include "console/screen/terminal.h"
#include "tests/support/temporary_folder.h"

// Takes bytes from the input, zero once it runs out.
struct InputBytes {
  const uint8_t* data;
  size_t size;
  size_t used = 0;
  uint8_t next() { return used < size ? data[used++] : 0; }
  bool left() const { return used < size; }
};

// A run-time error handler that lets the failing step go, as the program's
// error policy does, noting nothing.
inline void ignoreRunTimeError(int) {}

// Aborts with `what` on stderr when `condition` is false: a finding.
void require(bool condition, const char* what);
// The same for a property of a screen, which is shown with it.
void requireOnScreen(bool condition, const char* what, const ScreenGrid& grid);

// One file in a private folder made for the process, rewritten by each run.
class ScratchFile {
 public:
  ScratchFile() : path_(folder_.path() + "/ZOLMIRA.REL") {}
  const std::string& path() const { return path_; }
  void write(std::string_view bytes) const;
  std::string read() const;

 private:
  TemporaryFolder folder_{"zolmira-fuzz"};
  std::string path_;
};

// A catalogue only this program could have written, made from fuzz bytes:
// the first tells how many records, each record takes a status byte ("P",
// "V" or never written) and 44 bytes of fields as they come, any byte at
// all, and the line end 10, 13.  Returns what it used of `bytes`.
size_t wellFormedCatalogueFrom(std::string_view bytes, std::string& file);

// Keeps what the printer was sent.  Its answers come from a script of
// bytes: each open, send, hand-over and wait for the outcome takes the next
// byte and fails when the byte says so (a quarter of the bytes), with one of
// the printer's troubles.
struct ScriptedPrinterSink : PrinterSink {
  explicit ScriptedPrinterSink(std::string_view script = {}) : script(script) {}
  PrinterFailure open() override { return nextAnswer(); }
  PrinterFailure send(std::string_view bytes) override;
  PrinterFailure finishJob() override { return nextAnswer(); }
  std::optional<PrinterFailure> awaitOutcome(std::chrono::milliseconds) override { return nextAnswer(); }
  void close() override {}
  PrinterFailure nextAnswer();

  std::string_view script;
  size_t used = 0;
  std::string sent;
};
