// The checks an answer under limits passes before it is shown, each taken
// again from the original data in double precision, never from the solver's
// own account of it.
#pragma once

#include "formulation/limits/model_answer.h"

// Every dose within its bounds and every row within its bounds, to
// 1e-7 x max(1, |bound|).
bool dosesFeasible(const BoundedModel& model, const ModelAnswer& answer);

// A linear programme's answer is optimal: the doses are feasible; the
// duals, recomputed as reduced costs c - y.a from the original data, have
// the signs their bounds allow (a row or column off its lower bound has no
// positive dual, off its upper bound no negative one); and the cost equals
// the dual's value within 1e-6 x max(1, |cost|).  Any NaN fails.
bool linearAnswerCertified(const BoundedModel& model, const ModelAnswer& answer);

// A mixed-integer answer keeps every limit: the doses are feasible, each
// switched candidate is at 0 or at least its dose when used, and at most
// the most number of candidates have a dose above 0.  Its optimality is the
// library's proof at a gap of 0.
bool mixedAnswerFeasible(const BoundedModel& model, const ModelAnswer& answer);
