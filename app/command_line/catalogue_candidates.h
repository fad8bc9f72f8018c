// The candidates of the least-cost formulation taken from a catalogue read
// in one go; each knows its catalogue number.
#pragma once

#include "catalogue/exchange/catalogue_image.h"
#include "formulation/formulation_problem.h"

struct CatalogueCandidates {
  FormulationProblem problem;  // candidates as the targets screen loads them; targets all "0"
};

CatalogueCandidates candidatesOf(const CatalogueImage& catalogue);
