#pragma once

class TextConsole;
class CatalogueFile;

// Main-menu entry 3: the targets, the least-cost solution and its report.
void runOptimisation(TextConsole& console, CatalogueFile& catalogue);
