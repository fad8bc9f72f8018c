// Where the printer channel's bytes go: the first parallel printer of the
// machine.  Every method returns 0 on success or the run-time error number
// that matches the printer's state (68 no printer, 24 not ready or timed out,
// 27 out of paper, 25 write fault, 57 any other failure).  Real:
// CupsPrinterSink (cups/, handed out by openDefaultPrinter() in
// cups/printer_device.h).  Test fake: FakePrinterSink
// (tests/support/fake_printer_sink.h).
#pragma once

#include <string_view>

struct PrinterSink {
  virtual ~PrinterSink() = default;
  // Opens the printer for output; on failure the channel stays closed.
  virtual int open() = 0;
  // Sends bytes unchanged.
  virtual int send(std::string_view bytes) = 0;
  // Ends the current page stream (after a form feed) and hands it over.
  virtual int finishJob() = 0;
  // Hands over anything still pending and closes; called at program end.
  // Never fails: nobody is left to tell.
  virtual void close() = 0;
};
