// A proof that a linear model has no answer, checked from the original data
// and so good for any model it holds for: multipliers y of the rows such
// that, over every dose within its bounds, y.(supplied units) stays beyond
// what the rows' bounds let y.(row values) reach.  One proof often covers a
// run of questions (a target one higher, a dose limit relaxed), each then
// answered without a solve.
#pragma once

#include "formulation/limits/bounded_model.h"

using RowMultipliers = PerNutrientForm<double>;

// Whether y (or -y) proves that `model` has no answer, with a margin ten
// times the library's own tolerance on every bound it leans on, so that
// the library, solving the model, would find none either.  False for
// anything that is no number.
bool provesNoAnswer(const BoundedModel& model, const RowMultipliers& y);
