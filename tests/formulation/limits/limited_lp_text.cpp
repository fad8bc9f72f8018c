/*
 * Writes the least-cost mix as LP text and has GLPK or cbc answer it, as a reference for the
 * tests. limitedLpText first folds the limits into one dose record per candidate, then writes the
 * cost, the nutrient rows, the switch rows and the bounds. Variable x1 is the dose of candidate 1
 * and y1 its on-off switch, and switches appear only when some limit needs them. An empty text
 * means the pass cannot be met, and both solvers report it as infeasible without running.
 * solveBothPasses tries the exact targets first and turns to the minimums only when those are
 * infeasible.
 */
#include "tests/formulation/limits/limited_lp_text.h"

#include <glpk.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

// Infinity means no upper bound: std::min against it keeps the other value, and it has to be
// tested for before writing, as the rows and bounds below do.
constexpr double kNone = std::numeric_limits<double>::infinity();
// A switch row needs a finite factor, so in a programme with switches no dose can pass this
// figure; one without switches has no such ceiling.
constexpr double kLargestSwitchedDose = 10000.0;

// Seventeen significant digits bring a double back unchanged when the text is read.
std::string number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// lower holds in any case, while whenUsed binds only a dose that is not 0.
struct Dose {
  double lower = 0.0, upper = kNone, whenUsed = 0.0;
};

std::string temporaryPath(const char* suffix) {
  // mkstemp fills in the X's in place, so this has to be a writable array and not a pointer to a
  // literal.
  char pattern[] = "/tmp/zolmira-lp-XXXXXX";
  const int fd = mkstemp(pattern);
  if (fd >= 0) close(fd);
  std::remove(pattern);
  return std::string(pattern) + suffix;
}

// " + 5 x1" or " - 5 x1": LP text allows no "+ -".
std::string term(double coefficient, const std::string& variable) {
  return (coefficient < 0 ? " - " : " + ") + number(std::fabs(coefficient)) + " " + variable;
}

}  // namespace

std::string limitedLpText(const FormulationProblem& problem, const MixLimits& limits, int pass,
                          const std::vector<double>* fixedDoses) {
  const int n = problem.candidateCount;
  std::vector<Dose> dose(size_t(n) + 1);
  PerNutrientForm<double> cap{};
  cap.fill(kNone);
  double overrun = kNone;
  int most = 0;
  double allWhenUsed = 0.0;
  // The value for all candidates is looked up in a loop of its own, so that it cannot overwrite a
  // candidate's own value that stands earlier in the list.
  for (const MixLimit& limit : limits.items) {
    if (limit.kind == LimitKind::MinimumWhenUsed && limit.number == 0) allWhenUsed = limit.value;
  }
  for (int c = 1; c <= n; ++c) dose[size_t(c)].whenUsed = allWhenUsed;
  for (const MixLimit& limit : limits.items) {
    // Number 0 and numbers past the last candidate index no dose of this problem, so limits on a
    // dose skip them.
    const bool own = limit.number >= 1 && limit.number <= n;
    switch (limit.kind) {
      case LimitKind::DoseMinimum:
        // Repeated limits on one dose narrow it: minimums of 1 and 2 leave 2, and maximums keep
        // the smaller.
        if (own) dose[size_t(limit.number)].lower = std::max(dose[size_t(limit.number)].lower, limit.value);
        break;
      case LimitKind::DoseMaximum:
        if (own) dose[size_t(limit.number)].upper = std::min(dose[size_t(limit.number)].upper, limit.value);
        break;
      case LimitKind::Exclusion:
        if (own) dose[size_t(limit.number)].upper = 0.0;
        break;
      case LimitKind::FormCap: cap[limit.form] = std::min(cap[limit.form], limit.value); break;
      case LimitKind::Overrun: overrun = limit.value; break;
      case LimitKind::MinimumWhenUsed:
        // A candidate's own value replaces the general one even when it is smaller: 0.75 stands
        // against 1 for all.
        if (own) dose[size_t(limit.number)].whenUsed = limit.value;
        break;
      case LimitKind::MaxFertilisers: most = int(limit.value); break;
    }
  }
  const bool integer =
      most > 0 || std::any_of(dose.begin() + 1, dose.end(), [](const Dose& d) { return d.whenUsed > 0; });

  std::ostringstream text;
  text << "Minimize\n obj:";
  for (int c = 1; c <= n; ++c) text << term(problem.candidates[size_t(c)].costPerQuintal, "x" + std::to_string(c));
  // Without candidates the objective would be empty, so a dummy x0, fixed at 0 under the bounds,
  // takes its place.
  if (n == 0) text << " 0 x0";
  text << "\nSubject To\n";
  int form = 0;
  for (NutrientForm f : nutrientForms) {
    // Counted before any row is skipped, so a row's name keeps the number of its form.
    ++form;
    const double target = problem.target[f];
    double lower = target;
    double upper = target;
    if (pass == 2) upper = kNone;
    // A target of 40 with an overrun of 10 allows up to 44. A target of 0 is left open, since a
    // percentage of 0 would forbid the form altogether.
    if (pass == 2 && target > 0 && std::isfinite(overrun)) upper = target * (1.0 + overrun / 100.0);
    upper = std::min(upper, cap[f]);
    if (upper < lower) return "";
    std::string row;
    for (int c = 1; c <= n; ++c) {
      const int a = problem.candidates[size_t(c)].content[f];
      if (a != 0) row += term(a, "x" + std::to_string(c));
    }
    if (row.empty()) {
      if (lower > 0 || upper < 0) return "";
      continue;
    }
    // Also reached in pass 2, when a cap equals the target or the overrun is 0.
    if (lower == upper) {
      text << " f" << form << ":" << row << " = " << number(lower) << "\n";
      continue;
    }
    text << " f" << form << "lo:" << row << " >= " << number(lower) << "\n";
    if (upper != kNone) text << " f" << form << "up:" << row << " <= " << number(upper) << "\n";
  }
  // The dose a switch binds at: with contents and cost at least 0, the one
  // that alone meets every target of the forms the candidate brings.
  bool nonNegative = true;
  // One negative content anywhere turns the tightening off for all, since a larger dose of one
  // candidate might then be needed to offset another.
  for (int c = 1; c <= n; ++c)
    for (int16_t a : problem.candidates[size_t(c)].content) nonNegative = nonNegative && a >= 0;
  std::vector<double> switchedUpper(size_t(n) + 1, kLargestSwitchedDose);
  for (int c = 1; c <= n; ++c) {
    const Dose& d = dose[size_t(c)];
    double upper = std::min(d.upper, kLargestSwitchedDose);
    if (nonNegative && problem.candidates[size_t(c)].costPerQuintal >= 0) {
      // Starting from the forced dose and the dose when used keeps the bound from falling below
      // what the candidate must supply once it is switched on.
      double enough = std::max(d.lower, d.whenUsed);
      for (NutrientForm f : nutrientForms) {
        const int a = problem.candidates[size_t(c)].content[f];
        // With targets 92 and 30 and contents 46 and 10, the doses needed are 2 and 3, so 3 is
        // enough for both; beyond that more would only add cost.
        if (a > 0) enough = std::max(enough, std::max(0.0, double(problem.target[f])) / a);
      }
      upper = std::min(upper, enough);
    }
    switchedUpper[size_t(c)] = upper;
  }
  if (integer) {
    for (int c = 1; c <= n; ++c) {
      const Dose& d = dose[size_t(c)];
      const double upper = switchedUpper[size_t(c)];
      // With a dose when used of 0.5 and an upper dose of 3, y = 0 gives x <= 0 and x >= 0, so the
      // dose is 0, while y = 1 gives a dose from 0.5 to 3.
      text << " u" << c << ": x" << c << " - " << number(upper) << " y" << c << " <= 0\n";
      text << " w" << c << ": x" << c << " - " << number(d.whenUsed) << " y" << c << " >= 0\n";
    }
    if (most > 0 && n > 0) {
      text << " most:";
      for (int c = 1; c <= n; ++c) text << " + y" << c;
      text << " <= " << most << "\n";
    }
  }
  text << "Bounds\n";
  if (n == 0) text << " x0 = 0\n";
  for (int c = 1; c <= n; ++c) {
    Dose d = dose[size_t(c)];
    // A forced dose is a used one, so it must also reach the dose when used: 0.2 forced with 0.5
    // when used becomes 0.5.
    if (integer && d.lower > 0) d.lower = std::max(d.lower, d.whenUsed);
    if (integer) d.upper = switchedUpper[size_t(c)];
    // An excluded candidate with a forced dose ends here, its upper bound being 0.
    if (d.upper < d.lower) return "";
    if (fixedDoses) {
      // Within the bounds' round-off, else no answer at all.
      const double x = (*fixedDoses)[size_t(c)];
      // The slack grows with the dose: 1e-7 up to a dose of 1, 3e-6 at 30.
      const double slack = 1e-7 * std::max(1.0, std::fabs(x));
      if (x < d.lower - slack || (std::isfinite(d.upper) && x > d.upper + slack)) return "";
      text << " x" << c << " = " << number(std::clamp(x, d.lower, std::isfinite(d.upper) ? d.upper : x)) << "\n";
      if (integer && dose[size_t(c)].lower > 0) text << " y" << c << " = 1\n";
      continue;
    }
    text << " " << number(d.lower) << " <= x" << c;
    if (d.upper != kNone) text << " <= " << number(d.upper);
    text << "\n";
    if (integer && dose[size_t(c)].lower > 0) text << " y" << c << " = 1\n";
  }
  if (integer && n > 0) {
    text << "Binaries\n";
    for (int c = 1; c <= n; ++c) text << " y" << c << "\n";
  }
  text << "End\n";
  return text.str();
}

// The answer starts as Failed and stays so when the text cannot be read or the run ends in neither
// an optimum nor a proof of infeasibility, so solver trouble is not mistaken for a problem without
// an answer.
TextAnswer solveTextWithGlpk(const std::string& text) {
  TextAnswer answer;
  if (text.empty()) return {TextAnswer::Infeasible, 0.0, {}};
  const std::string path = temporaryPath(".lp");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the solver opens it.
  std::ofstream(path) << text;
  glp_term_out(GLP_OFF);
  glp_prob* lp = glp_create_prob();
  if (glp_read_lp(lp, nullptr, path.c_str()) == 0) {
    if (glp_get_num_int(lp) > 0) {
      glp_iocp parameters;
      glp_init_iocp(&parameters);
      // With the presolver on, glp_intopt solves the relaxation itself; otherwise it would need an
      // optimal basis from an earlier simplex run.
      parameters.presolve = GLP_ON;
      parameters.mip_gap = 0.0;
      parameters.tol_int = 1e-9;
      parameters.msg_lev = GLP_MSG_OFF;
      const int run = glp_intopt(lp, &parameters);
      // Infeasibility can show in two ways: as the presolver's return code, or as the status after
      // a complete run.
      if (run == GLP_ENOPFS || (run == 0 && glp_mip_status(lp) == GLP_NOFEAS)) answer.status = TextAnswer::Infeasible;
      if (run == 0 && glp_mip_status(lp) == GLP_OPT) answer = {TextAnswer::Optimal, glp_mip_obj_val(lp), {}};
    } else {
      glp_smcp parameters;
      glp_init_smcp(&parameters);
      parameters.msg_lev = GLP_MSG_OFF;
      parameters.presolve = GLP_ON;
      const int run = glp_simplex(lp, &parameters);
      if (run == GLP_ENOPFS || (run == 0 && glp_get_status(lp) == GLP_NOFEAS)) answer.status = TextAnswer::Infeasible;
      if (run == 0 && glp_get_status(lp) == GLP_OPT) answer = {TextAnswer::Optimal, glp_get_obj_val(lp), {}};
    }
  }
  glp_delete_prob(lp);
  std::remove(path.c_str());
  return answer;
}

TextAnswer solveTextWithCbc(const std::string& text) {
  TextAnswer answer;
  if (text.empty()) return {TextAnswer::Infeasible, 0.0, {}};
  const std::string path = temporaryPath(".lp");
  const std::string solution = path + ".sol";
  std::ofstream(path) << text;
  const std::string command =
      "cbc " + path + " -ratio 0 -allowableGap 0 -integerTolerance 1e-9 -solve -solu " + solution + " >/dev/null 2>&1";
  if (std::system(command.c_str()) == 0) {
    std::ifstream in(solution);
    std::string first;
    std::getline(in, first);
    if (first.rfind("Optimal", 0) == 0) {
      // "objective value" is 15 characters long, so the number is read from just after it; stod
      // skips the blanks between.
      const size_t at = first.find("objective value");
      if (at != std::string::npos) answer = {TextAnswer::Optimal, std::stod(first.substr(at + 15)), {}};
      // "   index name value reduced", "**" in front of a value off its bounds.
      std::string line;
      while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string word, name;
        double value = 0.0;
        fields >> word;
        if (word == "**") fields >> word;
        fields >> name >> value;
        if (name.size() < 2 || name[0] != 'x') continue;
        const size_t c = size_t(std::stoi(name.substr(1)));
        // The list grows only as far as the highest dose named and gaps read as 0, so it may be
        // shorter than the catalogue and a caller has to pad it before indexing by candidate.
        if (answer.doses.size() <= c) answer.doses.resize(c + 1, 0.0);
        answer.doses[c] = value;
      }
    } else if (first.find("nfeasible") != std::string::npos) {
      // The search leaves out the first letter so that both "Infeasible" and "infeasible" match.
      answer.status = TextAnswer::Infeasible;
    }
  }
  std::remove(path.c_str());
  std::remove(solution.c_str());
  return answer;
}

TwoPassAnswer solveBothPasses(const FormulationProblem& problem, const MixLimits& limits,
                              TextAnswer (*solve)(const std::string&)) {
  const TextAnswer exact = solve(limitedLpText(problem, limits, 1));
  // A failed run also returns here, as pass 1, so that it shows up as a failure and is not hidden
  // by an answer from pass 2.
  if (exact.status != TextAnswer::Infeasible) return {exact, 1};
  return {solve(limitedLpText(problem, limits, 2)), 2};
}
