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

FormulationProblem loadCandidates(CatalogueFile& catalogue) {
  return loadCandidates([&catalogue](int n) { return catalogue.readRecord(n); });
}

FormulationProblem loadCandidates(const std::function<FertiliserRecord(int)>& readRecord) {
  FormulationProblem problem;
  for (int n = 1; n <= catalogueCapacity; ++n) {
    const FertiliserRecord record = readRecord(n);
    if (!record.isPresent()) continue;
    ++problem.candidateCount;
    problem.candidates[problem.candidateCount] = candidateFrom(record);
  }
  return problem;
}
