// The kernels that eliminate a pivot's rows, against the cell update written
// out one cell at a time: every row length of a pass, several rows at once
// with their own factors, cells of every kind (both zeros, the flush level
// and its neighbours, values whose update lands on either side of it, NaN,
// infinities, large and tiny values), bit for bit; and nothing outside the
// columns asked for is written.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "formulation/pivot_rows.h"
#include "formulation/pivot_rows_avx512.h"
#include "formulation/simplex_method.h"

namespace {

template <typename Cell>
auto bitsOf(Cell x) {
  if constexpr (sizeof(Cell) == sizeof(uint32_t))
    return std::bit_cast<uint32_t>(x);
  else
    return std::bit_cast<uint64_t>(x);
}

// The update of one cell as the method defines it.
template <typename Cell>
Cell updatedCell(Cell cell, double pivotCell, double factor, double v, Cell flush) {
  const Cell updated = Cell(double(cell) - factor * pivotCell / v);
  return std::fabs(updated) < flush ? Cell(0) : updated;
}

template <typename Cell>
std::vector<Cell> cellKinds() {
  const Cell flush = simplex::flushLevel<Cell>();
  const Cell inf = std::numeric_limits<Cell>::infinity();
  return {Cell(0),
          -Cell(0),
          flush,
          -flush,
          std::nextafter(flush, Cell(0)),
          std::nextafter(flush, Cell(1)),
          Cell(1),
          Cell(-3),
          Cell(0.1),
          Cell(123456.78),
          Cell(-7.25e-3),
          std::numeric_limits<Cell>::denorm_min(),
          std::numeric_limits<Cell>::max(),
          inf,
          -inf,
          std::numeric_limits<Cell>::quiet_NaN()};
}

// Rows drawn from the kinds, and a pivot row and factors made so that many
// updates land near the flush level (a factor times the pivot cell over v
// close to the cell itself).
template <typename Cell, typename Kernel>
void checkKernel(Kernel kernel, uint32_t seed) {
  constexpr int rowCount = 5;
  const Cell flush = simplex::flushLevel<Cell>();
  const std::vector<Cell> kinds = cellKinds<Cell>();
  std::mt19937 engine(seed);
  const int widest = simplex::widestRhsColumn;
  for (int last = 1; last <= widest - 1; ++last) {
    for (int draw = 0; draw < 20; ++draw) {
      const int first = int(engine() % 2);  // the surplus columns start at 0
      const int extra = engine() % 3 == 0 ? -1 : widest;
      std::vector<std::vector<Cell>> rows(rowCount, std::vector<Cell>(simplex::columnStorage + 8));
      double pivotRow[simplex::columnStorage];
      double factors[rowCount];
      const double v = double(Cell(engine() % 2 ? 0.75 : -13.0));
      for (int c = 0; c < simplex::columnStorage; ++c) pivotRow[c] = double(Cell(kinds[engine() % kinds.size()]));
      Cell* pointers[rowCount];
      for (int i = 0; i < rowCount; ++i) {
        factors[i] = double(Cell(engine() % 4 == 0 ? 1.0 : double(kinds[engine() % kinds.size()])));
        for (Cell& cell : rows[size_t(i)]) cell = kinds[engine() % kinds.size()];
        for (int c = 0; c < simplex::columnStorage; ++c)  // an update near the flush level
          if (engine() % 4 == 0) rows[size_t(i)][size_t(c)] = Cell(factors[i] * pivotRow[c] / v + double(flush));
        pointers[i] = rows[size_t(i)].data();
      }
      const std::vector<std::vector<Cell>> before = rows;
      kernel(pointers, factors, rowCount, pivotRow, first, last, extra, v, flush);
      for (int i = 0; i < rowCount; ++i) {
        for (int c = 0; c < int(rows[size_t(i)].size()); ++c) {
          const Cell was = before[size_t(i)][size_t(c)];
          const bool updated = (c >= first && c <= last) || c == extra;
          const Cell expected = updated ? updatedCell(was, pivotRow[c], factors[i], v, flush) : was;
          ASSERT_EQ(bitsOf(rows[size_t(i)][size_t(c)]), bitsOf(expected))
              << "row " << i << " column " << c << " of " << first << ".." << last << " was " << was << " factor "
              << factors[i] << " pivot cell " << (c < simplex::columnStorage ? pivotRow[c] : 0.0);
        }
      }
    }
  }
}

template <typename Cell>
void eliminateOneByOne(Cell* const* rows, const double* factors, int count, const double* pivotRow, int first, int last,
                       int extra, double v, Cell flush) {
  for (int i = 0; i < count; ++i) {
    simplex::eliminateRow(rows[i], pivotRow, first, last, factors[i], v, flush);
    if (extra >= 0) simplex::eliminateRow(rows[i], pivotRow, extra, extra, factors[i], v, flush);
  }
}

template <typename Cell>
void eliminateAll(Cell* const* rows, const double* factors, int count, const double* pivotRow, int first, int last,
                  int extra, double v, Cell flush) {
  simplex::eliminateRows(rows, factors, count, pivotRow, first, last, extra, v, flush);
}

template <typename Cell>
void eliminateMasked(Cell* const* rows, const double* factors, int count, const double* pivotRow, int first, int last,
                     int extra, double v, Cell flush) {
  simplex::eliminateRowsMasked(rows, factors, count, pivotRow, first, last, extra, v, flush);
}

TEST(PivotRows, OneRowAtATimeUpdatesEveryCellAsDefined) {
  checkKernel<float>(eliminateOneByOne<float>, 1);
  checkKernel<double>(eliminateOneByOne<double>, 2);
}

TEST(PivotRows, EveryRowInOneCallUpdatesEveryCellAsDefined) {
  checkKernel<float>(eliminateAll<float>, 3);
  checkKernel<double>(eliminateAll<double>, 4);
}

TEST(PivotRows, MaskedStepsUpdateEveryCellAsDefined) {
  if (!simplex::hasMaskedRowKernels()) GTEST_SKIP() << "this machine has no AVX-512 F and VL";
  checkKernel<float>(eliminateMasked<float>, 5);
  checkKernel<double>(eliminateMasked<double>, 6);
}

}  // namespace
