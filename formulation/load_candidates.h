// The fertilisers that take part in a least-cost formulation: every present
// catalogue record, in record-number order.
#pragma once

#include <functional>

#include "catalogue/fertiliser_record.h"
#include "formulation/formulation_problem.h"

class CatalogueFile;

// Reads records 1 to 100 (all of them, no early stop) and makes each present
// one the next candidate.  The targets are left empty.
FormulationProblem loadCandidates(CatalogueFile& catalogue);

// The same from any source of records 1 to 100 (the whole file read at once).
FormulationProblem loadCandidates(const std::function<FertiliserRecord(int)>& readRecord);
