// How a least-cost calculation ended: an answer, no answer even as
// minimums, or an answer that cannot be trusted.
#pragma once

enum class SolveOutcome { Optimal, Infeasible, Unreliable };
