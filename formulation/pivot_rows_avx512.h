// The elimination of a pivot's rows written out for AVX-512, eight columns a
// step and the row's last step masked, so that a short row (most are under
// forty columns) runs no column by column tail.  The same operations as
// eliminateRow on each element (product, quotient, difference in double, one
// rounding when stored, the flush), so the same digits.
#pragma once

namespace simplex {

// Whether this machine runs the kernels below (AVX-512 F and VL); asked once.
bool hasMaskedRowKernels();

// eliminateRows for a machine that hasMaskedRowKernels(); any other must not
// call them.
void eliminateRowsMasked(float* const* rows, const double* factors, int count, const double* pivotRow, int first,
                         int last, int extra, double v, float flush);
void eliminateRowsMasked(double* const* rows, const double* factors, int count, const double* pivotRow, int first,
                         int last, int extra, double v, double flush);

}  // namespace simplex
