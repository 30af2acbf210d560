#include "IT/numeroitaliano.h"

#include <gtest/gtest.h>

#include <string>

#include "Shared/core/contestoconversione.h"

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
      // A point before exactly three digits groups thousands, before any
      // other count it is a decimal point; a sign leads; a currency mark
      // before or after, "L." before, and blanks grouping thousands are no
      // part of the number.
      {"1.250", 1250},       {"-2,50", -2.5},      {"-5.00", -5},         {"\x80 12.50", 12.5},
      {"\x80 1.234,56", 1234.56}, {"L. 1.500", 1500}, {"L.1.500", 1500},   {"L. 12.500", 12500},
      {"12,50 \x80", 12.5}, {"\xE2\x82\xAC 12,50", 12.5}, {"\x80 -2,50", -2.5}, {"1 234,50", 1234.5},
      {"1\xA0" "234,50", 1234.5}, {"1\xC2\xA0" "234.567,5", 1234567.5}, {"0", 0}, {"0,00", 0},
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
                            "12,50 euro", "nan", "12,50 al kg", "a corpo", "\x97", "\x80", "L.", "12 5", "1 23,5"})
    EXPECT_FALSE(NumeroItaliano(testo).has_value()) << testo;
}

// A price that is no number is price 0 and a warning naming the item, the
// text and its place; an empty price is 0 without a word.
TEST(PrezzoItaliano, UnPrezzoCheNonENumeroEZeroConUnAvviso) {
  ContestoConversione ctx;
  EXPECT_EQ(PrezzoItaliano(" 1.250 ", "A01", Luogo{"lista.txt", "", 3, ""}, ctx), 1250);
  EXPECT_EQ(PrezzoItaliano("   ", "A02", Luogo{"lista.txt", "", 4, ""}, ctx), 0);
  EXPECT_TRUE(ctx.Avvisi().empty());
  EXPECT_EQ(PrezzoItaliano(" n.d. ", "A01002", Luogo{"lista.txt", "", 12, ""}, ctx), 0);
  EXPECT_EQ(PrezzoItaliano(std::string(400, '9'), "A01003", Luogo{"db.mdb", "Prezzi", 7, "Euro"}, ctx), 0);
  EXPECT_EQ(PrezzoItaliano("a corpo", "", Luogo{}, ctx), 0);
  ASSERT_EQ(ctx.Avvisi().size(), 3u);
  EXPECT_EQ(ctx.Avvisi()[0],
            "Il prezzo \"n.d.\" della voce \"A01002\" non \xE8 un numero: la voce \xE8 scritta con prezzo 0. "
            "(File: lista.txt, Riga: 12)");
  EXPECT_NE(ctx.Avvisi()[1].find("(File: db.mdb, Tabella: Prezzi, Riga: 7, Campo: Euro)"), std::string::npos);
  EXPECT_EQ(ctx.Avvisi()[2], "Il prezzo \"a corpo\" non \xE8 un numero: la voce \xE8 scritta con prezzo 0.");
}

}  // namespace
}  // namespace tarivox
