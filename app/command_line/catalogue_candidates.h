// The candidates of the least-cost formulation taken from a catalogue read
// in one go, with the catalogue number of each.
#pragma once

#include "app/command_line/answer_formats.h"
#include "catalogue/exchange/catalogue_image.h"
#include "formulation/formulation_problem.h"

struct CatalogueCandidates {
  FormulationProblem problem;  // candidates as the targets screen loads them; targets all "0"
  CandidateNumbers numbers{};  // numbers[c]: the catalogue number of candidate c
};

CatalogueCandidates candidatesOf(const CatalogueImage& catalogue);
