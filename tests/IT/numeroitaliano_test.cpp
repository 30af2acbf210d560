#include "IT/numeroitaliano.h"

#include <gtest/gtest.h>

#include <string>

namespace tarivox {
namespace {

TEST(NumeroItaliano, PuntiDelleMigliaiaEVirgolaDecimale) {
  const struct {
    const char* testo;
    double valore;
  } casi[] = {
      {"1.234,50", 1234.5}, {"12.500", 12500},     {"12,50", 12.5},       {"12.50", 12.5},
      {"1.234.567", 1234567}, {"1.034.567,1", 1034567.1}, {"1.2345", 1.2345}, {"1234.567", 1234.567},
      // A "0" before the point is no group of thousands.
      {"0.125", 0.125},      {" 7 ", 7},           {"-3,5", -3.5},        {",5", 0.5},
      {"1.234.5", 1234.5},   {".500", 0.5},        {"12.500,", 12500},
  };
  for (const auto& c : casi) {
    const std::optional<double> v = NumeroItaliano(c.testo);
    ASSERT_TRUE(v.has_value()) << c.testo;
    EXPECT_DOUBLE_EQ(*v, c.valore) << c.testo;
  }
  // Longer than any price: read the same way.
  const std::string lungo = "+000" + std::string(70, '0') + "12,5" + std::string(30, '0');
  EXPECT_EQ(NumeroItaliano(lungo), 12.5);
  EXPECT_FALSE(NumeroItaliano(lungo + ",1").has_value());
}

TEST(NumeroItaliano, TestiCheNonSonoNumeri) {
  for (const char* testo : {"", "  ", "n.d.", "12,50,1", "1.234,5.6", "1,234.5", "12a", "1e3", ".", "-", "12 50",
                            "12,50 euro", "L. 12.500", "nan"})
    EXPECT_FALSE(NumeroItaliano(testo).has_value()) << testo;
}

}  // namespace
}  // namespace tarivox
