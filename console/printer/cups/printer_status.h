// What the print server tells about a destination, and the run-time error
// number that state means for the program.
#pragma once

#include <string>
#include <vector>

struct PrinterStatus {
  int state = 3;            // printer-state: 3 idle, 4 processing, 5 stopped
  bool accepting = true;    // printer-is-accepting-jobs
  std::vector<std::string> reasons;  // printer-state-reasons, "none" left out
};

// 0 when the destination can take a job now, else the error that matches:
// out of paper 27, off line or timed out 24, a fault 25, stopped or
// refusing jobs 24.  A more telling reason wins over the plain state.
int printerStatusError(const PrinterStatus& status);
