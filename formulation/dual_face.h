// The optimal dual face of a least-cost answer: every set of duals y (one
// per condition of the problem) that prices no column above its cost, and
// every column the answer uses at exactly its cost, with a dual of 0 for
// every condition the answer meets with room to spare.  By complementary
// slackness these are exactly the duals that make the answer optimal, and
// the answer is one of the cheapest, so they are every optimal dual; held
// as equalities they need no optimum, whose round-off a tight face would
// magnify.  Least values of linear forms over it tell what holds at every
// optimum, not only at the basis the method ended on.  The seven target rows are its first duals; a
// problem with more conditions (bounds on the mix) adds duals of its own and
// their entries in each column.
#pragma once

#include <memory>
#include <vector>

// Which values a dual may take: a target met exactly has a free dual, a
// minimum one at least 0, an upper bound one at most 0, a condition met
// with room to spare a dual of 0.
enum class DualSign { Free, AtLeastZero, AtMostZero, Zero };

struct DualFaceProblem {
  std::vector<DualSign> duals;               // one per condition
  std::vector<std::vector<double>> columns;  // one per column, an entry per condition: y.a <= cost
  std::vector<double> costs;                 // one per column
  std::vector<bool> used;                    // one per column: the answer uses it, so y.a = cost
  // Instead of `used`, when an answer may sit a hair off the optimum (its
  // complementary face then being empty): one per condition, and the face
  // is the duals whose worth y.b is the greatest, to 1e-11 of it.
  std::vector<double> rightHandSides;
};

struct FaceMinimum {
  enum Status { Least, UnboundedBelow, Failed } status = Failed;
  double value = 0.0;  // Least: the least value
};

// One linear programme built once and solved again from its last basis for
// each form asked, so each new form costs a few pivots.
class DualFace {
 public:
  explicit DualFace(const DualFaceProblem& problem);
  ~DualFace();
  DualFace(const DualFace&) = delete;
  DualFace& operator=(const DualFace&) = delete;

  // The least of weights.y over the face (one weight per dual); Failed when
  // the library gives no answer or finds the face empty.
  FaceMinimum least(const std::vector<double>& weights);

 private:
  struct Programme;
  std::unique_ptr<Programme> programme_;
};
