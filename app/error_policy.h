// The program's one error policy, in force from the end of the title screen:
// a run-time error raised by a screen's call into the console is taken and
// nothing else happens; the step that failed has no effect and the screen
// goes on with its next step.  Before it is in force the default handler of
// console/run_time_error.h shows the message and ends the program.
#pragma once

// Puts the policy in force for everything that follows.
void putErrorPolicyInForce();
