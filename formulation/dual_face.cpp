#include "formulation/dual_face.h"

#include <glpk.h>

#include <algorithm>
#include <cmath>

namespace {

// The library counts rows and columns from 1; its columns here are the duals
// and its rows the columns of the least-cost problem, plus the worth row.
constexpr double kWorthShare = 1e-11;
constexpr double kTolerance = 1e-10;

int boundsOf(DualSign sign) {
  switch (sign) {
    case DualSign::AtLeastZero: return GLP_LO;
    case DualSign::AtMostZero: return GLP_UP;
    default: return GLP_FR;
  }
}

}  // namespace

struct DualFace::Programme {
  glp_prob* lp = glp_create_prob();
  int dualCount = 0;
  bool solvedOnce = false;
  ~Programme() { glp_delete_prob(lp); }
};

DualFace::DualFace(const DualFaceProblem& problem) : programme_(std::make_unique<Programme>()) {
  glp_prob* lp = programme_->lp;
  const int m = int(problem.duals.size());
  const int n = int(problem.columns.size());
  programme_->dualCount = m;
  glp_set_obj_dir(lp, GLP_MIN);
  glp_add_cols(lp, m);
  for (int k = 0; k < m; ++k) glp_set_col_bnds(lp, k + 1, boundsOf(problem.duals[size_t(k)]), 0.0, 0.0);
  glp_add_rows(lp, n + 1);
  std::vector<int> rows{0}, columns{0};
  std::vector<double> values{0.0};
  auto add = [&](int row, int column, double value) {
    if (value == 0.0) return;
    rows.push_back(row);
    columns.push_back(column);
    values.push_back(value);
  };
  for (int j = 0; j < n; ++j) {
    glp_set_row_bnds(lp, j + 1, GLP_UP, 0.0, problem.costs[size_t(j)]);
    for (int k = 0; k < m; ++k) add(j + 1, k + 1, problem.columns[size_t(j)][size_t(k)]);
  }
  // No dual is worth more than the optimum (weak duality), so the face is
  // the dual polyhedron cut by worth at least the optimum less round-off.
  const double slack = kWorthShare * std::max(1.0, std::fabs(problem.optimum));
  glp_set_row_bnds(lp, n + 1, GLP_LO, problem.optimum - slack, 0.0);
  for (int k = 0; k < m; ++k) add(n + 1, k + 1, problem.rightHandSides[size_t(k)]);
  glp_load_matrix(lp, int(rows.size()) - 1, rows.data(), columns.data(), values.data());
}

DualFace::~DualFace() = default;

FaceMinimum DualFace::least(const std::vector<double>& weights) {
  glp_prob* lp = programme_->lp;
  for (int k = 0; k < programme_->dualCount; ++k) glp_set_obj_coef(lp, k + 1, weights[size_t(k)]);
  glp_smcp parameters;
  glp_init_smcp(&parameters);
  parameters.msg_lev = GLP_MSG_OFF;
  // Held far tighter than the library's defaults (1e-7): the least value is
  // a price told to the cent, true as written.
  parameters.tol_bnd = kTolerance;
  parameters.tol_dj = kTolerance;
  // The first solve finds a point of the face; the next ones start from the
  // last optimal basis, which stays feasible since only the objective moved.
  if (!programme_->solvedOnce) glp_std_basis(lp);
  programme_->solvedOnce = true;
  if (glp_simplex(lp, &parameters) != 0) {
    programme_->solvedOnce = false;
    return {};
  }
  switch (glp_get_status(lp)) {
    case GLP_OPT: return {FaceMinimum::Least, glp_get_obj_val(lp)};
    case GLP_UNBND: return {FaceMinimum::UnboundedBelow, 0.0};
    default: programme_->solvedOnce = false; return {};
  }
}
