/*
 * Keeps the latest run-time error's code, each new one overwriting the last.
 */
#include "app/error_policy.h"

#include "console/run_time_error.h"

int16_t lastErrorCode = 0;

void onRunTimeError(int code) { lastErrorCode = static_cast<int16_t>(code); }

void putErrorPolicyInForce() { setRunTimeErrorHandler(onRunTimeError); }
