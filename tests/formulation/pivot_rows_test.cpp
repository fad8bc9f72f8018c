// The kernel that eliminates a pivot's rows (in the variant this machine
// runs), against the cell update written out one cell at a time: every row
// length of a pass, rows with their own factors, cells of every kind (both
// zeros, the flush level and its neighbours, values whose update lands on
// either side of it, NaN, infinities, large and tiny values), bit for bit;
// and nothing outside the columns asked for is written.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "formulation/pivot_rows.h"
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

TEST(PivotRows, OneRowAtATimeUpdatesEveryCellAsDefined) {
  checkKernel<float>(eliminateOneByOne<float>, 1);
  checkKernel<double>(eliminateOneByOne<double>, 2);
}

// The flush of a row whose factor is 0 and the division of the pivot row,
// over the same kinds of cell and every length.
template <typename Cell>
void checkFlushAndDivide(uint32_t seed) {
  const Cell flush = simplex::flushLevel<Cell>();
  const std::vector<Cell> kinds = cellKinds<Cell>();
  std::mt19937 engine(seed);
  for (int last = 1; last <= simplex::widestRhsColumn; ++last) {
    std::vector<Cell> flushed(simplex::columnStorage + 8), divided(simplex::columnStorage + 8);
    double pivotRow[simplex::columnStorage];
    for (Cell& cell : flushed) cell = kinds[engine() % kinds.size()];
    for (Cell& cell : divided) cell = kinds[engine() % kinds.size()];
    for (double& cell : pivotRow) cell = double(kinds[engine() % kinds.size()]);
    const double v = double(Cell(engine() % 2 ? 3.0 : -0.1));
    const std::vector<Cell> flushedBefore = flushed, dividedBefore = divided;
    simplex::flushRow(flushed.data(), 1, last, flush);
    simplex::dividePivotRow(divided.data(), pivotRow, 1, last, v);
    for (int c = 0; c < int(flushed.size()); ++c) {
      const bool inside = c >= 1 && c <= last;
      const Cell was = flushedBefore[size_t(c)];
      const Cell expectedFlush = inside && std::fabs(was) < flush ? Cell(0) : was;
      ASSERT_EQ(bitsOf(flushed[size_t(c)]), bitsOf(expectedFlush)) << "flush, column " << c << " of 1.." << last;
      const Cell expectedQuotient = inside ? Cell(pivotRow[c] / v) : dividedBefore[size_t(c)];
      ASSERT_EQ(bitsOf(divided[size_t(c)]), bitsOf(expectedQuotient)) << "division, column " << c << " of 1.." << last;
    }
  }
}

TEST(PivotRows, FlushAndDivisionTreatEveryCellAsDefined) {
  checkFlushAndDivide<float>(3);
  checkFlushAndDivide<double>(4);
}

}  // namespace
