// "Superficie e sacchi", from the main screen's F3: the session's last
// least-cost answer taken to a field of the area the user types, with the
// whole bags to buy of each fertiliser (from ZOLMIRA-SACCHI.csv beside the
// catalogue, when there is one) and their cost, on the screen and, when
// asked, on the printer.
#pragma once

#include <string>

#include "formulation/farm/area_purchase.h"

class TextConsole;
class PrinterChannel;

// The packs file beside the catalogue at `cataloguePath`.
std::string packsPathBeside(const std::string& cataloguePath);

void runAreaScreen(TextConsole& console, PrinterChannel& printer, const std::string& cataloguePath,
                   const SessionAnswer& answer);
