// The minimums pass begins where the exact pass began: the same candidate
// columns, the same right-hand side, the same phase-one and cost rows, the
// same basis of artificial variables.  Its phase one therefore makes the
// exact pass's first pivots again, cell for cell, until its choice of
// entering column differs: until the phase-one entry of a surplus column
// (which the exact pass does not have) is the most negative one, or the
// exact pass's phase one ends.
//
// So the exact pass carries the seven surplus columns of the minimums pass
// along while the two passes agree, and keeps the minimums pass as it then
// stands.  When the exact targets prove impossible, the minimums pass starts
// from there.  Every cell is computed by the same expression from the same
// operands as in a pass rebuilt from the problem, so its digits are the same;
// only the work is not done twice.
#pragma once

#include <algorithm>

#include "formulation/pivot_rows.h"
#include "formulation/simplex_tableau.h"

namespace simplex {

template <typename Cell>
struct MinimumsStart {
  // While following: the surplus columns of the minimums pass, rows 1..9,
  // the surplus of row r at position r - 1.
  bool following = false;
  Cell surplus[rowStorage][nutrientFormCount];
  // Once kept: the minimums pass as it stood when the passes parted.
  bool kept = false;
  int pivots = 0;  // the phase's pivots so far, which its limits count
  int blockedColumns = 0;
  bool blocked[columnStorage];
  std::array<int, nutrientFormCount + 1> basis;
  std::array<bool, rowStorage> mayNeedFlush;
  Cell cells[rowStorage][columnStorage];  // in the minimums pass's columns
};

// The surplus columns as the minimums pass builds them: -1 in their row (+1
// in a negated row), the opposite in the phase-one row, 0 elsewhere.
template <typename Cell>
void startFollowing(MinimumsStart<Cell>& start, const FormulationProblem& problem) {
  start.following = true;
  start.kept = false;
  for (int r = 1; r <= costRow; ++r) std::fill(start.surplus[r], start.surplus[r] + nutrientFormCount, Cell(0));
  for (int r = 1; r <= nutrientFormCount; ++r) {
    const Cell sign = problem.target[formOfRow(r)] < 0 ? Cell(-1) : Cell(1);
    start.surplus[r][r - 1] = -sign;
    start.surplus[phaseOneRow][r - 1] = sign;
  }
}

// Whether the minimums pass would enter another column than `entering`, the
// exact pass's steepest choice on the phase-one row: a surplus entry below
// the chosen one (the candidates come first, so an equal one loses).
template <typename Cell>
bool minimumsPassParts(const MinimumsStart<Cell>& start, const SimplexTableau<Cell>& t, int entering) {
  const Cell chosen = t.at(phaseOneRow, entering);
  const Cell* row = start.surplus[phaseOneRow];
  return std::any_of(row, row + nutrientFormCount, [chosen](Cell entry) { return entry < chosen; });
}

// The pivot's update of the surplus columns, by the same kernels as the
// tableau's own cells: `factor` is row r's entry in the pivot column (0 for
// a row only flushed), called for every row but p with its factor.
template <typename Cell>
void followRow(MinimumsStart<Cell>& start, int r, const double* pivotSurplus, double factor, double v, Cell flush,
               bool flushOnly) {
  if (flushOnly) {
    flushRow(start.surplus[r], 0, nutrientFormCount - 1, flush);
  } else {
    eliminateRow(start.surplus[r], pivotSurplus, 0, nutrientFormCount - 1, factor, v, flush);
  }
}

// Keeps the minimums pass as it stands now: the exact pass's candidate
// columns and right-hand side, the surplus columns carried along, the basis
// with the artificial variables renumbered past the surplus columns.
template <typename Cell>
void keepMinimumsPass(MinimumsStart<Cell>& start, const SimplexTableau<Cell>& t, int pivots, const bool* blocked,
                      int blockedColumns) {
  const int n = t.candidateCount;
  const int rc = n + 2 * nutrientFormCount + 1;
  for (int r = 1; r <= costRow; ++r) {
    std::copy(t.cells[r].begin() + 1, t.cells[r].begin() + n + 1, start.cells[r] + 1);
    std::copy(start.surplus[r], start.surplus[r] + nutrientFormCount, start.cells[r] + n + 1);
    start.cells[r][rc] = t.at(r, t.rhsColumn);
  }
  for (int r = 1; r <= nutrientFormCount; ++r)
    start.basis[r] = t.basis[r] > n ? t.basis[r] + nutrientFormCount : t.basis[r];
  start.mayNeedFlush = t.mayNeedFlush;
  start.pivots = pivots;
  start.blockedColumns = blockedColumns;
  std::copy(blocked, blocked + columnStorage, start.blocked);
  start.following = false;
  start.kept = true;
}

// The tableau of the minimums pass from what was kept, every cell as a
// pass built from the problem and pivoted the same way would hold it (the
// artificial columns, never written in the pass, as built).
template <typename Cell>
void restoreMinimumsPass(const MinimumsStart<Cell>& start, SimplexTableau<Cell>& t) {
  const int n = t.candidateCount;
  t.equalityRows = 0;
  t.surplusCount = nutrientFormCount;
  t.lastNonArtificial = n + nutrientFormCount;
  t.rhsColumn = n + 2 * nutrientFormCount + 1;
  t.artificialColumns = nutrientFormCount;
  t.phaseOneOver = false;
  for (int r = 1; r <= costRow; ++r) {
    std::copy(start.cells[r] + 1, start.cells[r] + t.lastNonArtificial + 1, t.cells[r].begin() + 1);
    std::fill(t.cells[r].begin() + t.lastNonArtificial + 1, t.cells[r].begin() + t.rhsColumn, Cell(0));
    t.at(r, t.rhsColumn) = start.cells[r][t.rhsColumn];
  }
  for (int r = 1; r <= nutrientFormCount; ++r) t.at(r, t.lastNonArtificial + r) = Cell(1);
  t.basis = start.basis;
  t.basis[0] = 0;
  t.mayNeedFlush = start.mayNeedFlush;
}

}  // namespace simplex
