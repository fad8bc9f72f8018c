#include "formulation/shared_catalogue_solver.h"

#include <cmath>
#include <utility>
#include <vector>

#include "formulation/basis_certificate.h"
#include "formulation/float_run_answer.h"
#include "formulation/simplex_method.h"

namespace {

using simplex::costRow;
using simplex::MethodEnd;
using simplex::MethodRun;
using simplex::phaseOneRow;

// A state of the single-precision method: its tableau, column RC holding
// the right-hand side of the problem that reached it last.
struct State {
  SimplexTableau<float> tableau;
  int entering = -1;                      // the steepest choice on the phase's objective row, 0 none; -1 not yet known
  std::vector<std::pair<int, int>> next;  // (pivot row x columnStorage + column, state)
  int phaseOneGivenUp = -1;               // the same tableau once phase one is over
  // An optimal one's certificate as far as its basis decides it, made by the
  // first problem that ends here.
  std::unique_ptr<BasisCertificate> basisProof;
  bool flushedOutsideRhs = false;  // simplex::flushedRowsHold held on it once: only column RC changes after
};

// simplex::flushedRowsHold(state.tableau): the whole tableau the first time,
// then column RC alone, the only one a later problem changes.
bool flushedRowsHold(State& state) {
  const SimplexTableau<float>& t = state.tableau;
  if (!state.flushedOutsideRhs) return state.flushedOutsideRhs = simplex::flushedRowsHold(t);
  bool flushed = true;
  for (int r = 1; r <= costRow; ++r) {
    if (t.mayNeedFlush[r] || (r == phaseOneRow && t.phaseOneOver)) continue;
    flushed = flushed && !simplex::flushWouldChange(t.at(r, t.rhsColumn));
  }
  return flushed;
}

// Proves the answers that end on one kept tableau: the basis half of the
// certificate once, the targets' half for each.  Every problem ending there
// has the same candidates, basis, pass and signs of its targets (the signs
// choose the first state), which is all the basis half reads.
class KeptBasisCertifier final : public FloatAnswerCertifier {
 public:
  explicit KeptBasisCertifier(std::unique_ptr<BasisCertificate>& proof) : proof_(proof) {}

  void certify(const FormulationProblem& problem, const TableauAnswer& answer,
               OptimalityCertificate& certificate) const override {
    if (!proof_) proof_ = std::make_unique<BasisCertificate>(certifyBasis(problem, answer));
    certifyTargets(*proof_, problem, answer, certificate);
  }

 private:
  std::unique_ptr<BasisCertificate>& proof_;
};

constexpr int kSignPatterns = 1 << nutrientFormCount;

// How following the method ended: as the method ends, or lost (beyond the
// kept states, or into the lowest-index rule), when the problem is solved
// in full.
enum class Followed { Finished, Ended, Lost };

}  // namespace

struct SharedCatalogueSolver::Ways {
  std::vector<std::unique_ptr<State>> states;
  int starts[2][kSignPatterns];  // per pass, per pattern of negative targets
  long solvedInFull = 0;

  Ways() {
    for (auto& pass : starts)
      for (int& start : pass) start = -1;
  }

  State& at(int state) { return *states[size_t(state)]; }

  int made(std::unique_ptr<State> state) {
    states.push_back(std::move(state));
    return int(states.size()) - 1;
  }

  bool full() const { return states.size() >= size_t(kMostTableaux); }

  // The first state of a pass, with the problem's right-hand side.
  int start(const FormulationProblem& problem, int pass) {
    int signs = 0;
    for (int r = 1; r <= nutrientFormCount; ++r)
      if (problem.target[simplex::formOfRow(r)] < 0) signs |= 1 << (r - 1);
    int& state = starts[pass - 1][signs];
    if (state >= 0) {
      simplex::setRightHandSide(problem, at(state).tableau);
      return state;
    }
    if (full()) return -1;
    auto first = std::make_unique<State>();
    simplex::buildTableau(problem, pass == 1 ? nutrientFormCount : 0, first->tableau);
    state = made(std::move(first));
    return state;
  }

  // From `state`, the pivot on (p, q); false when its state cannot be kept.
  bool pivot(int& state, int p, int q) {
    const int key = p * simplex::columnStorage + q;
    for (const auto& [made, then] : at(state).next) {
      if (made != key) continue;
      simplex::pivotRightHandSide(at(state).tableau, p, q, at(then).tableau);
      state = then;
      return true;
    }
    if (full()) return false;
    auto after = std::make_unique<State>();
    after->tableau = at(state).tableau;
    simplex::pivot(after->tableau, p, q);
    const int then = made(std::move(after));
    at(state).next.emplace_back(key, then);
    state = then;
    return true;
  }

  // The same tableau with phase one over.
  bool givePhaseOneUp(int& state) {
    const int over = at(state).phaseOneGivenUp;
    if (over >= 0) {
      const SimplexTableau<float>& from = at(state).tableau;
      SimplexTableau<float>& to = at(over).tableau;
      for (int r = 1; r <= costRow; ++r) to.at(r, from.rhsColumn) = from.at(r, from.rhsColumn);
      state = over;
      return true;
    }
    if (full()) return false;
    auto after = std::make_unique<State>();
    after->tableau = at(state).tableau;
    after->tableau.phaseOneOver = true;
    const int then = made(std::move(after));
    at(state).phaseOneGivenUp = then;
    state = then;
    return true;
  }

  // One phase as simplex::runPhase runs it under RoundOffPolicy::Report.
  Followed phase(int& state, int x, bool bounded, MethodRun& run) {
    static const bool none[simplex::columnStorage] = {};
    for (int pivots = 0;; ++pivots) {
      if (pivots >= simplex::steepestPivotLimit) return Followed::Lost;
      State& here = at(state);
      if (here.entering < 0) here.entering = simplex::chooseEnteringColumn(here.tableau, x, none, false);
      const int q = here.entering;
      if (q == 0) return Followed::Finished;
      const int p = simplex::chooseLeavingRow(here.tableau, q, false);
      if (p == 0) {
        run.end = bounded ? MethodEnd::BlockedColumn : MethodEnd::Unbounded;
        return Followed::Ended;
      }
      if (!pivot(state, p, q)) return Followed::Lost;
    }
  }

  // simplex::driveOutArtificials, its verdict in run.end when the pass is
  // infeasible: Infeasible, or NearMissInfeasible.
  Followed driveOut(int& state, const FormulationProblem& problem, MethodRun& run, bool& feasible) {
    const float tolerance = simplex::zeroTolerance;
    feasible = true;
    for (int r = 1; r <= nutrientFormCount; ++r) {
      const SimplexTableau<float>& t = at(state).tableau;
      if (t.basis[r] <= t.lastNonArtificial) continue;
      if (t.at(r, t.rhsColumn) > tolerance) {
        feasible = false;
        run.end =
            simplex::artificialsNearZero(t, problem.target) ? MethodEnd::NearMissInfeasible : MethodEnd::Infeasible;
        return Followed::Finished;
      }
      for (int c = 1; c <= t.lastNonArtificial; ++c) {
        if (std::fabs(t.at(r, c)) > tolerance) {
          if (!pivot(state, r, c)) return Followed::Lost;
          break;
        }
      }
    }
    return Followed::Finished;
  }

  // simplex::runTwoPhase under RoundOffPolicy::Report; the final tableau is
  // that of `state`.
  Followed twoPhase(const FormulationProblem& problem, int& state, MethodRun& run) {
    bool costBounded = true;
    for (int c = 1; c <= problem.candidateCount; ++c)
      if (problem.candidates[c].costPerQuintal < 0.0f) costBounded = false;
    for (int pass = 1; pass <= 2; ++pass) {
      run.pass = pass;
      state = start(problem, pass);
      if (state < 0) return Followed::Lost;
      Followed followed = phase(state, phaseOneRow, true, run);
      if (followed != Followed::Finished) return followed;
      if (!givePhaseOneUp(state)) return Followed::Lost;
      bool feasible = true;
      followed = driveOut(state, problem, run, feasible);
      if (followed != Followed::Finished) return followed;
      if (run.end == MethodEnd::NearMissInfeasible) return Followed::Ended;
      if (!feasible) continue;
      followed = phase(state, costRow, costBounded, run);
      if (followed == Followed::Finished) run.end = MethodEnd::Optimal;
      return followed == Followed::Lost ? Followed::Lost : Followed::Ended;
    }
    run.end = MethodEnd::Infeasible;
    return Followed::Ended;
  }
};

SharedCatalogueSolver::SharedCatalogueSolver() : ways_(std::make_unique<Ways>()) {}
SharedCatalogueSolver::~SharedCatalogueSolver() = default;

SolveResult SharedCatalogueSolver::solve(const FormulationProblem& problem) {
  if (problem.candidateCount < 0 || problem.candidateCount > maxCandidateCount) return solveLeastCost(problem);
  MethodRun run;
  int state = -1;
  if (ways_->twoPhase(problem, state, run) == Followed::Lost) {
    ++ways_->solvedInFull;
    return solveLeastCost(problem);
  }
  // The optimal tableau is the one read for the answer, as after runTwoPhase.
  ZOLMIRA_ASSERT(run.end != MethodEnd::Optimal || flushedRowsHold(ways_->at(state)),
                 "simplex rule 2: after a pivot only its own row may hold an unflushed cell");
  if (run.end != MethodEnd::Optimal) {
    static SimplexTableau<float> unused{};  // read only for an optimal run
    return answerOfFloatRun(problem, unused, run);
  }
  State& final = ways_->at(state);
  const KeptBasisCertifier certifier(final.basisProof);
  return answerOfFloatRun(problem, final.tableau, run, &certifier);
}

int SharedCatalogueSolver::keptTableaux() const { return int(ways_->states.size()); }
long SharedCatalogueSolver::solvedInFull() const { return ways_->solvedInFull; }
