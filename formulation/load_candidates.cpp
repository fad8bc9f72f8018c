/*
 * Builds the formulation problem from the present catalogue records, packed without gaps. The
 * catalogue and the cannot-fail source are both wrapped as a reader that fills a record and
 * returns an error code, so a single loop does the work for all.
 */
#include "formulation/load_candidates.h"

#include "catalogue/catalogue_file.h"

// Every catalogue record may take part, so the problem (and the tableau
// sized from it) has room for the whole catalogue.
static_assert(catalogueCapacity <= maxCandidateCount);

namespace {

CandidateFertiliser candidateFrom(const FertiliserRecord& record) {
  CandidateFertiliser candidate;
  candidate.name = record.name();
  for (NutrientForm form : nutrientForms) candidate.content[form] = record.contentValue(form);
  candidate.costPerQuintal = record.costValue();
  return candidate;
}

}  // namespace

FormulationProblem loadCandidates(CatalogueFile& catalogue, UnreadableRecords& unreadable) {
  return loadCandidates([&catalogue](int n, FertiliserRecord& record) { return catalogue.readRecord(n, record); },
                        unreadable);
}

FormulationProblem loadCandidates(const std::function<int(int, FertiliserRecord&)>& readRecord,
                                  UnreadableRecords& unreadable) {
  FormulationProblem problem;
  // A gap or a failed read only skips its number; later records are still read.
  for (int n = 1; n <= catalogueCapacity; ++n) {
    FertiliserRecord record;
    if (const int readError = readRecord(n, record); readError != 0) {
      unreadable.add(n, readError);
      continue;
    }
    if (!record.isPresent()) continue;
    // Positions start at 1 and differ from record numbers after a gap: with records 1 and 3
    // present and 2 absent, record 3 is candidate 2 and keeps 3 as its catalogueNumber.
    ++problem.candidateCount;
    problem.candidates[problem.candidateCount] = candidateFrom(record);
    problem.candidates[problem.candidateCount].catalogueNumber = n;
  }
  return problem;
}

FormulationProblem loadCandidates(const std::function<FertiliserRecord(int)>& readRecord) {
  UnreadableRecords none;
  return loadCandidates(
      [&readRecord](int n, FertiliserRecord& record) {
        // Returning 0 each time means no read error is ever noted, so `none` can be dropped.
        record = readRecord(n);
        return 0;
      },
      none);
}
