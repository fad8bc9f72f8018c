// What the print server tells about a destination, and what that state
// means for a listing.
#pragma once

#include <string>
#include <vector>

#include "console/printer/printer_failure.h"

struct PrinterStatus {
  int state = 3;                     // printer-state: 3 idle, 4 processing, 5 stopped
  bool accepting = true;             // printer-is-accepting-jobs
  std::vector<std::string> reasons;  // printer-state-reasons, "none" left out
};

// None when the destination can take a job now, else what stops it: out of
// paper, off line (or timed out), a fault, stopped or refusing jobs.  A more
// telling reason wins over the plain state.
PrinterTrouble printerStatusTrouble(const PrinterStatus& status);
