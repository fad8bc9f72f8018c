// The inner loops of a pivot, one row at a time, for both cell types.  They
// hold the arithmetic that fixes the method's digits: every cell is updated
// from the product, then the quotient, then the difference, all in double,
// and rounded once when stored.  Built for three machines, picked at run
// time: any x86-64, one with AVX2 (four doubles at a time) and one with
// AVX-512 (eight at a time), all with the same roundings.
#pragma once

namespace simplex {

// Columns first..last of a row other than the pivot row:
// row[c] = row[c] - factor x pivotRow[c] / v, then 0 when its magnitude is
// below `flush`.
void eliminateRow(float* row, const double* pivotRow, int first, int last, double factor, double v, float flush);
void eliminateRow(double* row, const double* pivotRow, int first, int last, double factor, double v, double flush);

// Columns first..last of a row whose factor is 0: the flush alone.
void flushRow(float* row, int first, int last, float flush);
void flushRow(double* row, int first, int last, double flush);

// Columns first..last of the pivot row: row[c] = pivotRow[c] / v, unflushed.
void dividePivotRow(float* row, const double* pivotRow, int first, int last, double v);
void dividePivotRow(double* row, const double* pivotRow, int first, int last, double v);

// The first of columns first..last holding the row's most negative entry
// below `threshold`, or 0 when none is below it: what a scan from the left
// keeping each strictly smaller entry finds.  NaN entries are never chosen.
int mostNegativeColumn(const float* row, int first, int last, float threshold);
int mostNegativeColumn(const double* row, int first, int last, double threshold);

}  // namespace simplex
