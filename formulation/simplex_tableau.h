// The dense simplex tableau of one pass of the least-cost programme, and the
// constants its method compares against.
//
// Rows 1..7 are the nutrient constraints, one per NutrientForm in its order,
// row 8 the phase-one objective, row 9 the cost objective.  Columns 1..N are
// the candidates, then the surplus variables of the at-least rows (none in
// the exact pass), then one artificial variable per row, then the right-hand
// side RC.  Row 0 and column 0 are never used.  The grid is sized for the
// largest catalogue in the minimums pass, so no problem ever needs storage
// beyond it.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "console/rule_check.h"
#include "formulation/formulation_problem.h"

namespace simplex {
constexpr int phaseOneRow = nutrientFormCount + 1;
constexpr int costRow = nutrientFormCount + 2;
constexpr int rowStorage = costRow + 1;  // rows 0..9
// The minimums pass of the largest problem: every candidate, a surplus and an
// artificial per row, then RC (100 + 7 + 7 + 1).
constexpr int widestRhsColumn = maxCandidateCount + 2 * nutrientFormCount + 1;
constexpr int columnStorage = widestRhsColumn + 1;  // columns 0..RC
static_assert(widestRhsColumn < columnStorage, "every column of the widest pass has a cell");

// The constraint row of a nutrient form and back: row 1 is N quick.
constexpr int rowOf(NutrientForm form) { return static_cast<int>(form) + 1; }
constexpr NutrientForm formOfRow(int row) {
  ZOLMIRA_ASSERT(row >= 1 && row <= nutrientFormCount, "simplex tableau: rows 1..7 are the nutrient forms");
  return static_cast<NutrientForm>(row - 1);
}

// Exact single-precision values: the method's digits depend on these bits.
inline constexpr float zeroTolerance = std::bit_cast<float>(uint32_t{0x3727C5AC});         // 1E-5
inline constexpr float enteringThreshold = std::bit_cast<float>(uint32_t{0xB727C5AC});     // -1E-5
inline constexpr float noRatioSentinel = std::bit_cast<float>(uint32_t{0x7E967698});       // 9.9999987E37
inline constexpr float minimumShownQuantity = std::bit_cast<float>(uint32_t{0x3C23D70A});  // 0.01
}  // namespace simplex

// Cell is float for the method as the program runs it; double for the second
// attempt on problems where single precision lost the answer.
template <typename Cell>
struct SimplexTableau {
  alignas(16) std::array<std::array<Cell, simplex::columnStorage>, simplex::rowStorage> cells{};
  std::array<int, nutrientFormCount + 1> basis{};  // basis[r]: column of the basic variable of row r, 1..7
  int candidateCount = 0;                          // N
  int equalityRows = nutrientFormCount;            // E: rows 1..E exact, the rest at least their target
  int surplusCount = 0;                            // G = 7 - E
  int lastNonArtificial = 0;                       // NA = N + G
  int rhsColumn = 0;                               // RC = N + G + 7 + 1

  // What a pivot may leave as it stands because nothing reads it again.  A
  // tableau filled by hand keeps every cell up to date: no artificial
  // columns, the phase-one row live, every row possibly holding a cell that
  // the flush would change.
  int artificialColumns = 0;  // columns RC - this .. RC - 1: never chosen, never read
  bool phaseOneOver = false;  // the phase-one row is no longer read
  // False only when no cell of the row's kept columns is below the flush
  // level without being +0, so that the flush of a row whose factor is 0
  // would change nothing.
  std::array<bool, simplex::rowStorage> mayNeedFlush = allRows(true);

  Cell& at(int row, int column) { return cells[row][column]; }
  Cell at(int row, int column) const { return cells[row][column]; }
  // The last column a pivot updates before RC.
  int lastKeptColumn() const { return rhsColumn - 1 - artificialColumns; }

 private:
  static constexpr std::array<bool, simplex::rowStorage> allRows(bool value) {
    std::array<bool, simplex::rowStorage> rows{};
    rows.fill(value);
    return rows;
  }
};
