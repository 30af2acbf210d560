#include "Platform/realtext.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cstdint>
#include <string>
#include <cmath>
#include <limits>
#include <random>

using namespace tarivox;

TEST(RealToText, GeneralForm) {
  struct Case {
    double x;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {0.1, "0.1"},
      {2.5, "2.5"},
      {-0.5, "-0.5"},
      {100, "100"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {1234567.125, "1234567.125"},
      {0.0001, "0.0001"},
      {0.00001, "1E-5"},
      {0.000012345, "1.2345E-5"},
      {1.5e20, "1.5E20"},
      {-1.5e20, "-1.5E20"},
      {1e15, "1E15"},
      {999999999999999.0, "999999999999999"},
      // Rounding to 15 digits carries into a 16th integer digit.
      {9999999999999999.0, "1E16"},
      {123456789012345678.0, "1.23456789012346E17"},
      {0.1 + 0.2, "0.3"},
      {1e-300, "1E-300"},
      {5e-324, "4.94065645841247E-324"},
      // Exact binary ties at the 16th digit round away from zero, not to even.
      {1000000000000005.0, "1.00000000000001E15"},
      {1000000000000025.0, "1.00000000000003E15"},
      {-1000000000000025.0, "-1.00000000000003E15"},
      {9999999999999995.0, "1E16"},
      // Near-ties that are not exact keep the correctly rounded digits.
      {0.1234567890123455, "0.123456789012345"},
      {std::numeric_limits<double>::quiet_NaN(), "NAN"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
  };
  for (const Case& c : cases) EXPECT_EQ(RealToText(c.x), c.text) << c.x;
}

// Short decimals (prices, quantities, most of what is written) take a shorter
// way to their digits: it must give what rounding to 15 digits gives, which
// for them to_chars's general form with 15 digits also gives (no halfway
// cases among them).
TEST(RealToText, ShortDecimalsAsFifteenDigitRounding) {
  auto riferimento = [](double x) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 15);
    std::string t(buf, r.ptr);
    const auto e = t.find('e');
    if (e == std::string::npos) return t;
    std::string esp = t.substr(e + 1);
    const bool meno = esp[0] == '-';
    esp = esp.substr(1);
    esp.erase(0, std::min(esp.find_first_not_of('0'), esp.size() - 1));
    return t.substr(0, e) + "E" + (meno ? "-" : "") + esp;
  };
  std::uint64_t seme = 12345;
  for (int i = 0; i < 200000; ++i) {
    seme = seme * 6364136223846793005ull + 1442695040888963407ull;
    const long long k = static_cast<long long>((seme >> 20) % 2000000000ull) - 1000000000;
    const int d = static_cast<int>((seme >> 8) % 25) - 12;
    const double x = static_cast<double>(k) * std::pow(10.0, d);
    ASSERT_EQ(RealToText(x), riferimento(x)) << k << "E" << d;
  }
}

TEST(TextToReal, AcceptsTheProgramsSyntaxOnly) {
  struct Case {
    const char* text;
    bool ok;
    long double value;
  } cases[] = {
      {"2.5", true, 2.5L},
      {" 2.5 ", true, 2.5L},
      {"-2.5", true, -2.5L},
      {"+2.5", true, 2.5L},
      {".5", true, 0.5L},
      {"5.", true, 5.0L},
      {".", true, 0.0L},
      {"1E-5", true, 1e-5L},
      {"1.5e+20", true, 1.5e20L},
      {"1e5", true, 1e5L},
      {"1e-99999", true, 0.0L},
      {"", false, 0},
      {"   ", false, 0},
      {"-", false, 0},
      {"+", false, 0},
      {"2,50", false, 0},
      {"1 000", false, 0},
      {"1.2.3", false, 0},
      {"1e", false, 0},
      {"1e+", false, 0},
      {"e5", false, 0},
      {"12a", false, 0},
      {"\t1", false, 0},
      {"0x10", false, 0},
      {"inf", false, 0},
      {"nan", false, 0},
      {"1e99999", false, 0},
      // Beyond a double, where every real of the program ends, even if an
      // extended real could hold it.
      {"1E400", false, 0},
      {"1e999", false, 0},
      {"-1E400", false, 0},
      {"1.7976931348623157E308", true, 1.7976931348623157E308L},
  };
  for (const Case& c : cases) {
    long double v = -123;
    EXPECT_EQ(TextToReal(c.text, v), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(v, c.value) << '"' << c.text << '"';
    }
  }
}

// Short decimals take a quicker road; it must round exactly as the full
// reading does, whatever the digits and the place of the point.
TEST(TextToReal, ShortDecimalsReadExactlyAsTheFullReading) {
  std::mt19937_64 caso(12345);
  for (int n = 0; n < 200000; ++n) {
    const size_t cifre = 1 + caso() % 19;
    std::string t;
    for (size_t k = 0; k < cifre; ++k) t += static_cast<char>('0' + caso() % 10);
    t.insert(caso() % (cifre + 1), ".");
    long double atteso = 0, letto = 0;
    std::string pulito = t.front() == '.' ? "0" + t : t;
    std::from_chars(pulito.data(), pulito.data() + pulito.size(), atteso);
    ASSERT_TRUE(TextToReal(t, letto)) << t;
    ASSERT_EQ(letto, atteso) << t;
    ASSERT_TRUE(TextToReal("-" + t, letto)) << t;
    ASSERT_EQ(letto, -atteso) << t;
  }
}

TEST(TextToReal, ReadsInExtendedPrecisionAndIgnoresTheCLocale) {
  // A desktop locale with "," as decimal separator must not change the result.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  std::string saved = old ? old : "C";
  std::setlocale(LC_NUMERIC, "it_IT.UTF-8");
  long double v = 0;
  EXPECT_TRUE(TextToReal("0.1", v));
  EXPECT_EQ(v, 0.1L);
  EXPECT_NE(v, static_cast<long double>(0.1));
  EXPECT_EQ(RealToText(1234.5), "1234.5");
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(RealText, WrittenValuesReadBackToTheSameDouble) {
  const double values[] = {0.1, 2.675, 1.0 / 3, 12345.678, 1e-5, 1.5e20, -0.004, 1e15, 7.0};
  for (double x : values) {
    long double v = 0;
    ASSERT_TRUE(TextToReal(RealToText(x), v)) << x;
    EXPECT_NEAR(static_cast<double>(v), x, std::fabs(x) * 1e-14) << x;
  }
}
