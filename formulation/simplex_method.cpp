/*
 * Compiles the two-phase method for float and for double cells.
 */
#include "formulation/simplex_method.h"

using simplex::MethodRun;
using simplex::RoundOffPolicy;

ZOLMIRA_SIMPLEX_METHOD_FOR(template, float);
ZOLMIRA_SIMPLEX_METHOD_FOR(template, double);
