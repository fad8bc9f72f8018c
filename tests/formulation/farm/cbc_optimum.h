// coinor-cbc as the independent solver of the farm's cross-checks: a model
// in CPLEX LP format solved to a gap of 0.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

// cbc's optimum of `model`, written in `folder`, or NaN when it found none;
// `options` go before the solve (e.g. a tighter integer tolerance).
inline double cbcOptimum(const std::string& folder, const std::string& model, const std::string& options = "") {
  const std::string lpFile = folder + "/farm.lp", solution = folder + "/farm.sol";
  std::ofstream(lpFile) << model;
  std::remove(solution.c_str());
  const std::string command = "cbc " + lpFile + " " + options + " -ratioGap 0 -allowableGap 1e-9 -solve -solution " +
                              solution + " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return std::nan("");
  std::ifstream in(solution);
  std::string first;
  std::getline(in, first);
  if (first.rfind("Optimal", 0) != 0) return std::nan("");
  return std::stod(first.substr(first.rfind(' ') + 1));
}
