// The seven targets of a least-cost formulation, asked on the targets screen
// below its title, and the confirmation that starts the calculation.
#pragma once

#include "formulation/formulation_problem.h"

class TextConsole;

// Each target is asked in a Number field of 3 characters, no decimals.
constexpr int targetFieldWidth = 3;

// Draws the heading and the seven fields (rows 10 to 18), fills targetText
// ("0" for an empty answer, the field's text otherwise, the Esc character
// included) and asks "Confermi ? ".  False for No (N or Esc): nothing else
// is changed.  True for Yes: the colour is left at 14 on 0 for what follows
// and `target` holds each text's value rounded half to even.
bool readTargets(TextConsole& console, FormulationProblem& problem);

// The whole units of a target text, rounded half to even.  A reading that
// fails, or a value beyond 16 bits, has raised its error and counts as 0.
int16_t targetUnits(const std::string& text);
