/*
 * Builds the solver's problem from a catalogue and numbers its present records in ascending order,
 * which must be the order loadCandidates takes them in.
 */
#include "app/command_line/catalogue_candidates.h"

#include "app/command_line/target_answers.h"
#include "formulation/load_candidates.h"

CatalogueCandidates candidatesOf(const CatalogueImage& catalogue) {
  CatalogueCandidates found;
  found.problem = loadCandidates([&catalogue](int n) { return catalogue.readRecord(n); });
  int c = 0;
  for (int n = 1; n <= catalogueCapacity; ++n)
    if (catalogue.readRecord(n).isPresent()) found.numbers[++c] = n;
  clearTargets(found.problem);
  return found;
}
