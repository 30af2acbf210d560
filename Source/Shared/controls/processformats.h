// The number and date formats of the whole process. They are fixed once and
// never change while the program runs, so no output depends on what ran
// earlier in the session.
#pragma once

#include <string_view>

namespace tarivox::formats {

inline constexpr char DecimalSeparator = '.';
// A blank for the whole run: documents written by any procedure group
// thousands the same way.
inline constexpr char ThousandSeparator = ' ';
inline constexpr char DateSeparator = '/';
inline constexpr std::string_view ShortDateFormat = "DD/MM/YYYY";
inline constexpr char TimeSeparator = ':';
// Two-digit years fall in the 100 years that begin this many years before
// the current one.
inline constexpr int TwoDigitYearCenturyWindow = 50;

}  // namespace tarivox::formats
