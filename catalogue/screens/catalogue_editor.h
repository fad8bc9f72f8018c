#pragma once

class TextConsole;
class CatalogueFile;

// Main-menu entry 1: look a fertiliser up by number, enter, change or delete
// it, pass after pass, until an empty number.
void runCatalogueEditor(TextConsole& console, CatalogueFile& catalogue);
