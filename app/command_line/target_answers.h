// Targets given as text, read as the targets screen reads its seven fields:
// a Number field of 3 characters without decimals.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "formulation/formulation_problem.h"

// NP NM NL PM PL KC KS: the listing's names of the seven forms.
extern const PerNutrientForm<const char*> formKeys;

// The form that `key` names (its two letters or its catalogue column name,
// without regard to case and blanks); nullopt for none.
std::optional<NutrientForm> formOfKey(std::string_view key);

struct TargetAnswer {
  std::string text;  // what the field gives back: right-aligned in 3 characters, "0" when empty
  std::string why;   // empty when taken
};

// The answer `cell` as the field would take it: a number whose whole
// written form fits 3 characters (-99 to 999); decimals round as the field
// rounds them.
TargetAnswer targetAnswer(std::string_view cell, bool decimalComma);

// Sets the target of `form` from a field's text, as the targets screen does.
void setTarget(FormulationProblem& problem, NutrientForm form, const std::string& text);

// Every target "0", as seven empty answers leave them.
void clearTargets(FormulationProblem& problem);
