// Every name a nutrient form goes by, one row a form: what the screens, the
// spreadsheet, the command line and the failure reason call it.  A new name
// of a form belongs here, beside the others.
#pragma once

#include "catalogue/per_nutrient_form.h"

struct NutrientFormNames {
  const char* code;         // the results' column heading and calcola's key: "NP"
  const char* screenLabel;  // the targets and editor screens' label, padded to 9 characters: "N  Pronto"
  const char* csvHeader;    // the catalogue spreadsheet's column: "N pronto"
  const char* jsonKey;      // the key of its units in calcola's JSON answer: "NP"
  const char* reasonLabel;  // in the reason a target cannot be met: "N Pronto"
};

constexpr PerNutrientForm<NutrientFormNames> nutrientFormNames = {{{
    {"NP", "N  Pronto", "N pronto", "NP", "N Pronto"},
    {"NM", "N  Medio ", "N medio", "NM", "N Medio"},
    {"NL", "N  Lento ", "N lento", "NL", "N Lento"},
    {"PM", "P  Medio ", "P medio", "PM", "P Medio"},
    {"PL", "P  Lento ", "P lento", "PL", "P Lento"},
    {"KC", "K  Clor. ", "K clor.", "KC", "K Clor."},
    {"KS", "K  Solf. ", "K solf.", "KS", "K Solf."},
}}};
