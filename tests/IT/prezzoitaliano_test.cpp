/*
 * Checks LeggiPrezzoItaliano on price texts: thousands points and a decimal comma give the
 * expected value, and texts that are no number are refused with the output variable left as it
 * was.
 */
#include "IT/prezzoitaliano.h"

#include <gtest/gtest.h>

namespace tarivox {
namespace {

TEST(PrezzoItaliano, PuntiDelleMigliaiaEVirgolaDecimale) {
  struct Caso {
    const char* testo;
    double valore;
  } casi[] = {
      {"1.234,50", 1234.5}, {"12.500", 12500},   {"12,50", 12.5},        {"12.50", 12.5},
      {"1.2345", 1.2345},   {"1.234.567", 1234567}, {" 7 ", 7},          {"-3,5", -3.5},
      {"0,125", 0.125},     {".500", 0.5},       {"12.500,", 12500},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.testo);
    // -1 matches no expected value, so a success that never writes `v` still fails the comparison.
    double v = -1;
    ASSERT_TRUE(LeggiPrezzoItaliano(c.testo, v));
    EXPECT_DOUBLE_EQ(v, c.valore);
  }
}

TEST(PrezzoItaliano, TestiCheNonSonoNumeri) {
  for (const char* t : {"", "  ", "n.d.", "12,50 euro", "1,234.50", "1e5", "L. 12.500", "12 500", "-", "nan"}) {
    SCOPED_TRACE(t);
    // 42 is a sentinel: a refused text must leave `v` unchanged.
    double v = 42;
    EXPECT_FALSE(LeggiPrezzoItaliano(t, v));
    EXPECT_EQ(v, 42);
  }
}

}  // namespace
}  // namespace tarivox
