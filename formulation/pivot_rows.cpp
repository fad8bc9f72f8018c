#include "formulation/pivot_rows.h"

#include <cmath>

namespace simplex {

namespace {

// Every loop below is element by element, with no sum across columns, so
// wider registers round every cell exactly as scalar code does (the build
// forbids fused multiply-add).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define ZOLMIRA_WIDE_VARIANTS __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define ZOLMIRA_WIDE_VARIANTS
#endif

template <typename Cell>
inline void eliminate(Cell* __restrict row, const double* __restrict pivotRow, int first, int last, double factor,
                      double v, Cell flush) {
  for (int c = first; c <= last; ++c) {
    // Evaluated left to right: with cell 5, factor 2, pivot cell 3 and v 4, 6 / 4 = 1.5 leaves
    // 3.5. Computing factor / v once beforehand could change the last digits.
    const Cell updated = Cell(double(row[c]) - factor * pivotRow[c] / v);
    // Tested after rounding to Cell; a magnitude equal to flush stays, and so does a NaN.
    row[c] = std::fabs(updated) < flush ? Cell(0) : updated;
  }
}

template <typename Cell>
inline void flushOnly(Cell* __restrict row, int first, int last, Cell flush) {
  for (int c = first; c <= last; ++c) row[c] = std::fabs(row[c]) < flush ? Cell(0) : row[c];
}

template <typename Cell>
inline void divide(Cell* __restrict row, const double* __restrict pivotRow, int first, int last, double v) {
  // The old contents of row are never read, so float cells are rounded only from the double
  // quotient.
  for (int c = first; c <= last; ++c) row[c] = Cell(pivotRow[c] / v);
}

// The smallest entry below the threshold in four interleaved runs, so that
// no comparison waits for the one before; the minimum of exact values is the
// same in any grouping, and a comparison with NaN keeps what was held.  Then
// the first column holding it, as a left-to-right scan would keep it.
template <typename Cell>
inline int firstMostNegative(const Cell* __restrict row, int first, int last, Cell threshold) {
  Cell least[4] = {threshold, threshold, threshold, threshold};
  int c = first;
  for (; c + 3 <= last; c += 4)
    for (int k = 0; k < 4; ++k) least[k] = row[c + k] < least[k] ? row[c + k] : least[k];
  for (; c <= last; ++c) least[0] = row[c] < least[0] ? row[c] : least[0];
  Cell smallest = threshold;
  for (Cell held : least) smallest = held < smallest ? held : smallest;
  if (!(smallest < threshold)) return 0;
  for (c = first; row[c] != smallest; ++c) {}
  return c;
}

}  // namespace

int mostNegativeColumn(const float* row, int first, int last, float threshold) {
  return firstMostNegative(row, first, last, threshold);
}

int mostNegativeColumn(const double* row, int first, int last, double threshold) {
  return firstMostNegative(row, first, last, threshold);
}

ZOLMIRA_WIDE_VARIANTS
void eliminateRow(float* row, const double* pivotRow, int first, int last, double factor, double v, float flush) {
  eliminate(row, pivotRow, first, last, factor, v, flush);
}

ZOLMIRA_WIDE_VARIANTS
void eliminateRow(double* row, const double* pivotRow, int first, int last, double factor, double v, double flush) {
  eliminate(row, pivotRow, first, last, factor, v, flush);
}

ZOLMIRA_WIDE_VARIANTS
void flushRow(float* row, int first, int last, float flush) { flushOnly(row, first, last, flush); }

ZOLMIRA_WIDE_VARIANTS
void flushRow(double* row, int first, int last, double flush) { flushOnly(row, first, last, flush); }

ZOLMIRA_WIDE_VARIANTS
void dividePivotRow(float* row, const double* pivotRow, int first, int last, double v) {
  divide(row, pivotRow, first, last, v);
}

ZOLMIRA_WIDE_VARIANTS
void dividePivotRow(double* row, const double* pivotRow, int first, int last, double v) {
  divide(row, pivotRow, first, last, v);
}

}  // namespace simplex
