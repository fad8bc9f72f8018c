#pragma once

#include "formulation/farm/area_purchase.h"
#include "formulation/limits/mix_limits.h"

class TextConsole;
class CatalogueFile;

// Main-menu entry 3: the targets, the least-cost solution and its report.
void runOptimisation(TextConsole& console, CatalogueFile& catalogue);

// The same within `limits`; with none it is runOptimisation itself.
void runOptimisation(TextConsole& console, CatalogueFile& catalogue, const MixLimits& limits);

// The same, the answer kept in `last` when it is an optimal one.
void runOptimisation(TextConsole& console, CatalogueFile& catalogue, const MixLimits& limits, SessionAnswer& last);
