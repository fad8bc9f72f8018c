#include "formulation/load_candidates.h"

#include "catalogue/catalogue_file.h"

namespace {

CandidateFertiliser candidateFrom(const FertiliserRecord& record) {
  CandidateFertiliser candidate;
  candidate.name = record.name();
  for (int k = 0; k < kNutrientFormCount; ++k) candidate.content[k + 1] = record.contentValue(kNutrientForms[k]);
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
