// The fertilisers that take part in a least-cost formulation: every present
// catalogue record, in record-number order.
#pragma once

#include <functional>

#include "catalogue/catalogue_file.h"
#include "catalogue/fertiliser_record.h"
#include "catalogue/unreadable_records.h"
#include "formulation/formulation_problem.h"

// Reads records 1 to 100 (all of them, no early stop) and makes each present
// one the next candidate.  The targets are left empty.  A record that cannot
// be read takes no part and is noted in `unreadable`: a problem without it
// may have a wrong answer, so it is not to be solved.
FormulationProblem loadCandidates(CatalogueFile& catalogue, UnreadableRecords& unreadable);

// The same from any source of records 1 to 100 that gives the record or the
// FileError of a failed read, as CatalogueFile::readRecord does.
FormulationProblem loadCandidates(const std::function<Expected<FertiliserRecord, FileError>(int)>& readRecord,
                                  UnreadableRecords& unreadable);

// The same from a source whose reads cannot fail (the whole file read at once).
FormulationProblem loadCandidates(const std::function<FertiliserRecord(int)>& readRecord);
