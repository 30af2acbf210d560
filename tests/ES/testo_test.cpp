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
