// The seven targets of a least-cost formulation, asked on the targets screen
// below its title, and the confirmation that starts the calculation.
#pragma once

#include "formulation/formulation_problem.h"

class TextConsole;

// Draws the heading and the seven fields (rows 10 to 18), fills targetText
// ("0" for an empty answer, the field's text otherwise, the Esc character
// included) and asks "Confermi ? ".  False for No (N or Esc): nothing else
// is changed.  True for Yes: the colour is left at 14 on 0 for what follows
// and `target` holds each text's value rounded half to even.
bool readTargets(TextConsole& console, FormulationProblem& problem);
