// One answer within limits written as the command line writes answers:
// the results screen's text with every binding-limit line, CSV or JSON,
// each with the limits in force, the binding ones with their figures and,
// when there is no answer, the conflicting ones.
#pragma once

#include <string>

#include "app/command_line/answer_formats.h"
#include "formulation/limits/limited_report.h"

std::string limitedAnswerText(const LimitedReport& report, const FormulationProblem& problem,
                              const CandidatePositions& numbers, const MixLimits& limits);

// numero;nome;quintali/ha;costo;NP;...;KS as for an answer without limits,
// then a line ";vincolo;<the limit in words>;<its figure>" per limit in
// force (the figure empty for one that does not bind).  Optimal only.
std::string limitedAnswerCsv(const LimitedReport& report, const FormulationProblem& problem,
                             const CandidatePositions& numbers, const MixLimits& limits);

// As answerJson, the doses in full, with "vincoli" (each limit: tipo,
// numero or forma, valore, testo), "vincoli_stringenti" (testo, risparmio or
// null, passo) and, for no answer within the limits, "vincoli_incompatibili"
// (their texts); costi_marginali and prezzi_di_entrata as answerJson writes
// them, from the limited answer's explanation (no entry price for a
// mixed-integer answer).
std::string limitedAnswerJson(const LimitedReport& report, const FormulationProblem& problem,
                              const CandidatePositions& numbers, const MixLimits& limits);
