// The English edition's procedures through the driver: Spon's folder of
// XML price books.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "driver_support.h"

namespace {

namespace fs = std::filesystem;
using namespace tarivox::test::driver;

const char* const kSpon = "SPONS A&B PRICE LIBRARY (xml)";

// The short texts of a level list (the long ones are empty in these books).
std::vector<std::string> Titoli(const pugi::xml_document& doc, const std::string& lista) {
  std::vector<std::string> out;
  for (const pugi::xpath_node& n :
       doc.select_nodes(("/QxeDocumento/QxeDatiGenerali/QxeDGCapitoliCategorie/" + lista + "/*").c_str()))
    out.push_back(std::string(n.node().attribute("ID").value()) + "|" + n.node().child_value("Codice") + "|" +
                  n.node().child_value("DesSintetica"));
  return out;
}

std::string Spon() { return std::string(TARIVOX_TESTS_DIR) + "/EN/data/spon"; }

TEST(TarivoxRunEN, SponScriveILibriDellaCartella) {
  const std::string out = Cartella("spon");
  Uscita u = Esegui({"--caption", kSpon, "--source", Spon(), "--output-dir", out, "--output-name", "spon"});
  ASSERT_EQ(u.codice, 0) << u.testo;
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((out + "/spon.XQXE").c_str()));
  EXPECT_EQ(Voci(doc), (std::vector<std::string>{
                           "2|D20.0002|Excavation by machine||12.56|1|1|1",
                           "3|D20.0003|Excavation - by machine in rock - hard||25|1|1|1",
                           "4|D20.0004|Excavation - by machine - over 2 m deep||1.5|1|1|1",
                           "5|D30.0006|Excavation Bored piles & caps||100|1|1|2",
                           "6|UNICLASS D20.0001|Gabion wall||50|1|2|3",
                           "7|N10/11.0002|Worktops laminate's edge|m2|19.75|2|3|4",
                           "8|N10/11.0003|Worktops timber|nr|45|2|3|4",
                           // The exporter closes up the double blank.
                           "9|N10/11.0004|Worktops stone; polished||0|2|3|4",
                           "10|N10/11.0005|Worktops £ sundries||88.4|2|3|4",
                       }));
  EXPECT_EQ(Titoli(doc, "QxeDGSuperCapitoli"),
            (std::vector<std::string>{"1||Approximate Estimating £", "2||Prices for Measured Work"}));
  EXPECT_EQ(Titoli(doc, "QxeDGCapitoli"),
            (std::vector<std::string>{"1|D|D GROUNDWORK", "2||UNCODED", "3|N10/11|N10/11 FURNITURE"}));
  EXPECT_EQ(Titoli(doc, "QxeDGSubCapitoli"),
            (std::vector<std::string>{"1|D20|D20 Excavating and filling", "2|D30|D30 Piling",
                                      "3|UNICLASS D20|UNICLASS D20 Retaining walls",
                                      "4|N10/11|N10/11 General fixtures"}));
  // Low and high rates of the approximate book.
  pugi::xml_node prima = doc.select_node("//EPItem[Tariffa='D20.0002']").node();
  EXPECT_STREQ(prima.child_value("Prezzo2"), "10");
  EXPECT_STREQ(prima.child_value("Prezzo3"), "15.13");
  fs::remove_all(out);
}

TEST(TarivoxRunEN, SponLibroTroncatoNonScriveNulla) {
  const std::string libri = Cartella("spon-troncato");
  std::ifstream in(Spon() + "/02_columns.xml", std::ios::binary);
  const std::string intero{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Cut inside the second item: the library has no end tag.
  std::ofstream(libri + "/cut.xml", std::ios::binary) << intero.substr(0, intero.size() / 2);
  const std::string out = Cartella("spon-troncato-out");
  Uscita u = Esegui({"--caption", kSpon, "--source", libri, "--output-dir", out, "--output-name", "spon"});
  EXPECT_EQ(u.codice, 1) << u.testo;
  // The book and the line where its markup breaks.
  EXPECT_NE(u.testo.find("Il markup del libro si interrompe alla riga 11, "), std::string::npos) << u.testo;
  EXPECT_NE(u.testo.find("(File: " + libri + "/cut.xml, Riga: 11)"), std::string::npos) << u.testo;
  EXPECT_TRUE(fs::is_empty(out));

  // A folder without books is refused in the program's words.
  fs::remove(libri + "/cut.xml");
  u = Esegui({"--caption", kSpon, "--source", libri, "--output-dir", out, "--output-name", "spon"});
  EXPECT_EQ(u.codice, 1) << u.testo;
  EXPECT_NE(u.testo.find("Non sono presenti file validi per la conversione"), std::string::npos) << u.testo;
  EXPECT_TRUE(fs::is_empty(out));
  fs::remove_all(libri);
  fs::remove_all(out);
}

}  // namespace
