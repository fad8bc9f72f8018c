// Why the printer did not take a listing, in the terms the user can act on,
// and the run-time error number each cause raises for the error policy.
#pragma once

enum class PrinterTrouble {
  None,
  NoServer,            // no print server to talk to
  NoDefaultPrinter,    // a server, but no default destination on it
  StoppedOrRejecting,  // the queue is stopped or refuses jobs
  OutOfPaper,
  OffLine,
  Fault,         // any other fault the printer reports
  NotAnswering,  // the server took the connection but did not answer in time
  Other,         // a failure that says nothing more definite
};

struct PrinterFailure {
  PrinterTrouble trouble = PrinterTrouble::None;
  // The server may still have the job: it stopped answering after taking it,
  // and cancelling it could not be confirmed.
  bool uncertain = false;

  bool failed() const { return trouble != PrinterTrouble::None; }
};

// 68 no server or no default printer, 24 stopped, refusing, off line or not
// answering, 27 out of paper, 25 a fault, 57 anything else; 0 for None.
int errorNumberFor(PrinterTrouble trouble);

// The cause in Italian (code page 437); "" for None.
const char* printerTroubleText(PrinterTrouble trouble);
