// The Brescia and Bologna price lists run through the driver as their forms
// run them: one source each, read back from the written document, and a
// source of the wrong shape giving an error and no document.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "driver_support.h"

namespace {

namespace fs = std::filesystem;
using namespace tarivox::test::driver;
using Righe = std::vector<std::string>;

const char* const kBrescia2011 = "Prezzario opere edili della Provincia di BRESCIA 2011";
const char* const kBrescia397 = "Prezzario opere edili della Provincia di BRESCIA";
const char* const kBrescia2012 = "Prezzario opere edili della Provincia di BRESCIA 2012/2013";
const char* const kBologna = "Prezzi informativi opere edili C.C.I.A.A. BOLOGNA";

TEST(BresciaBologna, Brescia2011) {
  Documento d;
  Converti(d, "brescia2011", {"--caption", kBrescia2011, "--source", Dato("brescia2011.txt")});
  const pugi::xml_document& doc = d.doc;
  Righe voci = Voci(doc);
  ASSERT_EQ(voci.size(), 5u);
  EXPECT_EQ(voci[0], "2|0A.01.12|Scavo di sbancamento|m\u00b3|12.5|1|1|0");
  EXPECT_EQ(voci[2], "4|0A.02.02|Maggiorazione (Percentuale del 5%)||0|1|2|0");
  EXPECT_EQ(Livelli(doc, "QxeDGSuperCapitoli"), (Righe{"1|", "2|"}));
  EXPECT_STREQ(doc.select_node("//QxeDGDatiGenerali/DesTarif").node().child_value(),
               "Prezzario opere edili della Provincia di BRESCIA");
  // The older file has six columns only: each record named, no item.
  Rifiuta(kBrescia2011, Dato("brescia397.txt"), "non \u00e8 stata trovata nessuna voce di prezzario");
}

TEST(BresciaBologna, Brescia397) {
  Documento d;
  Converti(d, "brescia397", {"--caption", kBrescia397, "--source", Dato("brescia397.txt")});
  const pugi::xml_document& doc = d.doc;
  Righe voci = Voci(doc);
  ASSERT_EQ(voci.size(), 6u);
  EXPECT_EQ(voci[3], "5|04.01.01|Tubo in rame|m|1234.5|2|2|0");
  EXPECT_EQ(voci[4], "6|03.09.10|Architrave|m|2|1|1|0");
  EXPECT_EQ(Livelli(doc, "QxeDGCapitoli"), (Righe{"1|Murature in laterizio", "2|Idraulica"}));
  // A TAB-separated list is one field a line: no record, no item.
  Rifiuta(kBrescia397, Dato("cuneo.txt"), "non \u00e8 stata trovata nessuna voce di prezzario");
}

TEST(BresciaBologna, Brescia2012) {
  Documento d;
  Converti(d, "brescia2012", {"--caption", kBrescia2012, "--source", Dato("brescia2012.txt")});
  const pugi::xml_document& doc = d.doc;
  Righe voci = Voci(doc);
  ASSERT_EQ(voci.size(), 6u);
  EXPECT_EQ(voci[1], "3|01.01.01.02|Scavo a mano in terreno di qualsiasi natura|m\u00b3|1234.5|0|0|0");
  EXPECT_EQ(voci[5], "7|01.05.01.01|Ultima voce della lista|kg|2.01|0|0|0");
  // A list without its column header line has no items: an error.
  Rifiuta(kBrescia2012, Dato("cuneo.txt"), "non \u00e8 stata trovata nessuna voce di prezzario");
}

TEST(BresciaBologna, Bologna97) {
  Documento d;
  Converti(d, "bologna", {"--caption", kBologna, "--source", Dato("bologna.txt")});
  const pugi::xml_document& doc = d.doc;
  Righe voci = Voci(doc);
  ASSERT_EQ(voci.size(), 10u);
  EXPECT_EQ(voci[3], "5|01.001.002|Scavi e movimenti di terra in citt\u00e0 scavo a mano in terreno duro.|m\u00b3|45.5|1|1|0");
  // The row's substitutions: "_" is typed for a hard blank.
  EXPECT_EQ(voci[6], "8|01.002.001|Sezione non scritta tubo\u00a020 in rame.|m|7|1|1|0");
  EXPECT_EQ(Livelli(doc, "QxeDGCapitoli"),
            (Righe{"1|Scavi e movimenti di terra in citt\u00e0.", "2|Impianti idraulici."}));
  EXPECT_STREQ(doc.select_node("//QxeDGDatiGenerali/DesTarif").node().child_value(), kBologna);
  // A TAB-separated list has no type letters.
  Rifiuta(kBologna, Dato("cuneo.txt"), "La riga non inizia con il tipo di record \"A\", \"B\" o \"C\"");
  // A file of blank lines holds no record.
  std::string cartella = Cartella("bologna-vuota");
  std::string vuota = cartella + "/vuota.txt";
  {
    std::ofstream f(vuota, std::ios::binary);
    f << "   \r\n\r\n\t\r\n";
  }
  Rifiuta(kBologna, vuota, "non \u00e8 stata trovata nessuna voce di prezzario");
  fs::remove_all(cartella);
}

}  // namespace
