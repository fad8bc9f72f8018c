#pragma once

#include "formulation/farm/area_purchase.h"

class TextConsole;
class CatalogueFile;

// Main-menu entry 3: the targets, the least-cost solution and its report.
void runOptimisation(TextConsole& console, CatalogueFile& catalogue);

// The same, the answer kept in `last` when it is an optimal one.
void runOptimisation(TextConsole& console, CatalogueFile& catalogue, SessionAnswer& last);
