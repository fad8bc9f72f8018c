// Targets given as text, read as the targets screen reads its seven fields:
// a Number field of 3 characters without decimals.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/expected.h"
#include "formulation/formulation_problem.h"

// The form that `key` names (its code or its catalogue column name,
// without regard to case and blanks); nullopt for none.
std::optional<NutrientForm> formOfKey(std::string_view key);

// What the field gives back (right-aligned in 3 characters, "0" when empty),
// or why it refuses the answer.
using TargetAnswer = Expected<std::string, std::string>;

// `typed` as the targets screen's field takes it when its characters are
// typed and Enter pressed: refused when the field would drop one of them (a
// fourth character; ",", ":", a quote, a control character) or refuse the
// Enter (a number too long for 3 characters); read otherwise by the field's
// own reading (1e2 is 100, &H10 is 16, 12a is 12), decimals rounded as it
// rounds them.  The empty text is the empty answer, "0".  Fails with the
// reason, in Italian.
TargetAnswer targetAnswer(std::string_view typed);

// A target as the command line and a --da file take it: an integer from
// -99 to 999 written in digits, with an optional sign and blanks around;
// anything else refused ("non è un numero intero", "fuori da -99..999").
// The text is the one the targets screen's field gives for the same number.
// The empty text is the empty answer, "0".  Fails with the reason, in Italian.
TargetAnswer strictTargetAnswer(std::string_view written);

// Sets the target of `form` from a field's text, as the targets screen does.
void setTarget(FormulationProblem& problem, NutrientForm form, const std::string& text);

// Every target "0", as seven empty answers leave them.
void clearTargets(FormulationProblem& problem);
