/*
 * Updates one tableau row per call during a pivot. Three templates hold the arithmetic once for
 * both cell types, and the exported overloads only forward to them. The pivot row arrives as a
 * separate double array that must not overlap the row being written, and v must be nonzero.
 */
#include "formulation/pivot_rows.h"

#include <cmath>

namespace simplex {

namespace {

// Every loop below is element by element, with no sum across columns, so
// wider registers round every cell exactly as scalar code does (the build
// forbids fused multiply-add).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define ZOLMIRA_WIDE_VARIANTS __attribute__((target_clones("avx2", "default")))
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

}  // namespace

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
