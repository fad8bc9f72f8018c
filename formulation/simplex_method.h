// The two-phase simplex method on a dense tableau, written once for both cell
// types.  With float cells every cell update and every ratio is evaluated in
// double and rounded once when stored; with double cells the same steps run
// in double throughout.  Comparisons read the stored cells, except that a
// freshly computed ratio is compared (in double) before it is stored.
//
// What the float cells guarantee, kept by pivot() and buildTableau():
//
//   1. Every cell is a function of the problem alone: each is computed from
//      its operands in double (product, then quotient, then difference) and
//      rounded once, with no fused multiply-add, so the digits are the same
//      at every optimisation level and with or without AVX2.
//   2. After a pivot every kept cell of every row but the pivot row is +0 or
//      at least 1E-5 in magnitude.  The pivot row is divided, not flushed; it
//      is flushed by the next pivot, even where its factor there is 0.
//   3. The kept cells are the constraint rows and the cost row in the columns
//      of the candidates, the surplus variables and RC, and the phase-one
//      row while its phase runs.  The artificial columns (never chosen, never
//      read) and the phase-one row after its phase stand as they were.  (While
//      the minimums pass follows the exact pass, the exact pass's artificial
//      columns carry its surplus columns, and are put back as built when it
//      stops following: shared_pivots.h.)
//
// Rules 2 and 3 are checked in every build type (ZOLMIRA_ASSERT): the rows
// and columns a pivot touches at each pivot, the flush once on each optimal
// tableau (checked after every build too, it made the solve a fifth slower).
// Rule 1 is the build's: -ffp-contract=off and SSE arithmetic.
//
// What they do not guarantee: about seven digits are all a float holds, so
// round-off may hide a leaving row, make an exact pass look infeasible by a
// hair, drag a phase on, or end on a basis that is not the cheapest.  No
// float answer is shown unless its quantities bear out the problem
// (answerHolds) and its basis is proven the cheapest (certifyOptimality).
//
// When the double run takes over: the problem is solved again from scratch,
// both passes, on double cells flushed at 1e-12 (every threshold of choosing
// stays 1E-5), when a float phase
//
//   a. meets a column that qualifies to enter but has no leaving row in a
//      phase that cannot fall without limit (BlockedColumn);
//   b. finds a pass infeasible with every basic artificial variable within
//      1e-3 x max(1, |target|) (NearMissInfeasible);
//   c. reaches 5,000 pivots (PivotLimit);
//   d. ends optimal on an answer that fails the check (FailedCheck) or the
//      certificate (FailedCertificate).
//
// The double run's word is final: there a column without a leaving row is
// set aside and a near miss counts as infeasible; its optimal answer too must
// pass the check and the certificate, or the outcome is Unreliable, as it is
// for a phase of it at the pivot limit.  A cost phase that falls without
// limit (a negative cost) is Unreliable at once, in either cell type.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "console/rule_check.h"
#include "formulation/formulation_problem.h"
#include "formulation/pivot_rows.h"
#include "formulation/shared_pivots.h"
#include "formulation/simplex_tableau.h"

namespace simplex {

// Pivots of a phase chosen by the most negative objective entry; from the
// next one on the phase follows the lowest-index rule, which cannot cycle.
constexpr int steepestPivotLimit = 100;
// The row length from which the entering column is found by one scan in
// interleaved runs; it pays off from about here.
constexpr int interleavedScanFrom = 32;
// A phase needing more pivots than this is given up as unreliable.
constexpr int phasePivotLimit = 5000;
// A pass found infeasible with every basic artificial variable at or below
// this share of its row's target (at least 1) may be an exact pass lost to
// round-off.
constexpr double nearMissShare = 1e-3;

// The level below which a pivot sets a cell to exactly 0: the method's own
// 1E-5 on float cells; on double cells 1e-12, far below any value the
// problem's data can make and far above double round-off.  Only the flush
// differs: every threshold of choosing stays the single-precision 1E-5.
template <typename Cell>
constexpr Cell flushLevel() {
  if constexpr (sizeof(Cell) == sizeof(float))
    return Cell(zeroTolerance);
  else
    return Cell(1e-12);
}

// How the method treats signs that single precision may have lost the answer.
enum class RoundOffPolicy {
  Report,    // stop with BlockedColumn or NearMissInfeasible
  Tolerate,  // block the column, or take the verdict, and go on
};

enum class MethodEnd {
  Optimal,
  Infeasible,
  Unbounded,           // the cost phase found a ray (some cost negative)
  PivotLimit,          // a phase needed more than phasePivotLimit pivots
  BlockedColumn,       // Report only: a bounded phase met a column without a leaving row
  NearMissInfeasible,  // Report only: infeasible, every basic artificial within nearMissShare of its target
};

struct MethodRun {
  MethodEnd end = MethodEnd::Unbounded;
  int pass = 0;            // the pass the method ended in, 1 or 2
  int pivots = 0;          // every pivot of the call, driving out included
  int blockedColumns = 0;  // columns set aside as round-off (Tolerate only)
};

enum class PhaseEnd { Finished, Unbounded, PivotLimit, BlockedColumn };

// Whether the flush would change a cell: below the level in magnitude and not
// already +0 (a -0 becomes +0).
template <typename Cell>
bool flushWouldChange(Cell x) {
  return std::fabs(x) < flushLevel<Cell>() && (x != Cell(0) || std::signbit(x));
}

// Column RC as a pass starts: each constraint row's target, negated with
// its row when below 0; 0 in both objective rows.
template <typename Cell>
void setRightHandSide(const FormulationProblem& problem, SimplexTableau<Cell>& t) {
  for (int r = 1; r <= nutrientFormCount; ++r) {
    const int16_t target = problem.target[formOfRow(r)];
    t.at(r, t.rhsColumn) = (target < 0 ? Cell(-1) : Cell(1)) * Cell(target);
  }
  t.at(phaseOneRow, t.rhsColumn) = Cell(0);
  t.at(costRow, t.rhsColumn) = Cell(0);
}

// Row r's right-hand side after a pivot: eliminated by its factor, or (for
// a factor of 0) only flushed, as pivot() computes every cell.
template <typename Cell>
Cell eliminatedCell(Cell cell, double factor, double pivotRowCell, double v, Cell flush) {
  const Cell updated = Cell(double(cell) - factor * pivotRowCell / v);
  return std::fabs(updated) < flush ? Cell(0) : updated;
}
template <typename Cell>
Cell flushedCell(Cell cell, Cell flush) {
  return std::fabs(cell) < flush ? Cell(0) : cell;
}

// Rule 2 as the tableau stands between pivots: every row not marked as
// possibly holding such a cell (all but the last pivot row, and those the
// build marks) has none in its kept columns or RC.  The phase-one row after
// its phase is not kept (rule 3).  Branch-free, as it runs on every optimal
// tableau.
template <typename Cell>
bool flushedRowsHold(const SimplexTableau<Cell>& t) {
  using Bits = std::conditional_t<sizeof(Cell) == sizeof(uint32_t), uint32_t, uint64_t>;
  const Cell level = flushLevel<Cell>();
  int unflushed = 0;
  for (int r = 1; r <= costRow; ++r) {
    if (t.mayNeedFlush[r] || (r == phaseOneRow && t.phaseOneOver)) continue;
    const Cell* row = t.cells[r].data();
    unflushed |= int(flushWouldChange(row[t.rhsColumn]));
    for (int c = 1; c <= t.lastKeptColumn(); ++c)  // below the level and not +0 (all bits clear)
      unflushed |= int(std::fabs(row[c]) < level) & int(std::bit_cast<Bits>(row[c]) != 0);
  }
  return unflushed == 0;
}

// Fills the tableau of one pass: rows 1..equalityRows exact, the rest at
// least their target.  A row with a negative target is stored negated, so
// that its artificial variable starts at |target| and the start is feasible.
//
// Every cell but the costs is a whole number, so only two kinds of row may
// hold a cell that the flush would change: a negated row (-1 x 0 is -0) and
// the cost row (a cost may be tiny, or -0).
template <typename Cell>
void buildTableau(const FormulationProblem& problem, int equalityRows, SimplexTableau<Cell>& t) {
  const int n = problem.candidateCount;
  const int g = nutrientFormCount - equalityRows;
  t.candidateCount = n;
  t.equalityRows = equalityRows;
  t.surplusCount = g;
  t.lastNonArtificial = n + g;
  t.rhsColumn = n + g + nutrientFormCount + 1;
  t.artificialColumns = nutrientFormCount;
  t.phaseOneOver = false;
  for (int r = 1; r <= costRow; ++r)  // columns beyond RC are never read in this pass
    std::fill(t.cells[r].begin() + 1, t.cells[r].begin() + t.rhsColumn + 1, Cell(0));
  t.basis.fill(0);
  t.mayNeedFlush.fill(false);

  PerNutrientForm<Cell> sign;
  for (NutrientForm form : nutrientForms) sign[form] = problem.target[form] < 0 ? Cell(-1) : Cell(1);
  for (int c = 1; c <= n; ++c) {
    const CandidateFertiliser& candidate = problem.candidates[c];
    Cell phaseOne = Cell(0);  // row 8: minus the column's sum, taken row by row
    for (int r = 1; r <= nutrientFormCount; ++r) {
      const NutrientForm form = formOfRow(r);
      t.at(r, c) = sign[form] * Cell(candidate.content[form]);
      phaseOne = phaseOne - t.at(r, c);
    }
    t.at(phaseOneRow, c) = phaseOne;
    t.at(costRow, c) = Cell(candidate.costPerQuintal);
    if (flushWouldChange(t.at(costRow, c))) t.mayNeedFlush[costRow] = true;
  }
  for (int r = 1; r <= nutrientFormCount; ++r) {
    const NutrientForm form = formOfRow(r);
    t.basis[r] = n + g + r;
    t.at(r, n + g + r) = Cell(1);
    if (r > equalityRows) {
      const int surplus = n + r - equalityRows;
      t.at(r, surplus) = -sign[form];
      t.at(phaseOneRow, surplus) = sign[form];
    }
    t.mayNeedFlush[r] = sign[form] < Cell(0);
  }
  setRightHandSide(problem, t);
}

// Pivot on (p, q).  Rows other than p: the product first, divided by the
// pivot value, subtracted, one rounding; then cells below the flush level
// become exactly 0.  Column q is computed along with the others (row p is not
// written meanwhile, so nothing reads a changed cell) and then overwritten.
// A row whose factor is 0 keeps its values, so only the flushing applies, and
// only a row that may hold such a cell needs it.  Only the kept columns (all
// but the artificial ones) and RC are written; once phase one is over, the
// phase-one row neither.
//
// While the exact pass's phase one is followed by the minimums pass
// (`follow`), the minimums pass's surplus columns, held in the exact pass's
// artificial columns, are pivoted along in the same sweep.
template <typename Cell>
void pivot(SimplexTableau<Cell>& t, int p, int q, MinimumsStart<Cell>* follow) {
  ZOLMIRA_ASSERT(p >= 1 && p <= nutrientFormCount, "simplex rule 3: a pivot row is a constraint row");
  ZOLMIRA_ASSERT(q >= 1 && q <= t.lastKeptColumn() && t.rhsColumn < columnStorage,
                 "simplex rule 3: a pivot column is a kept column");
  const int rc = t.rhsColumn;
  const int updated = lastUpdatedColumn(t, follow);
  const double v = double(t.at(p, q));
  const Cell flush = flushLevel<Cell>();
  double pivotRow[columnStorage];  // row p widened once, out of the way of the stores
  for (int c = 1; c <= updated; ++c) pivotRow[c] = double(t.at(p, c));
  pivotRow[rc] = double(t.at(p, rc));
  for (int r = 1; r <= costRow; ++r) {
    if (r == p || (r == phaseOneRow && t.phaseOneOver)) continue;
    Cell* row = t.cells[r].data();
    const double factor = double(row[q]);
    if (factor != 0.0) {
      eliminateRow(row, pivotRow, 1, updated, factor, v, flush);
      row[rc] = eliminatedCell(row[rc], factor, pivotRow[rc], v, flush);
    } else if (t.mayNeedFlush[r]) {
      flushRow(row, 1, updated, flush);
      row[rc] = flushedCell(row[rc], flush);
    }
    t.mayNeedFlush[r] = false;
  }
  Cell* row = t.cells[p].data();
  dividePivotRow(row, pivotRow, 1, updated, v);
  row[rc] = Cell(pivotRow[rc] / v);
  t.mayNeedFlush[p] = true;
  for (int r = 1; r <= costRow; ++r) t.at(r, q) = Cell(0);
  t.at(p, q) = Cell(1);
  t.basis[p] = q;
}

template <typename Cell>
void pivot(SimplexTableau<Cell>& t, int p, int q) {
  pivot(t, p, q, static_cast<MinimumsStart<Cell>*>(nullptr));
}

// Column RC of `next`, which holds t pivoted on (p, q) but for that column,
// from t's, by the very steps of pivot().
template <typename Cell>
void pivotRightHandSide(const SimplexTableau<Cell>& t, int p, int q, SimplexTableau<Cell>& next) {
  const int rc = t.rhsColumn;
  const double v = double(t.at(p, q));
  const double pivotRowRhs = double(t.at(p, rc));
  const Cell flush = flushLevel<Cell>();
  for (int r = 1; r <= costRow; ++r) {
    const double factor = double(t.at(r, q));
    if (r == p || (r == phaseOneRow && t.phaseOneOver) || (factor == 0.0 && !t.mayNeedFlush[r])) {
      next.at(r, rc) = t.at(r, rc);
    } else if (factor != 0.0) {
      next.at(r, rc) = eliminatedCell(t.at(r, rc), factor, pivotRowRhs, v, flush);
    } else {
      next.at(r, rc) = flushedCell(t.at(r, rc), flush);
    }
  }
  next.at(p, rc) = Cell(pivotRowRhs / v);
}

// The entering column for objective row x among columns 1..NA not blocked,
// or 0.  Steepest: the most negative entry below -1E-5, the lowest column on
// a tie.  Lowest index: the first column below -1E-5.
template <typename Cell>
int chooseEnteringColumn(const SimplexTableau<Cell>& t, int x, const bool* blocked, bool lowestIndex) {
  Cell best = Cell(enteringThreshold);
  int entering = 0;
  for (int c = 1; c <= t.lastNonArtificial; ++c) {
    if (blocked[c] || !(t.at(x, c) < best)) continue;
    if (lowestIndex) return c;
    entering = c;
    best = t.at(x, c);
  }
  return entering;
}

// The leaving row for column q by the minimum ratio over rows whose entry is
// above 1E-5, or 0 when none qualifies.  A tie (equal once stored) goes to the
// lower row, or under the lowest-index rule to the lower basic column.
template <typename Cell>
int chooseLeavingRow(const SimplexTableau<Cell>& t, int q, bool lowestIndex) {
  ZOLMIRA_ASSERT(q >= 1 && q < t.rhsColumn && t.rhsColumn < columnStorage,
                 "simplex rule 3: an entering column is a column of the pass");
  const Cell tolerance = Cell(zeroTolerance);
  Cell bestRatio = Cell(noRatioSentinel);
  int leaving = 0;
  for (int r = 1; r <= nutrientFormCount; ++r) {
    if (!(t.at(r, q) > tolerance)) continue;
    const double ratio = double(t.at(r, t.rhsColumn)) / double(t.at(r, q));
    if (ratio < double(bestRatio)) {
      leaving = r;
      bestRatio = Cell(ratio);
    } else if (lowestIndex && leaving != 0 && Cell(ratio) == bestRatio && t.basis[r] < t.basis[leaving]) {
      leaving = r;
    }
  }
  return bestRatio < Cell(noRatioSentinel) ? leaving : 0;
}

// One phase on objective row x, from `pivots` pivots made so far with the
// columns in `blocked` set aside.  `bounded` says the objective cannot fall
// without limit (phase one always; the cost phase when no cost is negative):
// there a qualifying column without a leaving row is round-off, never a ray.
// With `follow`, the minimums pass follows until it would choose otherwise
// or the phase ends, and is then kept.
template <typename Cell>
PhaseEnd runPhaseFrom(SimplexTableau<Cell>& t, int x, bool bounded, RoundOffPolicy policy, MethodRun& run,
                      bool* blocked, int pivots, MinimumsStart<Cell>* follow) {
  int blockedHere = 0;
  bool anyBlocked =
      std::find(blocked + 1, blocked + t.lastNonArtificial + 1, true) != blocked + t.lastNonArtificial + 1;
  for (;;) {
    const bool lowestIndex = pivots >= steepestPivotLimit;
    // With no column set aside the steepest choice of a long row is one
    // scan in interleaved runs (on a short row the plain loop is as quick).
    const int q = !anyBlocked && !lowestIndex && t.lastNonArtificial >= interleavedScanFrom
                      ? mostNegativeColumn(t.cells[x].data(), 1, t.lastNonArtificial, Cell(enteringThreshold))
                      : chooseEnteringColumn(t, x, blocked, lowestIndex);
    if (follow != nullptr && follow->following && (q == 0 || (!lowestIndex && minimumsPassParts(t, q))))
      keepMinimumsPass(*follow, t, pivots, blocked, blockedHere);
    if (q == 0) return PhaseEnd::Finished;
    const int p = chooseLeavingRow(t, q, lowestIndex);
    if (p == 0) {
      if (!bounded) return PhaseEnd::Unbounded;
      if (policy == RoundOffPolicy::Report) return PhaseEnd::BlockedColumn;
      blocked[q] = true;
      anyBlocked = true;
      ++blockedHere;
      ++run.blockedColumns;
      continue;
    }
    if (pivots == phasePivotLimit) return PhaseEnd::PivotLimit;
    pivot(t, p, q, follow);
    ++pivots;
    ++run.pivots;
  }
}

template <typename Cell>
PhaseEnd runPhase(SimplexTableau<Cell>& t, int x, bool bounded, RoundOffPolicy policy, MethodRun& run) {
  bool blocked[columnStorage] = {};
  return runPhaseFrom(t, x, bounded, policy, run, blocked, 0, static_cast<MinimumsStart<Cell>*>(nullptr));
}

enum class ArtificialCheck { Feasible, Infeasible, NearMiss };

// True when every basic artificial variable is within nearMissShare of its
// row's target as read (at least 1).
template <typename Cell>
bool artificialsNearZero(const SimplexTableau<Cell>& t, const PerNutrientForm<int16_t>& target) {
  for (int r = 1; r <= nutrientFormCount; ++r) {
    if (t.basis[r] <= t.lastNonArtificial) continue;
    const double level = nearMissShare * std::max(1.0, std::fabs(double(target[formOfRow(r)])));
    if (!(double(t.at(r, t.rhsColumn)) <= level)) return false;
  }
  return true;
}

// After phase one: an artificial variable still basic above 1E-5 makes the
// pass infeasible; one at (near) zero is pivoted out on the lowest column of
// its row with an entry beyond 1E-5, or stays when there is none.  A verdict
// of infeasible where every basic artificial is near zero is reported as a
// near miss.
template <typename Cell>
ArtificialCheck driveOutArtificials(SimplexTableau<Cell>& t, const PerNutrientForm<int16_t>& target, MethodRun& run) {
  const Cell tolerance = Cell(zeroTolerance);
  for (int r = 1; r <= nutrientFormCount; ++r) {
    if (t.basis[r] <= t.lastNonArtificial) continue;
    if (t.at(r, t.rhsColumn) > tolerance)
      return artificialsNearZero(t, target) ? ArtificialCheck::NearMiss : ArtificialCheck::Infeasible;
    for (int c = 1; c <= t.lastNonArtificial; ++c) {
      if (std::fabs(t.at(r, c)) > tolerance) {
        pivot(t, r, c);
        ++run.pivots;
        break;
      }
    }
  }
  return ArtificialCheck::Feasible;
}

inline MethodEnd methodEndOf(PhaseEnd end) {
  switch (end) {
    case PhaseEnd::Unbounded: return MethodEnd::Unbounded;
    case PhaseEnd::PivotLimit: return MethodEnd::PivotLimit;
    case PhaseEnd::BlockedColumn: return MethodEnd::BlockedColumn;
    default: return MethodEnd::Optimal;
  }
}

// Both passes: exact targets first; only if they cannot be met, the targets
// as minimums, rebuilt from the problem.  On Optimal the tableau is final.
template <typename Cell>
MethodRun runTwoPhase(const FormulationProblem& problem, SimplexTableau<Cell>& t, RoundOffPolicy policy) {
  MethodRun run;
  bool costBounded = true;
  for (int c = 1; c <= problem.candidateCount; ++c)
    if (problem.candidates[c].costPerQuintal < 0.0f) costBounded = false;

  MinimumsStart<Cell> minimums;
  bool blocked[columnStorage] = {};
  for (int pass = 1; pass <= 2; ++pass) {
    run.pass = pass;
    PhaseEnd end;
    if (pass == 1) {
      buildTableau(problem, nutrientFormCount, t);
      startFollowing(minimums, problem, t);
      end = runPhaseFrom(t, phaseOneRow, true, policy, run, blocked, 0, &minimums);
      stopFollowing(minimums, t);  // a phase that stops early stops with the passes still together
    } else {
      // The pivots the two passes share are counted in each, as if made twice.
      ZOLMIRA_ASSERT(minimums.kept, "the minimums pass starts where the exact pass left it");
      restoreMinimumsPass(minimums, t);
      run.pivots += minimums.pivots;
      run.blockedColumns += minimums.blockedColumns;
      std::copy(minimums.blocked, minimums.blocked + columnStorage, blocked);
      end = runPhaseFrom(t, phaseOneRow, true, policy, run, blocked, minimums.pivots,
                         static_cast<MinimumsStart<Cell>*>(nullptr));
    }
    if (end != PhaseEnd::Finished) {
      run.end = methodEndOf(end);
      return run;
    }
    t.phaseOneOver = true;
    const ArtificialCheck check = driveOutArtificials(t, problem.target, run);
    if (check == ArtificialCheck::NearMiss && policy == RoundOffPolicy::Report) {
      run.end = MethodEnd::NearMissInfeasible;
      return run;
    }
    if (check != ArtificialCheck::Feasible) continue;
    end = runPhase(t, costRow, costBounded, policy, run);
    run.end = end == PhaseEnd::Finished ? MethodEnd::Optimal : methodEndOf(end);
    // The optimal tableau is the one read for the answer: checked once, at the end.
    ZOLMIRA_ASSERT(run.end != MethodEnd::Optimal || flushedRowsHold(t),
                   "simplex rule 2: after a pivot only its own row may hold an unflushed cell");
    return run;
  }
  run.end = MethodEnd::Infeasible;
  return run;
}

}  // namespace simplex

// The method is compiled once for each cell type, in simplex_method.cpp, at
// the optimisation level its speed was measured at; callers link to it.
// `prefix` is "extern template" or "template", which no parentheses can hold.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define ZOLMIRA_SIMPLEX_METHOD_FOR(prefix, Cell)                                                                     \
  prefix void simplex::buildTableau<Cell>(const FormulationProblem&, int, SimplexTableau<Cell>&);                    \
  prefix void simplex::pivot<Cell>(SimplexTableau<Cell>&, int, int);                                                 \
  prefix void simplex::pivot<Cell>(SimplexTableau<Cell>&, int, int, MinimumsStart<Cell>*);                           \
  prefix int simplex::chooseEnteringColumn<Cell>(const SimplexTableau<Cell>&, int, const bool*, bool);               \
  prefix int simplex::chooseLeavingRow<Cell>(const SimplexTableau<Cell>&, int, bool);                                \
  prefix simplex::PhaseEnd simplex::runPhase<Cell>(SimplexTableau<Cell>&, int, bool, RoundOffPolicy, MethodRun&);    \
  prefix simplex::PhaseEnd simplex::runPhaseFrom<Cell>(SimplexTableau<Cell>&, int, bool, RoundOffPolicy, MethodRun&, \
                                                       bool*, int, MinimumsStart<Cell>*);                            \
  prefix simplex::ArtificialCheck simplex::driveOutArtificials<Cell>(SimplexTableau<Cell>&,                          \
                                                                     const PerNutrientForm<int16_t>&, MethodRun&);   \
  prefix simplex::MethodRun simplex::runTwoPhase<Cell>(const FormulationProblem&, SimplexTableau<Cell>&, RoundOffPolicy)

// NOLINTEND(bugprone-macro-parentheses)

ZOLMIRA_SIMPLEX_METHOD_FOR(extern template, float);
ZOLMIRA_SIMPLEX_METHOD_FOR(extern template, double);
