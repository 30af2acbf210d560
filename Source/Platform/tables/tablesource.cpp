/*
 * Holds the shared table layer: conversion between dates and day serials, number and date parsing
 * that ignores locale, case folding, collation keys, the conversions of Value, and the in-memory
 * Table with its cursor, sort and hash lookups. A backend hands whole rows to the Table
 * constructor. Field and the As readers then go through Value's Try conversions, which rely on
 * ParseReal, ParseDate and the serial functions of DateTime. Sort reorders rows_ and drops the
 * cached indexes. Locate and Lookup rebuild those indexes lazily from Canonical forms and probe
 * them with Candidates, so these two functions must agree on the T/N/D prefixes and on the double
 * encoding.
 */
#include "Platform/tables/tablesource.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numeric>
#include <unordered_map>

#include "Platform/tables/tablesinternal.h"
#include "Platform/tarivoxerror.h"

namespace tarivox {

// ---------------------------------------------------------------- dates

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // January and February count as months of the previous year, so the leap day falls last in a
  // year. The era is a 400-year block of 146097 days, floored toward minus infinity for negative
  // years.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the year counted from March 1. For example, m=3 d=1 gives (0+2)/5+0 = 0, and m=4 d=1
  // gives (153+2)/5 = 31.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Inverse of DaysFromCivil. It splits z into 400-year eras, then into a year of the era and a
// March-based day of the year, and finally turns March-based months back into calendar months.
void CivilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long yy = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

// Equals -25569, the day number of 30/12/1899. Subtracting it makes that date serial 0.
const long long kEpoch = DaysFromCivil(1899, 12, 30);

// Writes only the last two decimal digits of v: 7 gives "07". It is never used for the year.
void Append2(std::string& s, int v) {
  s += static_cast<char>('0' + (v / 10) % 10);
  s += static_cast<char>('0' + v % 10);
}

}  // namespace

double DateTime::ToSerial() const {
  // One day before the epoch at noon has days -1 and frac 0.5. The negative branch gives -1.5, so
  // the fraction still means time after the start of that day.
  const double days = static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpoch);
  const double frac = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
  return days < 0 ? days - frac : days + frac;
}

DateTime DateTime::FromSerial(double serial) {
  DateTime r;
  // A non-finite or far-out serial gives the default DateTime, which is the zero date.
  if (!std::isfinite(serial) || std::fabs(serial) > 3.0e6) return r;  // outside any calendar the program uses
  double whole = std::trunc(serial);
  // The fraction is rounded to whole seconds. For example, 0.25 gives 21600 seconds, which is
  // 06:00:00.
  long long secs = std::llround(std::fabs(serial - whole) * 86400.0);
  long long days = static_cast<long long>(whole);
  // Rounding can reach a full day: 0.9999999 rounds to 86400 seconds, so it carries into the next
  // day at 00:00:00.
  if (secs >= 86400) {
    secs -= 86400;
    days += serial < 0 ? -1 : 1;
  }
  CivilFromDays(days + kEpoch, r.year, r.month, r.day);
  r.hour = static_cast<int>(secs / 3600);
  r.minute = static_cast<int>(secs / 60 % 60);
  r.second = static_cast<int>(secs % 60);
  return r;
}

std::string DateTime::ToText() const {
  std::string s;
  Append2(s, day);
  s += '/';
  Append2(s, month);
  s += '/';
  s += std::to_string(year);
  // Midnight prints the date alone, matching ParseDate, which accepts text without a time.
  if (hour || minute || second) {
    s += ' ';
    Append2(s, hour);
    s += ':';
    Append2(s, minute);
    s += ':';
    Append2(s, second);
  }
  return s;
}

namespace internal {

// Only blanks and tabs are trimmed. Newlines stay and make the parsers fail.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool ParseReal(std::string_view s, double& out) {
  s = Trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  // from_chars would also take "inf" and "nan", which are not numbers of a source.
  char c0 = s.front() == '-' && s.size() > 1 ? s[1] : s.front();
  if (!(c0 >= '0' && c0 <= '9') && c0 != '.') return false;
  double v = 0;
  auto res = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // The whole text must be consumed, so "1.5x" fails. An exponent out of range makes from_chars
  // report an error, and the function returns false.
  if (res.ec != std::errc() || res.ptr != s.data() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool ParseInteger(std::string_view s, std::int64_t& out) {
  s = Trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  std::int64_t v = 0;
  // from_chars takes a leading '-' and reports overflow as an error. "12.0" stops at '.', which
  // fails the end check.
  auto res = std::from_chars(s.data(), s.data() + s.size(), v, 10);
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return false;
  out = v;
  return true;
}

namespace {
// Reads between minDigits and maxDigits digits. When fewer are present it consumes nothing. The
// cap of four digits keeps v far from int overflow.
bool ReadInt(std::string_view& s, size_t minDigits, size_t maxDigits, int& out) {
  size_t n = 0;
  int v = 0;
  while (n < s.size() && n < maxDigits && s[n] >= '0' && s[n] <= '9') v = v * 10 + (s[n++] - '0');
  if (n < minDigits) return false;
  s.remove_prefix(n);
  out = v;
  return true;
}
bool Expect(std::string_view& s, char c) {
  if (s.empty() || s.front() != c) return false;
  s.remove_prefix(1);
  return true;
}
bool ValidDate(const DateTime& d) {
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.year < 1 || d.year > 9999) return false;
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (d.day > kDays[d.month - 1]) return false;
  if (d.month == 2 && d.day == 29 && !((d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0)) return false;
  return d.hour < 24 && d.minute < 60 && d.second < 60;
}
}  // namespace

bool ParseDate(std::string_view s, DateTime& out) {
  s = Trim(s);
  DateTime d;
  std::string_view t = s;
  bool ok = false;
  // The year-first form is chosen only when the text has at least ten characters and a '-' at
  // index 4. Everything else is read day first.
  if (t.size() >= 10 && t[4] == '-') {  // YYYY-MM-DD, as SQLite keeps dates
    ok = ReadInt(t, 4, 4, d.year) && Expect(t, '-') && ReadInt(t, 1, 2, d.month) && Expect(t, '-') &&
         ReadInt(t, 1, 2, d.day);
  } else {  // DD/MM/YYYY, the program's own date form
    ok = ReadInt(t, 1, 2, d.day) && Expect(t, '/') && ReadInt(t, 1, 2, d.month) && Expect(t, '/') &&
         ReadInt(t, 4, 4, d.year);
  }
  if (!ok) return false;
  // After the date, only a time may follow: hour of one or two digits, ':' or '.', then exactly
  // two digits of minutes, optionally two digits of seconds. For example, " 7:05" gives 07:05:00.
  if (!t.empty()) {
    if (t.front() != ' ' && t.front() != 'T') return false;
    t.remove_prefix(1);
    if (!ReadInt(t, 1, 2, d.hour) || !(Expect(t, ':') || Expect(t, '.')) || !ReadInt(t, 2, 2, d.minute)) return false;
    if (!t.empty() && (t.front() == ':' || t.front() == '.')) {
      t.remove_prefix(1);
      if (!ReadInt(t, 2, 2, d.second)) return false;
      if (!t.empty() && t.front() == '.') {  // fractions of a second are dropped
        t.remove_prefix(1);
        while (!t.empty() && t.front() >= '0' && t.front() <= '9') t.remove_prefix(1);
      }
    }
    // Anything left after the time, such as a zone suffix, rejects the whole text.
    if (!t.empty()) return false;
  }
  // ValidDate rejects day 31 of a 30-day month and 29 February outside leap years. It also rejects
  // hours of 24 or more and minutes or seconds of 60 or more.
  if (!ValidDate(d)) return false;
  out = d;
  return true;
}

// Lowercase ASCII maps to uppercase. A few high-byte ranges and bytes are shifted down by fixed
// offsets (32, 16, or to one fixed value); every other byte is returned unchanged.
unsigned char FoldCase(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
  if (c == 0x9A || c == 0x9C || c == 0x9E) return static_cast<unsigned char>(c - 16);
  if (c == 0xFF) return 0x9F;
  return c;
}

// Byte-by-byte comparison, so texts of different byte lengths never match.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldCase(static_cast<unsigned char>(a[i])) != FoldCase(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Inner quotes are not escaped; the result is meant only for messages.
std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string FileNameOf(const std::string& path) {
  // Only '/' counts as a separator: "a/b.dbf" gives "b.dbf", and a path without a slash is
  // returned whole.
  size_t p = path.find_last_of('/');
  return p == std::string::npos ? path : path.substr(p + 1);
}

std::string FolderOf(const std::string& path) {
  size_t p = path.find_last_of('/');
  // "a/b.dbf" gives "a/". A bare file name gives "./", so the result can always be prefixed to a
  // file name.
  return p == std::string::npos ? std::string("./") : path.substr(0, p + 1);
}

}  // namespace internal

using internal::ParseDate;
using internal::ParseInteger;
using internal::ParseReal;

// ---------------------------------------------------------------- values

Value Value::FromText(std::string s) {
  Value v;
  v.kind_ = Kind::Text;
  v.text_ = std::move(s);
  return v;
}
Value Value::FromInteger(std::int64_t i) {
  Value v;
  v.kind_ = Kind::Integer;
  v.int_ = i;
  return v;
}
Value Value::FromReal(double d) {
  Value v;
  v.kind_ = Kind::Real;
  v.real_ = d;
  return v;
}
Value Value::FromDate(DateTime d) {
  Value v;
  v.kind_ = Kind::Date;
  v.date_ = d;
  return v;
}
Value Value::FromBoolean(bool b) {
  Value v;
  v.kind_ = Kind::Boolean;
  // Booleans share int_ with integers as 0 or 1, which lets TryInteger and TryReal treat both
  // kinds alike.
  v.int_ = b ? 1 : 0;
  return v;
}

std::string Value::AsText() const {
  switch (kind_) {
    case Kind::Null: return "";
    case Kind::Text: return text_;
    case Kind::Integer: return std::to_string(int_);
    // Reals go through RealToText, the program's number form. Booleans print as "True" or "False".
    case Kind::Real: return RealToText(real_);
    case Kind::Date: return date_.ToText();
    case Kind::Boolean: return int_ ? "True" : "False";
  }
  return "";
}

bool Value::TryInteger(std::int64_t& out) const {
  switch (kind_) {
    case Kind::Null: out = 0; return true;
    case Kind::Integer:
    case Kind::Boolean: out = int_; return true;
    case Kind::Real:
      // The bound keeps the cast below the int64 limit of about 9.22e18.
      if (!std::isfinite(real_) || std::fabs(real_) > 9.2e18) return false;
      // nearbyint follows the current rounding mode, which by default sends ties to even: 2.5
      // gives 2 and 3.5 gives 4.
      out = static_cast<std::int64_t>(std::nearbyint(real_));
      return true;
    case Kind::Text: {
      // Only a whole decimal integer succeeds. "12.0" or "1e3" gives false.
      if (ParseInteger(text_, out)) return true;
      return false;
    }
    case Kind::Date: return false;
  }
  return false;
}

bool Value::TryReal(double& out) const {
  switch (kind_) {
    case Kind::Null: out = 0; return true;
    case Kind::Integer:
    case Kind::Boolean: out = static_cast<double>(int_); return true;
    // A stored infinity or NaN (a Paradox or SQLite double, a dBASE binary
    // field) has no reading as a number: AsReal refuses it, naming the field.
    case Kind::Real:
      if (!std::isfinite(real_)) return false;
      out = real_;
      return true;
    // A date reads as its serial, so dates sort and compare with numbers on one scale.
    case Kind::Date: out = date_.ToSerial(); return true;
    case Kind::Text: return ParseReal(text_, out);
  }
  return false;
}

bool Value::TryDate(DateTime& out) const {
  switch (kind_) {
    case Kind::Null: out = DateTime(); return true;
    case Kind::Date: out = date_; return true;
    case Kind::Integer:
    // FromSerial has no failure, so numbers always succeed; one out of range yields the zero date.
    case Kind::Boolean: out = DateTime::FromSerial(static_cast<double>(int_)); return true;
    case Kind::Real: out = DateTime::FromSerial(real_); return true;
    case Kind::Text: return ParseDate(text_, out);
  }
  return false;
}

bool Value::AsBoolean() const {
  switch (kind_) {
    case Kind::Null: return false;
    case Kind::Integer:
    case Kind::Boolean: return int_ != 0;
    case Kind::Real: return real_ != 0;
    case Kind::Date: return true;
    case Kind::Text: {
      std::string_view t = internal::Trim(text_);
      // Trimmed "true", "t" or "y" in any case, or exactly "1", is true. Any other text, "yes"
      // included, is false.
      return internal::EqualsIgnoringCase(t, "true") || internal::EqualsIgnoringCase(t, "t") ||
             internal::EqualsIgnoringCase(t, "y") || t == "1";
    }
  }
  return false;
}

// ---------------------------------------------------------------- collation

namespace {

// Each byte sorts as up to two weights: punctuation and symbols keep their byte
// order below the digits, digits below letters; letters fold case and accents.
struct Weights {
  // Up to two 16-bit weights per byte; n holds how many of them apply.
  std::array<std::array<std::uint16_t, 2>, 256> w{};
  std::array<unsigned char, 256> n{};
};

const Weights& CollationWeights() {
  // Built once on first use. A local static's initialisation is thread-safe in C++11 and later.
  static const Weights table = [] {
    Weights t;
    auto letter = [](char c) { return static_cast<std::uint16_t>(400 + (c - 'A')); };
    for (int b = 0; b < 256; ++b) {
      // The default weight is 1 plus the byte, so bytes not reassigned keep byte order below the
      // digits, which start at 300.
      t.w[b] = {static_cast<std::uint16_t>(1 + b), 0};
      t.n[b] = 1;
    }
    auto set1 = [&](int b, std::uint16_t w) { t.w[b] = {w, 0}; t.n[b] = 1; };
    auto set2 = [&](int b, char a, char c) { t.w[b] = {letter(a), letter(c)}; t.n[b] = 2; };
    for (int b = '0'; b <= '9'; ++b) set1(b, static_cast<std::uint16_t>(300 + (b - '0')));
    // Three further bytes weigh exactly as the digits 1, 2 and 3.
    set1(0xB9, 301);
    set1(0xB2, 302);
    set1(0xB3, 303);
    for (int b = 'A'; b <= 'Z'; ++b) {
      set1(b, letter(static_cast<char>(b)));
      // Both cases of a letter get the same weight from 400 up, so case never affects the key.
      set1(b + 32, letter(static_cast<char>(b)));
    }
    const struct { const char* bytes; char base; } folds[] = {
        {"\xC0\xC1\xC2\xC3\xC4\xC5\xE0\xE1\xE2\xE3\xE4\xE5\xAA", 'A'},
        {"\xC7\xE7", 'C'},
        {"\xD0\xF0", 'D'},
        {"\xC8\xC9\xCA\xCB\xE8\xE9\xEA\xEB", 'E'},
        {"\xCC\xCD\xCE\xCF\xEC\xED\xEE\xEF", 'I'},
        {"\xD1\xF1", 'N'},
        {"\xD2\xD3\xD4\xD5\xD6\xD8\xF2\xF3\xF4\xF5\xF6\xF8\xBA", 'O'},
        {"\x8A\x9A", 'S'},
        {"\xD9\xDA\xDB\xDC\xF9\xFA\xFB\xFC", 'U'},
        {"\xDD\xFD\xFF\x9F", 'Y'},
        {"\x8E\x9E", 'Z'},
    };
    // Each byte listed in folds takes its base letter's weight and collates equal to that letter.
    for (const auto& f : folds)
      for (const char* p = f.bytes; *p; ++p) set1(static_cast<unsigned char>(*p), letter(f.base));
    // These bytes expand to two letter weights, so they sort as a pair of letters.
    set2(0xC6, 'A', 'E');
    set2(0xE6, 'A', 'E');
    set2(0x8C, 'O', 'E');
    set2(0x9C, 'O', 'E');
    set2(0xDF, 'S', 'S');
    set2(0xDE, 'T', 'H');
    set2(0xFE, 'T', 'H');
    return t;
  }();
  return table;
}

}  // namespace

std::string CollationKey(std::string_view s) {
  const Weights& t = CollationWeights();
  std::string key;
  key.reserve(s.size() * 2);
  for (unsigned char c : s) {
    // Each weight is written high byte first, so a plain byte compare of keys orders by weight.
    // For example, "b" gives 0x01 0x91 (weight 401) and "1" gives 0x01 0x2D (weight 301), so
    // digits sort first.
    for (int i = 0; i < t.n[c]; ++i) {
      key += static_cast<char>(t.w[c][i] >> 8);
      key += static_cast<char>(t.w[c][i] & 0xFF);
    }
  }
  return key;
}

int CompareCollated(std::string_view a, std::string_view b) {
  // Equal keys fall back to byte order: "A" and "a" share a key, and "A" (0x41) comes first.
  int c = CollationKey(a).compare(CollationKey(b));
  if (c != 0) return c;
  return a.compare(b);
}

// ---------------------------------------------------------------- table

struct Table::Index {
  // emplace in IndexOn never overwrites an entry, so each key keeps the lowest row index that
  // holds it.
  std::unordered_map<std::string, size_t> first;  // canonical key -> first row
};

namespace {

std::string Bits(double d) {
  // Raw bytes of the double serve as the key. Zero is normalised so that -0.0 and 0.0 give one
  // key. Integers are converted to double first, so the integer 3 and the real 3.0 share a key.
  if (d == 0) d = 0;  // -0 and 0 are one key
  char b[sizeof d];
  std::memcpy(b, &d, sizeof d);
  return std::string(b, sizeof d);
}

// The one form under which a field value is compared with a key.
bool Canonical(const Value& v, std::string& out) {
  switch (v.kind()) {
    case Value::Kind::Null: return false;
    // The prefix keeps kinds apart: text "3" is "T3" and never the number 3. Only Candidates
    // bridges kinds. Null has no form, so Null cells are never indexed.
    case Value::Kind::Text: out = "T" + v.text(); return true;
    case Value::Kind::Integer:
    case Value::Kind::Boolean: out = "N" + Bits(static_cast<double>(v.integer())); return true;
    case Value::Kind::Real: out = "N" + Bits(v.real()); return true;
    case Value::Kind::Date: out = "D" + Bits(v.date().ToSerial()); return true;
  }
  return false;
}

// The canonical forms a key matches: a text key finds equal texts and, when it
// reads as a number or a date, equal numbers or dates; a number key finds equal
// numbers and texts that spell it.
std::vector<std::string> Candidates(const Value& key) {
  std::vector<std::string> c;
  switch (key.kind()) {
    case Value::Kind::Null: break;
    case Value::Kind::Text: {
      // A text key always matches exact text, byte for byte and case included. "5" also adds the
      // number 5.0, and a text that parses as a date adds that date's serial.
      c.push_back("T" + key.text());
      double d;
      if (ParseReal(key.text(), d)) c.push_back("N" + Bits(d));
      DateTime dt;
      if (ParseDate(key.text(), dt)) c.push_back("D" + Bits(dt.ToSerial()));
      break;
    }
    case Value::Kind::Integer:
    case Value::Kind::Boolean:
    case Value::Kind::Real: {
      double d = 0;
      key.TryReal(d);
      // TryReal cannot fail for these kinds except a non-finite real, which leaves d at 0. The
      // same bits are tried as a date serial, and AsText is tried as text.
      c.push_back("N" + Bits(d));
      c.push_back("D" + Bits(d));
      c.push_back("T" + key.AsText());
      break;
    }
    case Value::Kind::Date:
      c.push_back("D" + Bits(key.date().ToSerial()));
      c.push_back("T" + key.AsText());
      break;
  }
  return c;
}

// The length prefix keeps pairs apart: ("ab","c") gives "2:abc" and ("a","bc") gives "1:abc".
std::string Pair(const std::string& a, const std::string& b) { return std::to_string(a.size()) + ":" + a + b; }

}  // namespace

Table::Table(std::string file, std::string name, std::vector<Column> columns, std::vector<std::vector<Value>> rows)
    : file_(std::move(file)), name_(std::move(name)), columns_(std::move(columns)), rows_(std::move(rows)) {
  // Short rows are padded with Null and long rows truncated, so every row has exactly one value
  // per column and ValueAt can index without checks.
  for (auto& r : rows_) r.resize(columns_.size());
  First();
}

Table::~Table() = default;
// Defined here because unique_ptr<Index> needs the complete Index type to destroy it.
Table::Table(Table&&) noexcept = default;
Table& Table::operator=(Table&&) noexcept = default;

int Table::FindColumn(std::string_view name) const {
  for (size_t i = 0; i < columns_.size(); ++i)
    if (internal::EqualsIgnoringCase(columns_[i].name, name)) return static_cast<int>(i);
  return -1;
}

void Table::Fail(const std::string& message, std::string_view column) const {
  // The error carries the current RecNo, which is 0 for an empty table, and the column name.
  throw TarivoxError(message, Didascalia::Errore, Luogo{file_, name_, RecNo(), std::string(column)})
      .Proprio(mb::ICONERROR);
}

int Table::ColumnOrThrow(std::string_view name) const {
  int i = FindColumn(name);
  if (i < 0) Fail("Campo " + internal::Quoted(name) + " non trovato nella tabella " + internal::Quoted(name_) + ".", name);
  return i;
}

void Table::First() {
  // Bof is always set. Eof is set only when there are no rows, so a loop over an empty table ends
  // at once.
  cur_ = 0;
  bof_ = true;
  eof_ = rows_.empty();
}

void Table::Last() {
  // Eof is set even though the cursor is on the last row. Bof is set only when there are no rows,
  // which lets a backward walk start with Prior.
  cur_ = rows_.empty() ? 0 : rows_.size() - 1;
  eof_ = true;
  bof_ = rows_.empty();
}

void Table::Next() {
  // Moving clears both flags. At the last row Next only sets Eof and the cursor stays.
  if (cur_ + 1 < rows_.size()) {
    ++cur_;
    bof_ = eof_ = false;
  } else {
    eof_ = true;
  }
}

void Table::Prior() {
  if (cur_ > 0 && !rows_.empty()) {
    --cur_;
    bof_ = eof_ = false;
  } else {
    bof_ = true;
  }
}

void Table::GotoRecNo(long recNo) {
  // Numbers run from 1 to RecordCount, so on an empty table every number is an error.
  if (recNo < 1 || recNo > RecordCount())
    throw TarivoxError("Riga " + std::to_string(recNo) + " inesistente nella tabella " + internal::Quoted(name_) + ".",
                       Didascalia::Errore, Luogo{file_, name_, 0, ""});
  cur_ = static_cast<size_t>(recNo - 1);
  bof_ = eof_ = false;
}

const Value& Table::ValueAt(int column) const {
  static const Value kNull;
  if (column < 0 || column >= ColumnCount())
    throw TarivoxError("Campo numero " + std::to_string(column) + " inesistente.", Didascalia::Errore,
                       Luogo{file_, name_, RecNo(), ""});
  // The static Null lets an empty table hand out a reference without a row to point into.
  if (rows_.empty()) return kNull;
  return rows_[cur_][static_cast<size_t>(column)];
}

// Field returns a copy, so it stays valid after Sort moves the rows.
Value Table::Field(std::string_view column) const { return ValueAt(ColumnOrThrow(column)); }

std::string Table::AsText(std::string_view column) const { return Field(column).AsText(); }

std::int64_t Table::AsInteger(std::string_view column) const {
  Value v = Field(column);
  std::int64_t i = 0;
  // The message quotes the value as text and names the column and row through Fail.
  if (!v.TryInteger(i)) Fail(internal::Quoted(v.AsText()) + " non \xE8 un numero intero valido.", column);
  return i;
}

double Table::AsReal(std::string_view column) const {
  Value v = Field(column);
  double d = 0;
  if (!v.TryReal(d)) Fail(internal::Quoted(v.AsText()) + " non \xE8 un numero valido.", column);
  return d;
}

DateTime Table::AsDate(std::string_view column) const {
  Value v = Field(column);
  DateTime d;
  if (!v.TryDate(d)) Fail(internal::Quoted(v.AsText()) + " non \xE8 una data valida.", column);
  return d;
}

void Table::Sort(std::string_view columns) {
  std::vector<int> keys;
  std::string_view rest = columns;
  while (true) {
    // The list is split on ';' with blanks trimmed and empty pieces skipped, so "A; ;B" sorts by A
    // then B. Every name is resolved here, before any row moves.
    size_t p = rest.find(';');
    std::string_view name = internal::Trim(rest.substr(0, p));
    if (!name.empty()) keys.push_back(ColumnOrThrow(name));
    if (p == std::string_view::npos) break;
    rest.remove_prefix(p + 1);
  }
  // An empty list leaves the order and only rewinds.
  if (keys.empty()) {
    First();
    return;
  }
  // Sort keys are worked out once per row: texts by their collation key,
  // numbers and dates by value, Null before everything.
  struct Key {
    int rank = 0;  // 0 Null, 1 number or date, 2 text
    double number = 0;
    std::string collated;
    const std::string* text = nullptr;
  };
  const size_t n = rows_.size();
  std::vector<std::vector<Key>> k(n, std::vector<Key>(keys.size()));
  for (size_t r = 0; r < n; ++r) {
    for (size_t c = 0; c < keys.size(); ++c) {
      const Value& v = rows_[r][static_cast<size_t>(keys[c])];
      Key& key = k[r][c];
      // Null stays at rank 0 and sorts before every other value.
      if (v.IsNull()) continue;
      if (v.kind() == Value::Kind::Text) {
        key.rank = 2;
        key.collated = CollationKey(v.text());
        key.text = &v.text();
      } else {
        key.rank = 1;
        // Dates compare by serial and booleans as 0 or 1. A real with no finite reading keeps
        // number 0.
        v.TryReal(key.number);
      }
    }
  }
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  // A stable sort of row indices means rows with equal keys keep their current relative order.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    for (size_t c = 0; c < keys.size(); ++c) {
      const Key& x = k[a][c];
      const Key& y = k[b][c];
      if (x.rank != y.rank) return x.rank < y.rank;
      if (x.rank == 1 && x.number != y.number) return x.number < y.number;
      if (x.rank == 2) {
        int cmp = x.collated.compare(y.collated);
        // Equal collation keys fall back to bytes, as CompareCollated does. The text pointer into
        // rows_ stays valid because rows_ is not touched until the sort ends.
        if (cmp == 0) cmp = x.text->compare(*y.text);
        if (cmp != 0) return cmp < 0;
      }
    }
    return false;
  });
  std::vector<std::vector<Value>> sorted;
  sorted.reserve(n);
  // Each row vector is moved rather than copied. rows_ then takes the new order.
  for (size_t i : order) sorted.push_back(std::move(rows_[i]));
  rows_ = std::move(sorted);
  // Index entries hold row numbers, which the new order makes stale.
  indexes_.clear();
  First();
}

const Table::Index& Table::IndexOn(int column1, int column2) const {
  // Indexes are cached per column pair, with -1 as the second column for the single-column form
  // Locate uses.
  auto id = std::make_pair(column1, column2);
  auto it = indexes_.find(id);
  if (it != indexes_.end()) return *it->second;
  auto idx = std::make_unique<Index>();
  std::string a, b;
  for (size_t r = 0; r < rows_.size(); ++r) {
    // A row with Null in either key column is left out, so a Null key cell never matches.
    if (!Canonical(rows_[r][static_cast<size_t>(column1)], a)) continue;
    if (column2 >= 0) {
      if (!Canonical(rows_[r][static_cast<size_t>(column2)], b)) continue;
      idx->first.emplace(Pair(a, b), r);
    } else {
      idx->first.emplace(a, r);
    }
  }
  return *indexes_.emplace(id, std::move(idx)).first->second;
}

bool Table::Locate(std::string_view column, const Value& key) {
  const Index& idx = IndexOn(ColumnOrThrow(column), -1);
  size_t best = rows_.size();
  for (const std::string& c : Candidates(key)) {
    auto it = idx.first.find(c);
    // The lowest row among all readings wins. A text key "5" present as "5" in row 7 and as 5.0 in
    // row 3 moves the cursor to row 3, which is RecNo 4.
    if (it != idx.first.end()) best = std::min(best, it->second);
  }
  // When nothing matches, cur_, Eof and Bof are left as they were.
  if (best == rows_.size()) return false;
  cur_ = best;
  bof_ = eof_ = false;
  return true;
}

Value Table::Lookup(std::string_view column1, const Value& key1, std::string_view column2, const Value& key2,
                    std::string_view result) const {
  int c1 = ColumnOrThrow(column1), c2 = ColumnOrThrow(column2), res = ColumnOrThrow(result);
  const Index& idx = IndexOn(c1, c2);
  size_t best = rows_.size();
  std::vector<std::string> cand2 = Candidates(key2);
  // Every reading of key1 is paired with every reading of key2, and the lowest matching row is
  // kept.
  for (const std::string& a : Candidates(key1)) {
    for (const std::string& b : cand2) {
      auto it = idx.first.find(Pair(a, b));
      if (it != idx.first.end()) best = std::min(best, it->second);
    }
  }
  // No match gives Null, so callers cannot tell "no row" from a row whose result is Null.
  if (best == rows_.size()) return Value();
  return rows_[best][static_cast<size_t>(res)];
}

// ---------------------------------------------------------------- sources

std::unique_ptr<Table> TableSource::OpenQuery(std::string_view) {
  // The base class always throws. Sources that take queries override it.
  throw TarivoxError("Le interrogazioni SQL non sono disponibili per il file " + internal::Quoted(path_) + ".",
                     Didascalia::Errore, Luogo{path_, "", 0, ""});
}

namespace internal {

void SortTableNames(std::vector<std::string>& names) {
  // CompareCollated breaks key ties by bytes, so only identical names compare equal and the order
  // does not depend on the input order.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return CompareCollated(a, b) < 0; });
}

const std::string* FindName(const std::vector<std::string>& names, std::string_view name) {
  // An exact match is preferred over a case-insensitive one. The returned pointer points into
  // names and is invalidated if the vector changes.
  for (const auto& n : names)
    if (n == name) return &n;
  for (const auto& n : names)
    if (EqualsIgnoringCase(n, name)) return &n;
  return nullptr;
}

}  // namespace internal

}  // namespace tarivox
