// Choosing the program's printer at start-up.
#pragma once

#include <memory>

#include "console/printer/printer_sink.h"

// The print server's default destination (CupsPrinterSink, default limits).
// Nothing is asked of the server before the first open(); never fails.
std::unique_ptr<PrinterSink> openDefaultPrinter();
