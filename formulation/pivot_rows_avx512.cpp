/*
 * Subtracts multiples of a pivot row from a batch of other rows with AVX-512 intrinsics, eight
 * columns a step. Both public overloads fix only the cell type and pass on to one template, which
 * picks the loads, arithmetic and stores by overload. Float cells are widened to double for the
 * arithmetic and rounded on the way back; double cells need no conversion. hasMaskedRowKernels()
 * has to be asked first, since the kernels use instructions that other machines lack. In a build
 * other than GCC on x86-64 it answers false and the kernels are empty.
 */
#include "formulation/pivot_rows_avx512.h"

#include <cmath>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
// GCC 12 takes the undefined vector its conversions start from for a value
// used uninitialised.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#define ZOLMIRA_MASKED_KERNELS 1
#endif

namespace simplex {

#ifdef ZOLMIRA_MASKED_KERNELS

bool hasMaskedRowKernels() {
  // VL is needed besides F because float cells go through masked 256-bit loads and stores. The
  // static keeps the first answer for later calls.
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
  return has;
}

namespace {

// The lanes of columns c..last within a step of eight.
__attribute__((target("avx512f,avx512vl"))) inline __mmask8 lanesFrom(int c, int last) {
  // With c = 33 and last = 37, left is 5 and the mask is 0x1F. The caller's loop keeps c <= last,
  // so left is at least 1.
  const int left = last - c + 1;
  return left >= 8 ? __mmask8(0xFF) : __mmask8((1u << left) - 1u);
}

// Masked-off lanes load 0 and are never stored: 0 x 0 / v raises nothing.
__attribute__((target("avx512f,avx512vl"))) inline __m256 eliminatedStep(__m256 cells, __m512d pivotCells,
                                                                         __m512d factor, __m512d v, __m256 flush) {
  // Product first, then quotient: factor x (pivot / v) could round differently and part from
  // eliminatedCell.
  const __m512d quotient = _mm512_div_pd(_mm512_mul_pd(factor, pivotCells), v);
  const __m256 updated = _mm512_cvtpd_ps(_mm512_sub_pd(_mm512_cvtps_pd(cells), quotient));
  const __m256 magnitude = _mm256_and_ps(updated, _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF)));
  // Below the level (ordered: a NaN is kept) the cell becomes +0.
  return _mm256_andnot_ps(_mm256_cmp_ps(magnitude, flush, _CMP_LT_OQ), updated);
}

__attribute__((target("avx512f,avx512vl"))) inline __m512d eliminatedStep(__m512d cells, __m512d pivotCells,
                                                                          __m512d factor, __m512d v, __m512d flush) {
  const __m512d quotient = _mm512_div_pd(_mm512_mul_pd(factor, pivotCells), v);
  const __m512d updated = _mm512_sub_pd(cells, quotient);
  // The sign bit is cleared through integer casts because the and on packed doubles needs AVX-512
  // DQ, which hasMaskedRowKernels() does not ask for.
  const __m512d magnitude =
      _mm512_castsi512_pd(_mm512_and_epi64(_mm512_castpd_si512(updated), _mm512_set1_epi64(0x7FFFFFFFFFFFFFFF)));
  // The mask here names the lanes to keep, the reverse of the float version. "Not less than, or
  // unordered" is true for NaN, so a NaN stays; a magnitude equal to flush stays too, and the rest
  // become +0.
  return _mm512_maskz_mov_pd(_mm512_cmp_pd_mask(magnitude, flush, _CMP_NLT_UQ), updated);
}

// One cell in scalar code, for the column outside the vector range. It keeps the same order of
// operations, and a NaN fails the comparison and is kept.
template <typename Cell>
inline Cell eliminatedCell(Cell cell, double pivotCell, double factor, double v, Cell flush) {
  const Cell updated = Cell(double(cell) - factor * pivotCell / v);
  return std::fabs(updated) < flush ? Cell(0) : updated;
}

// Eight cells of a row, whole or masked, in and out of their registers.
__attribute__((target("avx512f,avx512vl"))) inline __m256 loadCells(const float* cells) {
  return _mm256_loadu_ps(cells);
}
__attribute__((target("avx512f,avx512vl"))) inline __m512d loadCells(const double* cells) {
  return _mm512_loadu_pd(cells);
}
// Lanes outside the mask are not read and cannot fault, so a step may reach past the end of the
// row's storage.
__attribute__((target("avx512f,avx512vl"))) inline __m256 loadCells(__mmask8 lanes, const float* cells) {
  return _mm256_maskz_loadu_ps(lanes, cells);
}
__attribute__((target("avx512f,avx512vl"))) inline __m512d loadCells(__mmask8 lanes, const double* cells) {
  return _mm512_maskz_loadu_pd(lanes, cells);
}
__attribute__((target("avx512f,avx512vl"))) inline void storeCells(float* cells, __m256 values) {
  _mm256_storeu_ps(cells, values);
}
__attribute__((target("avx512f,avx512vl"))) inline void storeCells(double* cells, __m512d values) {
  _mm512_storeu_pd(cells, values);
}
// Cells outside the mask keep their contents in memory, so columns after `last` are untouched.
__attribute__((target("avx512f,avx512vl"))) inline void storeCells(__mmask8 lanes, float* cells, __m256 values) {
  _mm256_mask_storeu_ps(cells, lanes, values);
}
__attribute__((target("avx512f,avx512vl"))) inline void storeCells(__mmask8 lanes, double* cells, __m512d values) {
  _mm512_mask_storeu_pd(cells, lanes, values);
}
__attribute__((target("avx512f,avx512vl"))) inline __m256 levelOf(float flush) { return _mm256_set1_ps(flush); }
__attribute__((target("avx512f,avx512vl"))) inline __m512d levelOf(double flush) { return _mm512_set1_pd(flush); }

// factors[i] belongs to rows[i], and a negative `extra` means no separate column. `extra` must lie
// outside first..last, or that cell would be eliminated twice. pivotRow is read again for every
// row, so no listed row may share its storage. A zero factor takes the same path: with finite
// pivot cells and nonzero v it subtracts zero, leaving just the flush.
template <typename Cell>
__attribute__((target("avx512f,avx512vl"))) inline void eliminateMaskedEach(Cell* const* rows, const double* factors,
                                                                            int count, const double* pivotRow,
                                                                            int first, int last, int extra, double v,
                                                                            Cell flush) {
  const __m512d divisor = _mm512_set1_pd(v);
  const auto level = levelOf(flush);
  for (int i = 0; i < count; ++i) {
    Cell* row = rows[i];
    const __m512d factor = _mm512_set1_pd(factors[i]);
    int c = first;
    // For columns 1..37 this loop covers 1..16 and 17..32, leaving 33..37 to the masked loop.
    for (; c + 15 <= last; c += 16) {  // two steps at a time where the row is long
      const auto low = eliminatedStep(loadCells(row + c), _mm512_loadu_pd(pivotRow + c), factor, divisor, level);
      const auto high =
          eliminatedStep(loadCells(row + c + 8), _mm512_loadu_pd(pivotRow + c + 8), factor, divisor, level);
      storeCells(row + c, low);
      storeCells(row + c + 8, high);
    }
    // At most 15 columns remain, so this runs at most twice; with 9 or more left, the first step
    // has a full mask.
    for (; c <= last; c += 8) {
      const __mmask8 lanes = lanesFrom(c, last);
      const auto cells = loadCells(lanes, row + c);
      const __m512d pivotCells = _mm512_maskz_loadu_pd(lanes, pivotRow + c);
      storeCells(lanes, row + c, eliminatedStep(cells, pivotCells, factor, divisor, level));
    }
    if (extra >= 0) row[extra] = eliminatedCell(row[extra], pivotRow[extra], factors[i], v, flush);
  }
}

}  // namespace

__attribute__((target("avx512f,avx512vl"))) void eliminateRowsMasked(float* const* rows, const double* factors,
                                                                     int count, const double* pivotRow, int first,
                                                                     int last, int extra, double v, float flush) {
  eliminateMaskedEach(rows, factors, count, pivotRow, first, last, extra, v, flush);
}

__attribute__((target("avx512f,avx512vl"))) void eliminateRowsMasked(double* const* rows, const double* factors,
                                                                     int count, const double* pivotRow, int first,
                                                                     int last, int extra, double v, double flush) {
  eliminateMaskedEach(rows, factors, count, pivotRow, first, last, extra, v, flush);
}

#else

bool hasMaskedRowKernels() { return false; }
// The rows stay as they were and nothing is reported, so a call made without asking first would
// silently skip the elimination.
void eliminateRowsMasked(float* const*, const double*, int, const double*, int, int, int, double, float) {}
void eliminateRowsMasked(double* const*, const double*, int, const double*, int, int, int, double, double) {}

#endif

}  // namespace simplex
