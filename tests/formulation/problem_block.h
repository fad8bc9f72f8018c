// A least-cost problem written as a block of text, the way problems are
// quoted when one is found: "N n", then one "C" line per candidate with its
// seven contents (NutrientForm order) and its cost per quintal, then "T" and
// the seven targets.
#pragma once

#include <sstream>
#include <string>

#include "formulation/formulation_problem.h"

namespace problem_block {

// Reads one block; a malformed block gives back a problem with
// candidateCount -1, which the solver refuses.
inline FormulationProblem parse(const std::string& text) {
  std::istringstream in(text);
  FormulationProblem problem;
  std::string tag;
  int count = -1;
  if (!(in >> tag >> count) || tag != "N" || count < 0 || count > maxCandidateCount) {
    problem.candidateCount = -1;
    return problem;
  }
  bool read = true;
  for (int c = 1; c <= count && read; ++c) {
    read = bool(in >> tag) && tag == "C";
    for (int16_t& content : problem.candidates[c].content) read = read && bool(in >> content);
    read = read && bool(in >> problem.candidates[c].costPerQuintal);
  }
  read = read && bool(in >> tag) && tag == "T";
  for (int16_t& target : problem.target) read = read && bool(in >> target);
  problem.candidateCount = read ? count : -1;
  for (NutrientForm form : nutrientForms) problem.targetText[form] = std::to_string(problem.target[form]);
  return problem;
}

}  // namespace problem_block
