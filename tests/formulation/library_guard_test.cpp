// A failure inside the LP/MIP library comes back to its caller instead of
// stopping the process: the guarded call says so, nothing of the library's
// message reaches the terminal, every programme of the freed environment
// is known lost (and, under the sanitizers, never freed twice), and the
// solves after it work in a fresh environment.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "formulation/library_guard.h"

namespace {

// min x1 + 2 x2 with x1 + x2 >= 3.5, x1 <= 2: x2 = 1.5 at a cost of 5, and
// with x2 whole x2 = 2 at a cost of 5.5.
void loadSmallProgramme(glp_prob* lp, bool wholeX2) {
  glp_set_obj_dir(lp, GLP_MIN);
  glp_add_rows(lp, 1);
  glp_set_row_bnds(lp, 1, GLP_LO, 3.5, 0.0);
  glp_add_cols(lp, 2);
  glp_set_col_bnds(lp, 1, GLP_DB, 0.0, 2.0);
  glp_set_col_bnds(lp, 2, GLP_LO, 0.0, 0.0);
  glp_set_obj_coef(lp, 1, 1.0);
  glp_set_obj_coef(lp, 2, 2.0);
  const int index[3] = {0, 1, 2};
  const double ones[3] = {0.0, 1.0, 1.0};
  glp_set_mat_row(lp, 1, 2, index, ones);
  if (wholeX2) glp_set_col_kind(lp, 2, GLP_IV);
}

// The library's progress written out in full, so that its silencing shows.
int solve(glp_prob* lp, bool integer) {
  if (!integer) {
    glp_smcp parameters;
    glp_init_smcp(&parameters);
    parameters.msg_lev = GLP_MSG_ALL;
    return guardedSimplex(lp, parameters);
  }
  glp_iocp parameters;
  glp_init_iocp(&parameters);
  parameters.msg_lev = GLP_MSG_ALL;
  parameters.presolve = GLP_ON;
  return guardedIntopt(lp, parameters);
}

double optimumOf(glp_prob* lp, bool integer) { return integer ? glp_mip_obj_val(lp) : glp_get_obj_val(lp); }

struct Kind {
  const char* name;
  bool integer;
  double optimum;
};
constexpr Kind kKinds[] = {{"simplex", false, 5.0}, {"branch and bound", true, 5.5}};

TEST(LibraryGuard, ASolveThatWorksIsTheLibrarysOwnAndSaysNothing) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    const int freed = freedLibraryEnvironments();
    LibraryProblem problem;
    loadSmallProgramme(problem.get(), kind.integer);
    testing::internal::CaptureStdout();
    const int run = solve(problem.get(), kind.integer);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_EQ(run, 0);
    EXPECT_DOUBLE_EQ(optimumOf(problem.get(), kind.integer), kind.optimum);
    EXPECT_EQ(freedLibraryEnvironments(), freed);
    EXPECT_FALSE(problem.lost());
  }
}

TEST(LibraryGuard, AFailureInsideFreesTheEnvironmentAndTheNextSolvesWork) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    const int freed = freedLibraryEnvironments();
    auto beside = std::make_unique<LibraryProblem>();  // a programme held elsewhere meanwhile
    loadSmallProgramme(beside->get(), kind.integer);
    LibraryProblem failing;
    loadSmallProgramme(failing.get(), kind.integer);
    failGuardedCallAfter(0);
    testing::internal::CaptureStdout();
    const int run = solve(failing.get(), kind.integer);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(run, libraryFailed);
    EXPECT_EQ(freedLibraryEnvironments(), freed + 1);
    EXPECT_TRUE(failing.lost());
    EXPECT_TRUE(beside->lost());
    beside.reset();  // gone with its environment: deleting it again would be a double free

    LibraryProblem fresh;
    EXPECT_FALSE(fresh.lost());
    loadSmallProgramme(fresh.get(), kind.integer);
    ASSERT_EQ(solve(fresh.get(), kind.integer), 0);
    EXPECT_DOUBLE_EQ(optimumOf(fresh.get(), kind.integer), kind.optimum);
  }
}

TEST(LibraryGuard, TheFailureComesAtTheCallItIsArmedForAndOnlyOnce) {
  for (int passing : {1, 3}) {
    SCOPED_TRACE(passing);
    const int freed = freedLibraryEnvironments();
    failGuardedCallAfter(passing);
    std::string runs;
    for (int call = 0; call < passing + 3; ++call) {
      LibraryProblem problem;
      loadSmallProgramme(problem.get(), false);
      const int run = solve(problem.get(), false);
      runs += run == libraryFailed ? 'F' : run == 0 ? '.' : '?';
    }
    EXPECT_EQ(runs, std::string(size_t(passing), '.') + "F..");
    EXPECT_EQ(freedLibraryEnvironments(), freed + 1);
  }
}

}  // namespace
