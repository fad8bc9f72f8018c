// The fertilisers that take part in a least-cost formulation: every present
// catalogue record, in record-number order.
#pragma once

#include "formulation/formulation_problem.h"

class CatalogueFile;

// Reads records 1 to 100 (all of them, no early stop) and makes each present
// one the next candidate.  The targets are left empty.
FormulationProblem loadCandidates(CatalogueFile& catalogue);
