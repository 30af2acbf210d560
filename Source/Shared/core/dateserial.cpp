/*
 * Converts between calendar dates and day serials counted from 30 December 1899, by going through
 * the count of days since 1970-01-01 and adding or removing the fixed offset between those two
 * origins.
 */
#include "Shared/core/dateserial.h"

#include <cmath>
#include <ctime>

namespace tarivox {
namespace {

// Days between 1970-01-01 and 1899-12-30.
constexpr long kUnixEpochSerial = 25569;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's method).
long DaysFromCivil(long y, long m, long d) {
  // January and February count as months of the year before, so each computed year ends with
  // February and its leap day falls last. For 1970-01-01: y=1969, doy=306, doe=135080, and the
  // result is 0.
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(long z, long& y, long& m, long& d) {
  // This undoes the shift of DaysFromCivil. Day 0 gives doe 135080 and mp 10, which lead back to
  // m=1, d=1, y=1970.
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = yoe + era * 400 + (m <= 2);
}

// Divisible by 4 but not by 100, unless also by 400: 1900 is not a leap year, 2000 is.
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

bool DateToSerial(int year, int month, int day, double& serial) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Only the day's upper bound depends on the month, so it is checked once the month is known to
  // be valid.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  const int last = kDays[month - 1] + (month == 2 && IsLeap(year) ? 1 : 0);
  // 29 February 2023 is refused here, since February 2023 has 28 days.
  if (day > last) return false;
  serial = static_cast<double>(DaysFromCivil(year, month, day) + kUnixEpochSerial);
  return true;
}

// The range test is a negated conjunction, so NaN, for which every comparison is false, is refused
// as well. Truncation takes 1.75 and -1.75 to days 1 and -1.
bool SerialToDate(double serial, int& year, int& month, int& day) {
  // 1 January 1 and 31 December 9999.
  if (!(std::trunc(serial) >= -693593.0 && std::trunc(serial) <= 2958465.0)) return false;
  long y = 0, m = 0, d = 0;
  // A serial of 25569.5 truncates to 25569, which gives day 0 and so 1 January 1970.
  CivilFromDays(static_cast<long>(std::trunc(serial)) - kUnixEpochSerial, y, m, d);
  year = static_cast<int>(y);
  month = static_cast<int>(m);
  day = static_cast<int>(d);
  return true;
}

int CurrentYear() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the caller's struct rather than a shared one; tm_year counts years since
  // 1900.
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

}  // namespace tarivox
