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
// stands.  It carries them in its own artificial columns N + 1 .. N + 7,
// which it never reads: a pivot then updates them in the same sweep as the
// candidate columns, by the same expression from the same operands.  When the exact targets prove impossible, the minimums pass starts
// from there.  Every cell is computed by the same expression from the same
// operands as in a pass rebuilt from the problem, so its digits are the same;
// only the work is not done twice.
#pragma once

#include <algorithm>

#include "console/rule_check.h"
#include "formulation/simplex_tableau.h"

namespace simplex {

// Column N + j of the exact pass holds the minimums pass's surplus of row j
// while it follows.
inline int followedSurplusColumn(int candidateCount, int row) { return candidateCount + row; }

template <typename Cell>
struct MinimumsStart {
  // While following, the exact pass's tableau holds the surplus columns of
  // the minimums pass in its artificial columns.
  bool following = false;
  // Once kept: the minimums pass as it stood when the passes parted.
  bool kept = false;
  int pivots = 0;  // the phase's pivots so far, which its limits count
  int blockedColumns = 0;
  bool blocked[columnStorage];
  std::array<int, nutrientFormCount + 1> basis;
  std::array<bool, rowStorage> mayNeedFlush;
  Cell cells[rowStorage][columnStorage];  // in the minimums pass's columns
};

// The surplus columns as the minimums pass builds them, in the exact pass's
// artificial columns (after buildTableau): -1 in their row (+1 in a negated
// row), the opposite in the phase-one row, 0 elsewhere.
template <typename Cell>
void startFollowing(MinimumsStart<Cell>& start, const FormulationProblem& problem, SimplexTableau<Cell>& t) {
  ZOLMIRA_ASSERT(t.equalityRows == nutrientFormCount && t.artificialColumns == nutrientFormCount,
                 "the minimums pass follows the exact pass in its artificial columns");
  start.following = true;
  start.kept = false;
  const int first = followedSurplusColumn(t.candidateCount, 1);
  for (int r = 1; r <= costRow; ++r)
    std::fill(t.cells[r].begin() + first, t.cells[r].begin() + first + nutrientFormCount, Cell(0));
  for (int r = 1; r <= nutrientFormCount; ++r) {
    const Cell sign = problem.target[formOfRow(r)] < 0 ? Cell(-1) : Cell(1);
    t.at(r, followedSurplusColumn(t.candidateCount, r)) = -sign;
    t.at(phaseOneRow, followedSurplusColumn(t.candidateCount, r)) = sign;
  }
}

// Whether the minimums pass would enter another column than `entering`, the
// exact pass's steepest choice on the phase-one row: a surplus entry below
// the chosen one (the candidates come first, so an equal one loses).
template <typename Cell>
bool minimumsPassParts(const SimplexTableau<Cell>& t, int entering) {
  const Cell chosen = t.at(phaseOneRow, entering);
  const Cell* row = t.cells[phaseOneRow].data() + followedSurplusColumn(t.candidateCount, 1);
  return std::any_of(row, row + nutrientFormCount, [chosen](Cell entry) { return entry < chosen; });
}

// The last column a pivot updates before RC: while following, the surplus
// columns carried along too.
template <typename Cell>
int lastUpdatedColumn(const SimplexTableau<Cell>& t, const MinimumsStart<Cell>* follow) {
  return follow != nullptr && follow->following ? followedSurplusColumn(t.candidateCount, nutrientFormCount)
                                                : t.lastKeptColumn();
}

// Ends the following: the exact pass gets its artificial columns back as
// built (the identity), as they stand in a pass that carried nothing.
template <typename Cell>
void stopFollowing(MinimumsStart<Cell>& start, SimplexTableau<Cell>& t) {
  if (!start.following) return;
  const int first = followedSurplusColumn(t.candidateCount, 1);
  for (int r = 1; r <= costRow; ++r) {
    std::fill(t.cells[r].begin() + first, t.cells[r].begin() + first + nutrientFormCount, Cell(0));
    if (r <= nutrientFormCount) t.at(r, followedSurplusColumn(t.candidateCount, r)) = Cell(1);
  }
  start.following = false;
}

// Keeps the minimums pass as it stands now: the exact pass's candidate
// columns and right-hand side, the surplus columns carried along, the basis
// with the artificial variables renumbered past the surplus columns; then
// the following ends.
template <typename Cell>
void keepMinimumsPass(MinimumsStart<Cell>& start, SimplexTableau<Cell>& t, int pivots, const bool* blocked,
                      int blockedColumns) {
  const int n = t.candidateCount;
  const int rc = n + 2 * nutrientFormCount + 1;
  for (int r = 1; r <= costRow; ++r) {
    std::copy(t.cells[r].begin() + 1, t.cells[r].begin() + n + 1, start.cells[r] + 1);
    const auto surplus = t.cells[r].begin() + followedSurplusColumn(n, 1);
    std::copy(surplus, surplus + nutrientFormCount, start.cells[r] + n + 1);
    start.cells[r][rc] = t.at(r, t.rhsColumn);
  }
  stopFollowing(start, t);
  for (int r = 1; r <= nutrientFormCount; ++r)
    start.basis[r] = t.basis[r] > n ? t.basis[r] + nutrientFormCount : t.basis[r];
  start.mayNeedFlush = t.mayNeedFlush;
  start.pivots = pivots;
  start.blockedColumns = blockedColumns;
  std::copy(blocked, blocked + columnStorage, start.blocked);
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
