#pragma once

class TextConsole;
class PrinterChannel;
class CatalogueFile;

// Main-menu entry 2: every present fertiliser on the screen, or on the screen
// and the printer.
void runCatalogueListing(TextConsole& console, PrinterChannel& printer, CatalogueFile& catalogue);
