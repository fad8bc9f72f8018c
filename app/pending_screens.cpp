// TEMPORARY: stands in for screens still being written.
#include "formulation/optimisation_screen.h"
void runOptimisation(TextConsole&, CatalogueFile&) {}
