// The program's one error policy, in force from the end of the title screen:
// a run-time error is recorded and nothing else happens; the step that failed
// has no effect and the screen goes on with its next step.
#pragma once

#include <cstdint>

// The number of the last run-time error taken by the policy; 0 at start.
extern int16_t lastErrorCode;

void onRunTimeError(int code);

// Puts onRunTimeError in force for everything that follows.
void putErrorPolicyInForce();
