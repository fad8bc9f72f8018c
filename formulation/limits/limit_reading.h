// Limits read from text, the same way from the command line's options and
// from a limits file: each option's value as the user types it.
//
//   dose         N=MIN:MAX   Ql/ha; either side may be empty (5=:2, 3=1:)
//   escludi      N[,N...]
//   massimo      FORM=UNITS  FORM one of NP NM NL PM PL KC KS
//   scarto       P           percent
//   dose-minima  N=Q or Q    Q for every fertiliser
//   max-concimi  K
//
// Numbers take a decimal comma or point; catalogue numbers and K are whole.
#pragma once

#include <string>
#include <string_view>

#include "formulation/limits/mix_limits.h"

// The option names above, in that order.
inline constexpr const char* limitOptionNames[] = {"dose",   "escludi",     "massimo",
                                                   "scarto", "dose-minima", "max-concimi"};

// Adds the limits of `value` for option `option` (a name above, without the
// dashes) to `into`; "" when taken, else why not (in Italian), `into` then
// unchanged.  The checks across limits are whyInconsistent's.
std::string readLimitOption(std::string_view option, std::string_view value, MixLimits& into);
