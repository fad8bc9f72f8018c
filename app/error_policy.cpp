#include "app/error_policy.h"

#include "console/run_time_error.h"

namespace {

// The failing step has already been skipped by the console; nothing is kept.
void goOnWithTheNextStep(int /*code*/) {}

}  // namespace

void putErrorPolicyInForce() { setRunTimeErrorHandler(goOnWithTheNextStep); }
