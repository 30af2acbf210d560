/*
 * Checks the number helpers with table-driven gtest cases: rounding to a number of decimals or to
 * a whole number, half away from zero, turning a value into text from a "decimals|grouping"
 * descriptor, reading back the value as shown, and two small string helpers. Each row is run
 * through the function and compared, with its inputs streamed into the failure message so a
 * failing row names itself. Refused input is caught as TarivoxError and its message text is
 * matched.
 */
#include "Shared/controls/numberformat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Platform/tarivoxerror.h"

using namespace tarivox;

// Rows such as 2.675 and 1.005, whose binary values lie just below the half, still round up, so
// the function rounds with a tolerance; 0.49999999995 going to 1 while 0.4999999998 goes to 0
// places that tolerance between about 5e-11 and 2e-10 below the half.
TEST(ArrotondaDecimali, HalfAwayFromZeroWithTolerance) {
  struct Case {
    int n;
    double x;
    double expected;
  } cases[] = {
      {2, 2.675, 2.68},
      {2, -2.675, -2.68},
      {2, 1.005, 1.01},
      {2, 0.125, 0.13},
      {3, 1.0005, 1.001},
      {0, 2.5, 3},
      {0, -2.5, -3},
      {0, 0.49999999995, 1},
      {0, 0.4999999998, 0},
      {2, 0.0049999999999, 0.01},
      {2, -0.004, 0},
      {2, 1234567.891, 1234567.89},
      {2, 0, 0},
      {4, 2.71828, 2.7183},
      // Only the fraction is scaled: large values keep every digit.
      {2, 123456789012.345, 123456789012.35},
      {2, 4503599627370495.5, 4503599627370495.5},
      // A negative count rounds to a whole number.
      {-1, 2.5, 3},
  };
  // EXPECT_DOUBLE_EQ allows 4 units in the last place, so expected values such as 2.68 need not be
  // exactly representable.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ArrotondaDecimali(c.n, c.x), c.expected) << c.n << " " << c.x;
  // NaN and infinity are returned unchanged rather than rounded or refused.
  EXPECT_TRUE(std::isnan(ArrotondaDecimali(2, std::numeric_limits<double>::quiet_NaN())));
  EXPECT_EQ(ArrotondaDecimali(2, std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
  // EXPECT_DOUBLE_EQ cannot tell +0 from -0, so the sign of a result that rounds to zero is
  // checked on its own.
  EXPECT_FALSE(std::signbit(ArrotondaDecimali(2, 0.001)));
}

// 0.49999999999999994 is the largest double below 0.5; adding 0.5 to it gives 1.0 in double
// arithmetic, so this row catches a round-by-adding-a-half shortcut. The last two rows are -2^63,
// which converts exactly to INT64_MIN, and the largest double below 2^63.
TEST(ArrotondaIntero, HalfAwayFromZero) {
  struct Case {
    double x;
    int64_t expected;
  } cases[] = {
      {2.5, 3},
      {-2.5, -3},
      {2.4999, 2},
      {-2.4999, -2},
      {0.49999999999999994, 0},
      {0, 0},
      {1e15 + 0.5, 1000000000000001},
      {-9223372036854775808.0, INT64_MIN},
      {9223372036854774784.0, 9223372036854774784},
  };
  for (const Case& c : cases) EXPECT_EQ(ArrotondaIntero(c.x), c.expected) << c.x;
}

// 2^63 itself is the first double past INT64_MAX, so it is refused together with ±1e19, NaN and
// both infinities.
TEST(ArrotondaIntero, RefusesValuesWithoutAWholeNumber) {
  const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity(), 9223372036854775808.0, 1e19, -1e19};
  for (double x : bad) {
    try {
      ArrotondaIntero(x);
      // Reached only when the call returned instead of throwing.
      ADD_FAILURE() << x;
    } catch (const TarivoxError& e) {
      EXPECT_NE(e.Messaggio().find("Impossibile arrotondare a un numero intero"), std::string::npos);
    }
  }
  // The value is quoted in the message in exponent form with a capital E, as "1E19".
  try {
    ArrotondaIntero(1e19);
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Messaggio(),
              "Impossibile arrotondare a un numero intero il valore 1E19: \xE8 fuori dall'intervallo dei numeri "
              "interi ammessi.");
  }
}

// A "|1" suffix groups thousands with blanks, while "|0" or a non-digit such as "|x" leaves them
// ungrouped. Rounding happens before grouping, so 999.999 becomes "1 000.00". A result that rounds
// to zero loses its minus sign. An empty descriptor gives the general form with a capital E, and
// from 1e18 upwards the exponent form is used even when decimals are asked for.
TEST(FormattaNumero, DecimalsGroupingAndGeneralForm) {
  struct Case {
    const char* formato;
    double x;
    const char* text;
  } cases[] = {
      {"0.2|0", 1234567.891, "1234567.89"},
      {"0.2|1", 1234567.891, "1 234 567.89"},
      {"0.2|1", 999.999, "1 000.00"},
      {"0.0|1", 1234.5, "1 235"},
      {"0.3|0", 2.5, "2.500"},
      {"0.2|0", -2.675, "-2.68"},
      {"0.2|0", -0.004, "0.00"},
      {"0.2|0", 0.5, "0.50"},
      {"0.2|0", 0, "0.00"},
      {"0.0|0", 0.4, "0"},
      {"0.0|0", -0.4, "0"},
      {"", 0.1, "0.1"},
      {"", 1.5e20, "1.5E20"},
      {"2|0", 3.14159, "3.14"},
      {"0.2|1", -1234567.891, "-1 234 567.89"},
      {"0.2|1", 123.4, "123.40"},
      {"0.2|1", 123456, "123 456.00"},
      {"0.2|x", 1234.5, "1234.50"},
      {"0.10|0", 0.1, "0.1000000000"},
      // The digits come from the 18-digit expansion, zeros after it.
      {"0.20|0", 0.1, "0.10000000000000000600"},
      {"0.2|1", 999999999999999.99, "1 000 000 000 000 000.00"},
      {"0.2|0", 1e18, "1E18"},
      {"0.2|0", -2e20, "-2E20"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormattaNumero(c.formato, c.x), c.text) << c.formato << " " << c.x;
}

// Each descriptor here lacks the "|" or has a decimal count that is not a whole number; all of
// them give the same message, which quotes the descriptor verbatim.
TEST(FormattaNumero, DescriptorWithoutWholeDecimalsIsAConversionError) {
  const char* bad[] = {"0.2", "0.x|0", "2", "0.|0", "0.2.|0"};
  for (const char* f : bad) {
    try {
      FormattaNumero(f, 1);
      ADD_FAILURE() << f;
    } catch (const TarivoxError& e) {
      EXPECT_EQ(e.Messaggio(), std::string("Il formato numerico \"") + f +
                                   "\" non \xE8 valido: il numero di decimali non \xE8 un numero intero.");
    }
  }
}

// The result is the number as the descriptor would show it, with grouping ignored; the empty
// descriptor keeps 15 significant digits, hence fifteen threes for 1/3.
TEST(ArrotondaComeFormato, ReadsBackWhatIsShown) {
  EXPECT_DOUBLE_EQ(ArrotondaComeFormato("0.2|1", 1234.5678), 1234.57);
  EXPECT_DOUBLE_EQ(ArrotondaComeFormato("0.2|0", 1234.5678), 1234.57);
  EXPECT_DOUBLE_EQ(ArrotondaComeFormato("0.2|1", -1234567.891), -1234567.89);
  EXPECT_DOUBLE_EQ(ArrotondaComeFormato("0.0|1", 2.5), 3);
  // (10.10 + 10.25) / 2 is 10.175, stored a hair below; the tolerant rounding still takes it to
  // 10.18.
  EXPECT_DOUBLE_EQ(ArrotondaComeFormato("", 1.0 / 3), 0.333333333333333);
  // The mean of two rates, rounded as it is shown.
  EXPECT_DOUBLE_EQ(ArrotondaComeFormato("0.2|0", (10.10 + 10.25) / 2), 10.18);
}

// Only blanks are removed; any other byte, as in the last row, is kept.
TEST(TogliSeparatoreMigliaia, RemovesEveryBlank) {
  EXPECT_EQ(TogliSeparatoreMigliaia("1 234 567.89"), "1234567.89");
  EXPECT_EQ(TogliSeparatoreMigliaia(""), "");
  EXPECT_EQ(TogliSeparatoreMigliaia("12\xB4" "3"), "12\xB4" "3");
}

// The text is cut or padded on the right to exactly the width, and a zero or negative width gives
// an empty string.
TEST(AllineaSinistra3, CutOrPadOnTheRight) {
  EXPECT_EQ(AllineaSinistra3("ab", 4, '.'), "ab..");
  EXPECT_EQ(AllineaSinistra3("abcdef", 2, ' '), "ab");
  EXPECT_EQ(AllineaSinistra3("abc", 0, ' '), "");
  EXPECT_EQ(AllineaSinistra3("abc", -3, ' '), "");
  EXPECT_EQ(AllineaSinistra3("", 3, '0'), "000");
}
