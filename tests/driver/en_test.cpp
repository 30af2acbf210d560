// The English edition's procedures through the driver: Spon's folder of
// XML price books.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "Platform/codepage.h"
#include "driver_support.h"

namespace {

namespace fs = std::filesystem;
using namespace tarivox::test::driver;

// The caption is looked up among all editions' procedures; this one belongs to the English
// edition, so the run loads the English texts.
const char* const kSpon = "SPONS A&B PRICE LIBRARY (xml)";

// The short texts of a level list (the long ones are empty in these books).
std::vector<std::string> Titoli(const pugi::xml_document& doc, const std::string& lista) {
  // Unlike Livelli, each record gives ID|Codice|DesSintetica; a list the document lacks selects
  // nothing and gives an empty vector.
  std::vector<std::string> out;
  for (const pugi::xpath_node& n :
       doc.select_nodes(("/QxeDocumento/QxeDatiGenerali/QxeDGCapitoliCategorie/" + lista + "/*").c_str()))
    out.push_back(std::string(n.node().attribute("ID").value()) + "|" + n.node().child_value("Codice") + "|" +
                  n.node().child_value("DesSintetica"));
  return out;
}

// The Spon source is a folder: every XML book in it is read into one document.
std::string Spon() { return std::string(TARIVOX_TESTS_DIR) + "/EN/data/spon"; }

TEST(TarivoxRunEN, SponScriveILibriDellaCartella) {
  const std::string out = Cartella("spon");
  // Run in the test's own process; the output folder is fresh, so spon.XQXE is the only thing it
  // can hold.
  Uscita u = Esegui({"--caption", kSpon, "--source", Spon(), "--output-dir", out, "--output-name", "spon"});
  ASSERT_EQ(u.codice, 0) << u.testo;
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((out + "/spon.XQXE").c_str()));
  // Each line is ID|Tariffa|DesEstesa|UnMisura|Prezzo1|IDSpCap|IDCap|IDSbCap; item IDs start at 2,
  // and the last three columns place each item, e.g. the four N10/11 worktops all under 2|3|4.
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
  // Super-chapters carry a short text but an empty Codice.
  EXPECT_EQ(Titoli(doc, "QxeDGSuperCapitoli"),
            (std::vector<std::string>{"1||Approximate Estimating £", "2||Prices for Measured Work"}));
  // A section without a code becomes the chapter "UNCODED" with an empty Codice, the chapter 2 of
  // item 6.
  EXPECT_EQ(Titoli(doc, "QxeDGCapitoli"),
            (std::vector<std::string>{"1|D|D GROUNDWORK", "2||UNCODED", "3|N10/11|N10/11 FURNITURE"}));
  EXPECT_EQ(Titoli(doc, "QxeDGSubCapitoli"),
            (std::vector<std::string>{"1|D20|D20 Excavating and filling", "2|D30|D30 Piling",
                                      "3|UNICLASS D20|UNICLASS D20 Retaining walls",
                                      "4|N10/11|N10/11 General fixtures"}));
  // Low and high rates of the approximate book.
  pugi::xml_node prima = doc.select_node("//EPItem[Tariffa='D20.0002']").node();
  // Prezzo1 holds the rate already checked (12.56); Prezzo2 and Prezzo3 hold the low and high
  // rates.
  EXPECT_STREQ(prima.child_value("Prezzo2"), "10");
  EXPECT_STREQ(prima.child_value("Prezzo3"), "15.13");
  fs::remove_all(out);
}

// A book in Windows-1252, declared so, gives the document of its UTF-8 copy;
// a dash rate is 0 with a warning, and the run speaks English only.
TEST(TarivoxRunEN, SponCodificaDichiarataEAvvisiInInglese) {
  // The body is written in single Windows-1252 bytes outside ASCII, so the UTF-8 copy differs in
  // its bytes but must give the same items.
  const std::string corpo =
      "<library><isapproximate>false</isapproximate><library_name>Prices \xA3</library_name><section>"
      "<section_name>D GROUNDWORK</section_name><subsection><subsection_name>D20 Excavation</subsection_name>"
      "<item level=\"2\"><item_description>Excavation \xE0 la main</item_description><rate_columns/>"
      "<pc_pounds></pc_pounds><labour_pounds>12.50\xA0</labour_pounds><material_pounds>1,234.50</material_pounds>"
      "<unit>m\xB2</unit><total_rate><b>1,247.00</b></total_rate></item>"
      "<item level=\"2\"><item_description>Hand dig</item_description><rate_columns/><pc_pounds></pc_pounds>"
      "<labour_pounds>\x96</labour_pounds><material_pounds></material_pounds><unit>m</unit>"
      "<total_rate><b>\x97</b></total_rate></item></subsection></section></library>";
  // Two folders, each holding one book b.xml that differs from the other only in its declared
  // encoding and its bytes.
  const std::string cp = Cartella("spon-cp1252"), utf = Cartella("spon-utf8");
  std::ofstream(cp + "/b.xml", std::ios::binary) << "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n" << corpo;
  std::ofstream(utf + "/b.xml", std::ios::binary) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                  << tarivox::Cp1252ToUtf8(corpo);
  // Index 0 is the Windows-1252 run, index 1 the UTF-8 run.
  std::string documenti[2];
  Uscita u[2];
  const std::string cartelle[2] = {cp, utf};
  for (int k = 0; k < 2; ++k) {
    // Each call gives a fresh folder, removed again at the end of the pass, so the two documents
    // never mix.
    const std::string out = Cartella("spon-codifica-out");
    u[k] = Esegui({"--caption", kSpon, "--source", cartelle[k], "--output-dir", out, "--output-name", "spon"});
    ASSERT_EQ(u[k].codice, 0) << u[k].testo;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((out + "/spon.XQXE").c_str()));
    // Each document is flattened into newline-ended item lines so the two can be compared whole.
    for (const std::string& v : Voci(doc)) documenti[k] += v + "\n";
    fs::remove_all(out);
  }
  EXPECT_EQ(documenti[0], documenti[1]);
  // 12.50 (and a no-break space) + 1,234.50: the labour rate is not lost.
  EXPECT_EQ(documenti[0], "2|D20.0001|Excavation \xC3\xA0 la main|m\xC2\xB2|1247|1|1|1\n"
                          "3|D20.0002|Hand dig|m|0|1|1|1\n");
  EXPECT_NE(u[0].testo.find("The price \"\xE2\x80\x94\" of item \"D20.0002\" is not a number: the item is written at "
                            "price 0. (File: " + cp + "/b.xml, Line: 2, Field: total_rate)"),
            std::string::npos)
      << u[0].testo;
  // Italian words from the driver's and converters' texts; none may appear once the English
  // language file is loaded.
  for (const char* italiano : {"Ho creato", "Riga", "prezzo", "voce", "Errore"})
    EXPECT_EQ(u[0].testo.find(italiano), std::string::npos) << italiano << "\n" << u[0].testo;
  fs::remove_all(cp);
  fs::remove_all(utf);
}

TEST(TarivoxRunEN, SponLibroTroncatoNonScriveNulla) {
  const std::string libri = Cartella("spon-troncato");
  // The whole book is read as raw bytes so that it can be cut at a byte offset.
  std::ifstream in(Spon() + "/02_columns.xml", std::ios::binary);
  const std::string intero{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Cut inside the second item: the library has no end tag.
  std::ofstream(libri + "/cut.xml", std::ios::binary) << intero.substr(0, intero.size() / 2);
  const std::string out = Cartella("spon-troncato-out");
  Uscita u = Esegui({"--caption", kSpon, "--source", libri, "--output-dir", out, "--output-name", "spon"});
  EXPECT_EQ(u.codice, 1) << u.testo;
  // The book and the line where its markup breaks.
  // In English, caption included.
  EXPECT_EQ(u.testo.rfind("ERROR: The book's markup breaks at line 11, ", 0), 0u) << u.testo;
  EXPECT_NE(u.testo.find("(File: " + libri + "/cut.xml, Line: 11)"), std::string::npos) << u.testo;
  // Nothing is written, not even a partial document.
  EXPECT_TRUE(fs::is_empty(out));

  // A folder without books is refused in the program's words.
  fs::remove(libri + "/cut.xml");
  u = Esegui({"--caption", kSpon, "--source", libri, "--output-dir", out, "--output-name", "spon"});
  EXPECT_EQ(u.codice, 1) << u.testo;
  EXPECT_EQ(u.testo.rfind("ERROR: There are no valid files to convert", 0), 0u) << u.testo;
  EXPECT_TRUE(fs::is_empty(out));
  // Both folders are removed here, whatever the checks above found.
  fs::remove_all(libri);
  fs::remove_all(out);
}

}  // namespace
