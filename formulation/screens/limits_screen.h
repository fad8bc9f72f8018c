// "Vincoli": the limits on the mix for the rest of the session, set from
// the main screen's F2.  The limits in force on the left, numbered, a page
// at a time (Up, Down); the catalogue's fertilisers by number and name on
// the right, a page at a time (PgUp, PgDn); a command line below, its
// cursor marked, in the words of the command line's
// options: "dose 5=:2", "escludi 3", "massimo KC=0", "scarto 10",
// "dose-minima 0,5", "max-concimi 3", and "togli N" or "togli tutti".
#pragma once

#include "formulation/limits/bounded_model.h"
#include "formulation/limits/mix_limits.h"

class TextConsole;
class CatalogueFile;

// Runs the screen until Esc or an empty Enter, changing `limits` as each
// command is taken; a command that is refused changes nothing and row 24
// says why.
void runLimitsScreen(TextConsole& console, CatalogueFile& catalogue, MixLimits& limits);

// The catalogue number of each candidate position, as loadCandidates numbers them.
CandidatePositions cataloguePositions(CatalogueFile& catalogue);
