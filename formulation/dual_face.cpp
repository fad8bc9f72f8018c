#include "formulation/dual_face.h"

#include <glpk.h>

#include <algorithm>
#include <cmath>

#include "formulation/library_guard.h"

namespace {

// Tighter than the library's defaults (1e-7): a least value is a price told
// to the cent.  Where round-off makes the tight tolerances find no point of
// the face at all, the defaults are asked next.  A face of a hundred candidates takes a few dozen pivots; a
// solve that runs far beyond that is cycling on round-off and gives no
// answer.
constexpr double kTightTolerance = 1e-10;
constexpr double kDefaultTolerance = 1e-7;
constexpr int kPivotLimit = 5000;
constexpr double kWorthShare = 1e-11;

int boundsOf(DualSign sign) {
  switch (sign) {
    case DualSign::AtLeastZero: return GLP_LO;
    case DualSign::AtMostZero: return GLP_UP;
    case DualSign::Zero: return GLP_FX;
    default: return GLP_FR;
  }
}

// The status of the solve, 0 when the library gave up, libraryFailed when
// it failed and its environment, `lp` included, was freed.
int solve(glp_prob* lp, double tolerance) {
  glp_smcp parameters;
  glp_init_smcp(&parameters);
  parameters.msg_lev = GLP_MSG_OFF;
  parameters.tol_bnd = tolerance;
  parameters.tol_dj = tolerance;
  parameters.it_lim = kPivotLimit;
  const int run = guardedSimplex(lp, parameters);
  if (run == libraryFailed) return libraryFailed;
  return run == 0 ? glp_get_status(lp) : 0;
}

// The greatest worth first, then the face held to it: its last row bounded
// below at that worth less 1e-11 of it.  Without a greatest worth every
// least value fails: the face is left empty.
bool holdGreatestWorth(glp_prob* lp, const std::vector<double>& rightHandSides) {
  const int m = int(rightHandSides.size());
  const int worthRow = glp_get_num_rows(lp);
  glp_set_obj_dir(lp, GLP_MAX);
  for (int k = 0; k < m; ++k) glp_set_obj_coef(lp, k + 1, rightHandSides[size_t(k)]);
  int status = solve(lp, kTightTolerance);
  if (status != GLP_OPT && status != libraryFailed) status = solve(lp, kDefaultTolerance);
  if (status == libraryFailed) return false;
  const double optimum = status == GLP_OPT ? glp_get_obj_val(lp) : HUGE_VAL;
  glp_set_row_bnds(lp, worthRow, GLP_LO, optimum - kWorthShare * std::max(1.0, std::fabs(optimum)), 0.0);
  glp_set_obj_dir(lp, GLP_MIN);
  return true;
}

}  // namespace

// The library counts rows and columns from 1; its columns here are the duals
// and its rows the columns of the least-cost problem.
struct DualFace::Programme {
  LibraryProblem problem;
  int dualCount = 0;
};

DualFace::DualFace(const DualFaceProblem& problem) : programme_(std::make_unique<Programme>()) {
  glp_prob* lp = programme_->problem.get();
  const int m = int(problem.duals.size());
  const int n = int(problem.columns.size());
  programme_->dualCount = m;
  glp_set_obj_dir(lp, GLP_MIN);
  if (m > 0) glp_add_cols(lp, m);  // the library refuses to add none
  for (int k = 0; k < m; ++k) glp_set_col_bnds(lp, k + 1, boundsOf(problem.duals[size_t(k)]), 0.0, 0.0);
  if (n == 0) return;
  glp_add_rows(lp, n);
  std::vector<int> rows{0}, columns{0};
  std::vector<double> values{0.0};
  const bool byWorth = !problem.rightHandSides.empty();
  for (int j = 0; j < n; ++j) {
    const double cost = problem.costs[size_t(j)];
    const bool used = !byWorth && problem.used[size_t(j)];
    glp_set_row_bnds(lp, j + 1, used ? GLP_FX : GLP_UP, cost, cost);
    for (int k = 0; k < m; ++k) {
      const double value = problem.columns[size_t(j)][size_t(k)];
      if (value == 0.0) continue;
      rows.push_back(j + 1);
      columns.push_back(k + 1);
      values.push_back(value);
    }
  }
  if (byWorth) {
    glp_add_rows(lp, 1);
    glp_set_row_bnds(lp, n + 1, GLP_FR, 0.0, 0.0);
    for (int k = 0; k < m; ++k) {
      if (problem.rightHandSides[size_t(k)] == 0.0) continue;
      rows.push_back(n + 1);
      columns.push_back(k + 1);
      values.push_back(problem.rightHandSides[size_t(k)]);
    }
  }
  glp_load_matrix(lp, int(rows.size()) - 1, rows.data(), columns.data(), values.data());
  glp_std_basis(lp);
  if (byWorth) holdGreatestWorth(lp, problem.rightHandSides);
}

DualFace::~DualFace() = default;

// Only the objective moves between solves, so the last optimal basis stays
// feasible and the next solve starts from it.
FaceMinimum DualFace::least(const std::vector<double>& weights) {
  if (programme_->problem.lost()) return {};
  glp_prob* lp = programme_->problem.get();
  for (int k = 0; k < programme_->dualCount; ++k) glp_set_obj_coef(lp, k + 1, weights[size_t(k)]);
  int status = solve(lp, kTightTolerance);
  if (status != GLP_OPT && status != GLP_UNBND && status != libraryFailed) {
    glp_std_basis(lp);
    status = solve(lp, kDefaultTolerance);
  }
  switch (status) {
    case GLP_OPT: return {FaceMinimum::Least, glp_get_obj_val(lp)};
    case GLP_UNBND: return {FaceMinimum::UnboundedBelow, 0.0};
    default: return {};
  }
}
