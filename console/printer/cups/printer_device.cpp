/*
 * Supplies the program's printer as a newly allocated CUPS sink.
 */
#include "console/printer/cups/printer_device.h"

#include "console/printer/cups/cups_printer_sink.h"

std::unique_ptr<PrinterSink> openDefaultPrinter() { return std::make_unique<CupsPrinterSink>(); }
