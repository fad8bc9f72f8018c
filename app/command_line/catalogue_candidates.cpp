/*
 * Loads the formulation's candidates by reading records from a catalogue image through a callback,
 * then clears the targets.
 */
#include "app/command_line/catalogue_candidates.h"

#include "app/command_line/target_answers.h"
#include "formulation/load_candidates.h"

CatalogueCandidates candidatesOf(const CatalogueImage& catalogue) {
  CatalogueCandidates found;
  found.problem = loadCandidates([&catalogue](int n) { return catalogue.readRecord(n); });
  clearTargets(found.problem);
  return found;
}
