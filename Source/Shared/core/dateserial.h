// Dates as the program stores them: a real number of days since
// 30 December 1899, the time of day as its fraction.
#pragma once

namespace tarivox {

// The serial of a calendar date; false when the date does not exist
// (year 1 to 9999, the month's real number of days).
bool DateToSerial(int year, int month, int day, double& serial);

// The calendar date of a serial's day (its whole part, truncated toward zero,
// so that a negative serial's fraction stays a time of that day). False when
// the serial is not a date of the years 1 to 9999.
bool SerialToDate(double serial, int& year, int& month, int& day);

// The current year of the local calendar.
int CurrentYear();

}  // namespace tarivox
