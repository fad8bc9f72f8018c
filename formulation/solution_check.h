// The independent test an optimal tableau must pass before its answer is
// shown: the quantities it reads out, put back into the original problem in
// double precision, must meet the targets and cost what the cost row says.
#pragma once

#include <array>

#include "formulation/formulation_problem.h"
#include "formulation/simplex_tableau.h"

// What an optimal tableau says, widened to double.
struct TableauAnswer {
  int equalityRows = nutrientFormCount;             // 7: every target exact; 0: targets as minimums
  std::array<int, nutrientFormCount + 1> basis{};   // rows 1..7
  std::array<double, nutrientFormCount + 1> rhs{};  // T(r, RC), rows 1..7
  double costRowRhs = 0.0;                          // T(9, RC): minus the total cost
};

template <typename Cell>
TableauAnswer answerOf(const SimplexTableau<Cell>& t) {
  TableauAnswer answer;
  answer.equalityRows = t.equalityRows;
  for (int r = 1; r <= nutrientFormCount; ++r) {
    answer.basis[r] = t.basis[r];
    answer.rhs[r] = double(t.at(r, t.rhsColumn));
  }
  answer.costRowRhs = double(t.at(simplex::costRow, t.rhsColumn));
  return answer;
}

// The verification in its two parts: the quantities (at least -1e-4), the
// rows and the minimums; and the cost of the quantities against -T(9, RC).
struct AnswerVerification {
  bool quantitiesHold = false;
  bool costHolds = false;
  // Quantities hold: cost x quantity in double, over the rows; when the cost
  // check fails, over candidates 1..N in order, as the mix's own total.
  double cost = 0.0;
};
AnswerVerification verifyAnswer(const FormulationProblem& problem, const TableauAnswer& answer);

// True when every basic candidate's quantity is at least -1e-4, every row's
// supplied units meet its target within 1e-3 x max(1, |target|) (exactly when
// the row is exact, at least otherwise), and the cost of the quantities equals
// -T(9, RC) within 1e-4 x max(1, |cost|).  Any NaN fails.
bool answerHolds(const FormulationProblem& problem, const TableauAnswer& answer);
