// The three writers that fill XML text templates (Batiprix documents, Volare
// documents, BC3 drag fragments) on sources whose texts hold control bytes,
// markup characters and quotes: each output is read back by an XML parser,
// and the values come back whole, less the bytes XML cannot hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <string>

#include "Platform/odbc/odbc.h"
#include "driver_support.h"

namespace tarivox::test::driver {
namespace {

// Bytes 01, 07, 0B and 1B between the letters; TAB stays.
const std::string kOstile = "Be\x01t\x07o\x0Bn\x1B <&> \"q\" 'a'\tz";
const char* const kAtteso = "Beton <&> \"q\" 'a'\tz";

std::string Scrivi(const std::string& percorso, const std::string& testo) {
  std::ofstream(percorso, std::ios::binary | std::ios::trunc) << testo;
  return percorso;
}

// The first byte XML 1.0 cannot hold (pugixml reads such bytes without a
// word, stricter parsers refuse the document); -1 when there is none.
long ByteProibito(const std::string& xml) {
  for (size_t i = 0; i < xml.size(); ++i) {
    const auto c = static_cast<unsigned char>(xml[i]);
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return long(i);
  }
  return -1;
}

std::string LeggiTutto(const std::string& percorso) {
  std::ifstream f(percorso, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// The stdout of tarivox-run alone: the BC3 mode prints the fragment there.
std::string SoloUscita(const std::vector<std::string>& argomenti, int& codice) {
  std::string comando = TARIVOX_RUN;
  for (const std::string& a : argomenti) comando += " " + Virgolette(a);
  comando += " 2>/dev/null";
  std::string out;
  FILE* p = popen(comando.c_str(), "r");
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  const int stato = pclose(p);
  codice = WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
  return out;
}

TEST(ValoriXML, OgniScrittoreDaModelloDaXMLBenFormato) {
  // Batiprix: a material label of the tables.
  {
    const std::string tabelle = Cartella("valori-batiprix");
    const std::string edizione = std::string(TARIVOX_TESTS_DIR) + "/FR/data/batiprix/";
    for (const fs::directory_entry& f : fs::directory_iterator(edizione))
      fs::copy(f.path(), tabelle + "/" + f.path().filename().string());
    Scrivi(tabelle + "/MATE.seq", "MA1|M10000|MAT001|m3|" + kOstile + "|1|95.5|01/01/2012\r\n");
    const std::string out = Cartella("valori-batiprix-out");
    Uscita u = Esegui({"--caption", "Batiprix", "--source", tabelle, "--output-dir", out, "--output-name", "bp",
                       "lotto=LOT 1", "edizione=manifest-batiprix2012.xml"});
    ASSERT_EQ(u.codice, 0) << u.testo;
    EXPECT_EQ(ByteProibito(LeggiTutto(out + "/bp.XQXE")), -1);
    pugi::xml_document doc;
    const pugi::xml_parse_result r = doc.load_file((out + "/bp.XQXE").c_str());
    ASSERT_TRUE(r) << r.description() << " at " << r.offset;
    const std::string des = doc.select_node("//EPItem[Tariffa='MAT001']").node().child_value("DesEstesa");
    EXPECT_EQ(des.substr(des.size() - std::string(kAtteso).size()), kAtteso);
  }
  // Volare: an item's description in the database.
  {
    const std::string dir = Cartella("valori-volare");
    const std::string db = dir + "/volare.db";
    {
      odbc::Connection c = odbc::Connection::Open("SQLite3", {{"Database", db}});
      std::ifstream f(std::string(TARIVOX_TESTS_DIR) + "/PTB/data/volare.sql");
      std::string riga, stmt;
      while (std::getline(f, riga)) {
        if (riga.empty() || riga.rfind("--", 0) == 0) continue;
        stmt += riga + "\n";
        if (riga.back() == ';') {
          c.Execute(stmt);
          stmt.clear();
        }
      }
      c.Execute("UPDATE TV1_ITOR SET ITOR1_DES = 'Be' || CHAR(1) || 't' || CHAR(7) || 'o' || CHAR(11) || 'n' || "
                "CHAR(27) || ' <&> \"q\" ''a''' || CHAR(9) || 'z' WHERE ITOR1_COD = 301");
    }
    Uscita u = Esegui({"--caption", "Banco de Dados - Volare SQL v. 13 (release 46)", "--source", "localhost",
                       "--output-dir", dir, "--output-name", "Obra", "odbc=DRIVER=SQLite3;Database=" + db, "opera=7"});
    ASSERT_EQ(u.codice, 0) << u.testo;
    EXPECT_EQ(ByteProibito(LeggiTutto(dir + "/Obra.XQXE")), -1);
    pugi::xml_document doc;
    const pugi::xml_parse_result r = doc.load_file((dir + "/Obra.XQXE").c_str(), pugi::parse_default | pugi::parse_pi);
    ASSERT_TRUE(r) << r.description() << " at " << r.offset;
    EXPECT_STREQ(doc.select_node("//EPItem[Tariffa='E.001']").node().child_value("DesEstesa"), kAtteso);
  }
  // BC3: the summary and the long text of an item of the database.
  {
    const std::string dir = Cartella("valori-bc3");
    const std::string bc3 = Scrivi(dir + "/ostile.bc3",
                                   "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n"
                                   "~K|\\2\\2\\3\\2\\2\\2\\2\\EUR\\|\r\n"
                                   "~C|R##||Obra|\r\n"
                                   "~C|S|u|" + kOstile + "|9.75|\r\n"
                                   "~D|R##|S\\1\\1\\|\r\n"
                                   "~T|S|Texto " + kOstile + "|\r\n");
    int codice = -1;
    const std::string frammento = SoloUscita({"--bc3", bc3, "--frammento", "S"}, codice);
    ASSERT_EQ(codice, 0) << frammento;
    EXPECT_EQ(ByteProibito(frammento), -1);
    pugi::xml_document doc;
    const pugi::xml_parse_result r = doc.load_buffer(frammento.data(), frammento.size());
    ASSERT_TRUE(r) << r.description() << " at " << r.offset;
    const pugi::xml_node voce = doc.select_node("//EPItem[Tariffa='S']").node();
    ASSERT_TRUE(voce) << frammento;
    EXPECT_STREQ(voce.child_value("DesRidotta"), kAtteso);
    EXPECT_NE(std::string(voce.child_value("DesEstesa")).find(kAtteso), std::string::npos) << frammento;
  }
}

}  // namespace
}  // namespace tarivox::test::driver
