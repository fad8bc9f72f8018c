#pragma once

class TextConsole;
class PrinterChannel;
class CatalogueFile;

// The main screen, drawn anew every time round, and the screen its menu
// chooses.  Returns when the user chose "Fine" or pressed Esc.
void runMainMenu(TextConsole& console, PrinterChannel& printer, CatalogueFile& catalogue);
