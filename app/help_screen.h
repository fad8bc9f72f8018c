#pragma once

class TextConsole;

// Main-menu entry 4: one page on the least-cost formulation, until any key.
void showHelp(TextConsole& console);
