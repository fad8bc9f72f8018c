// GCC 12 at -O3 reports an overlap inside std::string where a literal is
// joined to a string (GCC bug 105329): a false alarm that -Werror would turn
// into a failed build.  The pair silences -Wrestrict around the one line it
// names, for GCC only; the warning stays on everywhere else.
#pragma once

#if defined(__GNUC__) && !defined(__clang__)
#define ZOLMIRA_FALSE_RESTRICT_BEGIN _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")
#define ZOLMIRA_FALSE_RESTRICT_END _Pragma("GCC diagnostic pop")
#else
#define ZOLMIRA_FALSE_RESTRICT_BEGIN
#define ZOLMIRA_FALSE_RESTRICT_END
#endif
