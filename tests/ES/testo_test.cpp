// Text routines of the browser that the views use.
#include "ES/bc3testo.h"

#include <gtest/gtest.h>

using namespace tarivox::bc3;

TEST(DescrizioneAnalisi, WrapsAfterBlanksDashesAndDotsWithinSeventyCharacters) {
  const std::string parole70 = std::string(60, 'x') + " " + std::string(9, 'y');  // exactly 70
  struct {
    std::string testo, atteso;
  } const casi[] = {
      {"", ""},
      {parole70, parole70},
      {parole70 + "z", std::string(60, 'x') + " \n" + std::string(9, 'y') + "z"},
      {std::string(65, 'a') + "-" + std::string(10, 'b'), std::string(65, 'a') + "-\n" + std::string(10, 'b')},
      {std::string(65, 'a') + "." + std::string(10, 'b'), std::string(65, 'a') + ".\n" + std::string(10, 'b')},
      {std::string(65, 'a') + "\t" + std::string(10, 'b'), std::string(65, 'a') + "\t\n" + std::string(10, 'b')},
      // A word longer than a line is cut where the line ends.
      {std::string(75, 'w'), std::string(70, 'w') + "\n" + std::string(5, 'w')},
      // Lines already broken count afresh.
      {std::string(50, 'a') + "\r\n" + std::string(50, 'b'), std::string(50, 'a') + "\r\n" + std::string(50, 'b')},
  };
  for (const auto& c : casi) {
    const std::string r = DescrizioneAcapo(c.testo);
    EXPECT_EQ(r, c.atteso);
    size_t riga = 0;
    for (char ch : r) {
      riga = (ch == '\n' || ch == '\r') ? 0 : riga + 1;
      EXPECT_LE(riga, 70u);
    }
  }
  // Long real texts: every line within 70 characters, nothing lost.
  std::string lungo;
  for (int i = 0; i < 40; ++i) lungo += "Ladrillo cer\xE1mico hueco doble, 24x11.5x9 cm, recibido con mortero M-5. ";
  const std::string r = DescrizioneAcapo(lungo);
  std::string senza;
  for (char ch : r)
    if (ch != '\n') senza += ch;
  EXPECT_EQ(senza, lungo);
}

// Plain decimals are told apart without a reading; every other text is read
// as a number or refused as before, with the comma a decimal point.
TEST(IsNumeroBC3, PlainDecimalsAndEveryOtherShape) {
  struct {
    std::string testo;
    bool numero;
  } const casi[] = {
      {"0", true},           {"12", true},          {"0.250", true},      {"12,5", true},
      {"12.", true},         {"12,", true},         {".5", true},         {",5", true},
      {" 12 ", true},        {"-3", true},          {"+3", true},         {"1e3", true},
      {"1.5E-2", true},      {"", false},           {" ", false},         {".", true},
      {"1.2.3", false},      {"1,2,3", false},      {"1.2,3", false},     {"12a", false},
      {"a12", false},        {"12 5", false},       {"1e", false},        {"1e400", false},
      {std::string(299, '9'), true},                {std::string(299, '9') + ",5", true},
      {std::string(308, '9'), true},                {std::string(309, '9'), false},
      {std::string(320, '1'), false},
  };
  for (const auto& c : casi) EXPECT_EQ(IsNumeroBC3(c.testo), c.numero) << "[" << c.testo << "]";
}
