/*
 * Tests the Spon book reader, LeggiPrezzarioEN_Spon, and its helpers CodiceVoceSpon and
 * NumeroInglese. Each reading test writes XML books into a folder owned by a Libri object,
 * building the markup with Libro, Voce and Colonne. It then runs the reader through test::Traccia,
 * which returns the written records as text lines, optionally only those of one kind and with the
 * warnings collected, and compares them with expected lines. Error cases catch TarivoxError and
 * check its message, file, line and form. Cancellation is checked by calling the reader directly
 * on a trace export.
 */
#include "EN/WEN_Spon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "Platform/codepage.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/routines.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

namespace fs = std::filesystem;
using Righe = std::vector<std::string>;

// Fixes default options so that every test reads the same way and the function can be passed to
// test::Traccia as the reader.
void Leggi(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioEN_Spon(OpzioniEN_Spon{}, sorgente, exp, ctx);
}

// A folder of books written for one test and removed with it.
class Libri {
 public:
  // The process id and the test's own name keep folders of different tests and of concurrent test
  // processes apart. Anything already at that path is removed before the empty folder is created,
  // so a test never sees stale books.
  explicit Libri(const std::string& nome)
      : p_(fs::temp_directory_path() / ("tarivox-en-" + std::to_string(::getpid()) + "-" + nome)) {
    fs::remove_all(p_);
    fs::create_directories(p_);
  }
  // Removes the folder with every book in it when the object leaves scope. The loops below create
  // a fresh Libri for each case, so each case starts from an empty folder.
  ~Libri() { fs::remove_all(p_); }
  // Binary mode writes the bytes unchanged, including CP1252 bytes, BOMs and bare CR or LF, which
  // the encoding and line-break tests depend on. The temporary stream is flushed and closed at the
  // end of the statement. Returning *this lets calls be chained.
  Libri& Libro(const std::string& file, const std::string& xml) {
    std::ofstream(p_ / file, std::ios::binary) << xml;
    return *this;
  }
  // The trailing slash matters because tests append "b.xml" to this value and compare the result
  // with the file the reader names in its errors.
  std::string Cartella() const { return p_.string() + "/"; }

 private:
  fs::path p_;
};

// One library, section and subsection around the given items.
std::string Libro(const std::string& voci, const std::string& approssimato = "") {
  // The optional text goes right after <library> and carries an <isapproximate> element. With the
  // default empty text the book has none, which the reader treats as approximate, with low and
  // high rates.
  return "<library>" + approssimato + "<library_name>L</library_name><section><section_name>S 1</section_name>"
         "<subsection><subsection_name>D20 Sub</subsection_name>" + voci +
         "</subsection></section></library>";
}

// The attribute text must begin with a space, for example " level=\"2\"". Each item gets an empty
// <rate_columns/> before its prices, and an empty price text gives an item with no price elements
// at all.
std::string Voce(const std::string& attributi, const std::string& testo, const std::string& prezzi) {
  return "<item" + attributi + "><item_description>" + testo + "</item_description><rate_columns/>" + prezzi +
         "</item>";
}

// The total is wrapped in <b>, so the reader has to take the rate text through inline markup. An
// empty argument gives an empty element, which the rules below treat differently from a missing or
// "0" total.
std::string Colonne(const std::string& pc, const std::string& manodopera, const std::string& materiale,
                    const std::string& totale, const std::string& unita = "") {
  return "<pc_pounds>" + pc + "</pc_pounds><labour_pounds>" + manodopera + "</labour_pounds><material_pounds>" +
         materiale + "</material_pounds><unit>" + unita + "</unit><total_rate><b>" + totale + "</b></total_rate>";
}

// The two books of data/spon (see data/genera_spon.py), read in name order.
TEST(EN_Spon, LeggeILibriDellaCartella) {
  // Expected full trace, in write order. Headings and items share one numbering for VoceEP, so an
  // unrated heading still uses up a number. SuperCapitolo, Capitolo and SubCapitolo ids keep
  // counting across books and are never restarted.
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      // Book 1: no <isapproximate>, so low and high rates.
      "SuperCapitolo 1 Codice=\"\" DesSintetica=\"Approximate Estimating \\xA3\" DesEstesa=\"\"",
      "Capitolo 1 Codice=\"D\" DesSintetica=\"D GROUNDWORK\" DesEstesa=\"\"",
      "SubCapitolo 1 Codice=\"D20\" DesSintetica=\"D20 Excavating and filling\" DesEstesa=\"\"",
      // The unrated heading used number 1.
      "VoceEP 2 Tariffa=\"D20.0002\" DesEstesa=\"Excavation by machine\" Prezzo1=12.56 Prezzo2=10 Prezzo3=15.13 "
      "IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 3 Tariffa=\"D20.0003\" DesEstesa=\"Excavation - by machine in rock - hard\" Prezzo1=25 Prezzo2=20 "
      "Prezzo3=30 IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 4 Tariffa=\"D20.0004\" DesEstesa=\"Excavation - by machine - over 2 m deep\" Prezzo1=1.5 Prezzo2=1 "
      "Prezzo3=2 IDSpCap=1 IDCap=1 IDSbCap=1",
      "SubCapitolo 2 Codice=\"D30\" DesSintetica=\"D30 Piling\" DesEstesa=\"\"",
      // One number skipped after the first subsection's last.
      "VoceEP 5 Tariffa=\"D30.0006\" DesEstesa=\"Excavation Bored piles & caps\" Prezzo1=100 Prezzo2=100 "
      "Prezzo3=100 IDSpCap=1 IDCap=1 IDSbCap=2",
      "Capitolo 2 Codice=\"\" DesSintetica=\"UNCODED\" DesEstesa=\"\"",
      "SubCapitolo 3 Codice=\"UNICLASS D20\" DesSintetica=\"UNICLASS D20 Retaining walls\" DesEstesa=\"\"",
      "VoceEP 6 Tariffa=\"UNICLASS D20.0001\" DesEstesa=\"Gabion wall\" Prezzo1=50 Prezzo2=40 Prezzo3=60 "
      "IDSpCap=1 IDCap=2 IDSbCap=3",
      // Book 2: labour, material and totals; nothing of book 1 carried over.
      "SuperCapitolo 2 Codice=\"\" DesSintetica=\"Prices for Measured Work\" DesEstesa=\"\"",
      "Capitolo 3 Codice=\"N10/11\" DesSintetica=\"N10/11 FURNITURE\" DesEstesa=\"\"",
      "SubCapitolo 4 Codice=\"N10/11\" DesSintetica=\"N10/11 General fixtures\" DesEstesa=\"\"",
      "VoceEP 7 Tariffa=\"N10/11.0002\" DesEstesa=\"Worktops laminate's edge\" UnMisura=\"m2\" Prezzo1=19.75 "
      "IDSpCap=2 IDCap=3 IDSbCap=4",
      "VoceEP 8 Tariffa=\"N10/11.0003\" DesEstesa=\"Worktops timber\" UnMisura=\"nr\" Prezzo1=45 IDSpCap=2 IDCap=3 "
      "IDSbCap=4",
      "VoceEP 9 Tariffa=\"N10/11.0004\" DesEstesa=\"Worktops stone;  polished\" IDSpCap=2 IDCap=3 IDSbCap=4",
      "VoceEP 10 Tariffa=\"N10/11.0005\" DesEstesa=\"Worktops \\xA3 sundries\" Prezzo1=88.4 IDSpCap=2 IDCap=3 "
      "IDSbCap=4",
      // The general data and the level lists once, after the last book.
      "DatiGenerali",
  };
  // Without a kind filter the whole trace is compared, including the opening and closing records.
  EXPECT_EQ(test::Traccia(Leggi, test::Dato("spon")), attese);
}

// Item numbers become codes. The first piece is left-padded with zeros to three characters, and
// only the last three are kept when it is longer. Later pieces are padded to four digits, and a
// piece of five or more digits is kept whole. Only four pieces survive. Example: "A.7" becomes
// "00A" plus "0007".
TEST(EN_Spon, CodiceVoce) {
  const std::pair<const char*, const char*> casi[] = {
      {"D20.1", "D20.0001"},
      {"UNICLASS D20.12", "UNICLASS D20.0012"},
      {"D20.10.5", "D20.0010.0005"},
      {"N10/11.3", "N10/11.0003"},
      {"N10.3", "N10.0003"},
      {"A.7", "00A.0007"},
      {".7", "000.0007"},
      {"ABCD.12", "BCD.0012"},      // a longer first piece keeps its last characters
      {"D20.12345", "D20.12345"},   // a longer number stays whole
      {"D20.10000", "D20.10000"},   // the 10 000th item is not the first's "D20.0000"
      {"D.1.2.3.4.5", "00D.0001.0002.0003.0004"},  // pieces after the fourth are dropped
  };
  // The case text is printed with a failure, so a loop of cases still shows which one broke.
  for (const auto& [testo, atteso] : casi) EXPECT_EQ(CodiceVoceSpon(testo), atteso) << testo;
}

// A subsection of more than 9 999 items: every item keeps a code of its own.
TEST(EN_Spon, CodiciUniciOltreLe9999Voci) {
  std::string voci;
  // Items with no level attribute each take the next number in the subsection. The 10 001st must
  // therefore come out as a five-digit number, not one wrapped back to four digits.
  for (int i = 0; i < 10001; ++i) voci += Voce("", "v", "<low_rate>1</low_rate><high_rate>1</high_rate>");
  Libri l("diecimila");
  l.Libro("b.xml", Libro(voci));
  const Righe righe = test::Traccia(Leggi, l.Cartella(), "VoceEP");
  ASSERT_EQ(righe.size(), 10001u);
  std::set<std::string> codici;
  // Cuts each line from "Tariffa=" up to " DesEstesa", so the set holds the quoted code. Fewer set
  // entries than lines would mean two items shared a code.
  for (const std::string& r : righe) codici.insert(r.substr(r.find("Tariffa="), r.find(" DesEstesa") - r.find("Tariffa=")));
  EXPECT_EQ(codici.size(), righe.size());
  EXPECT_NE(righe.back().find("Tariffa=\"D20.10001\""), std::string::npos) << righe.back();
}

// One case of a table test: nome labels failures and attese holds the expected lines, filtered to
// one record kind or giving an error message.
struct Caso {
  const char* nome;
  std::string libro;
  Righe attese;  // the item lines of the trace
};

TEST(EN_Spon, RegoleDelleVoci) {
  const std::string falso = "<isapproximate>false</isapproximate>";
  const Caso casi[] = {
      {"any text but \"false\" means approximate rates",
       Libro(Voce("", "a", "<low_rate>1</low_rate><high_rate>3</high_rate>" + Colonne("", "9", "9", "18")),
             "<isapproximate>FALSE</isapproximate>"),
       {"VoceEP 2 Tariffa=\"D20.0001\" DesEstesa=\"a\" Prezzo1=2 Prezzo2=1 Prezzo3=3 IDSpCap=1 IDCap=1 IDSbCap=1"}},
      {"labour alone, material empty", Libro(Voce(" level=\"2\"", "b", Colonne("", "4.5", "", "4.50", "m")), falso),
       {"VoceEP 2 Tariffa=\"D20.0001\" DesEstesa=\" b\" UnMisura=\"m\" Prezzo1=4.5 IDSpCap=1 IDCap=1 IDSbCap=1"}},
      {"a total of \"0\" takes the PC sum", Libro(Voce("", "c", Colonne("7", "", "", "0")), falso),
       {"VoceEP 2 Tariffa=\"D20.0001\" DesEstesa=\"c\" Prezzo1=7 IDSpCap=1 IDCap=1 IDSbCap=1"}},
      {"a total of \"0\" and no PC sum: price 0", Libro(Voce("", "d", Colonne("", "", "", "0")), falso),
       {"VoceEP 2 Tariffa=\"D20.0001\" DesEstesa=\"d\" IDSpCap=1 IDCap=1 IDSbCap=1"}},
      {"an empty total is no total", Libro(Voce("", "e", Colonne("2", "", "", "")), falso),
       {"VoceEP 2 Tariffa=\"D20.0001\" DesEstesa=\"e\" Prezzo1=2 IDSpCap=1 IDCap=1 IDSbCap=1"}},
      {"rates rounded to 2 decimals, half away from zero",
       Libro(Voce("", "f", Colonne("", "0.125", "1", "")), falso),
       {"VoceEP 2 Tariffa=\"D20.0001\" DesEstesa=\"f\" Prezzo1=1.13 IDSpCap=1 IDCap=1 IDSbCap=1"}},
      {"level 3 without level-1 text loses its leading \" - \"",
       Libro(Voce(" level=\"2\" rated=\"false\"", "g", "") + Voce(" level=\"3\"", "h", Colonne("", "1", "", "")), falso),
       {"VoceEP 2 Tariffa=\"D20.0002\" DesEstesa=\"g h\" Prezzo1=1 IDSpCap=1 IDCap=1 IDSbCap=1"}},
      {"a level-1 heading clears the texts under it",
       Libro(Voce(" level=\"1\" rated=\"false\"", "A", "") + Voce(" level=\"2\" rated=\"0\"", "B", "") +
                 Voce(" level=\"1\" rated=\"false\"", "X", "") + Voce(" level=\"3\"", "Y", Colonne("", "1", "", "")),
             falso),
       {"VoceEP 2 Tariffa=\"D20.0004\" DesEstesa=\"X -  Y\" Prezzo1=1 IDSpCap=1 IDCap=1 IDSbCap=1"}},
      {"markup and references of the text",
       Libro(Voce("", "a<head />b<head/>c&#x2009;d&#x00D7;e<sup>2</sup>&#x2018;q&#x2019;\tz",
                  Colonne("", "1", "", "")),
             falso),
       {"VoceEP 2 Tariffa=\"D20.0001\" DesEstesa=\"a b c d e2'q' z\" Prezzo1=1 IDSpCap=1 IDCap=1 IDSbCap=1"}},
      {"a rate that is only a dash is left out of the mean",
       Libro(Voce("", "r", "<low_rate>-</low_rate><high_rate>4</high_rate>") +
             Voce("", "s", "<low_rate>2</low_rate><high_rate>&#x2013;</high_rate>")),
       {"VoceEP 2 Tariffa=\"D20.0001\" DesEstesa=\"r\" Prezzo1=4 Prezzo3=4 IDSpCap=1 IDCap=1 IDSbCap=1",
        "VoceEP 3 Tariffa=\"D20.0002\" DesEstesa=\"s\" Prezzo1=2 Prezzo2=2 IDSpCap=1 IDCap=1 IDSbCap=1"}},
      {"an item marked not rated that carries rates is written; its text still serves the items below",
       Libro(Voce(" level=\"2\" rated=\"false\"", "L2", Colonne("", "5.00", "", "5.00", "m")) +
                 Voce(" level=\"3\"", "L3", Colonne("", "1", "", "")),
             falso),
       {"VoceEP 2 Tariffa=\"D20.0001\" DesEstesa=\" L2\" UnMisura=\"m\" Prezzo1=5 IDSpCap=1 IDCap=1 IDSbCap=1",
        "VoceEP 3 Tariffa=\"D20.0002\" DesEstesa=\"L2 L3\" Prezzo1=1 IDSpCap=1 IDCap=1 IDSbCap=1"}},
      {"the same in an approximate book",
       Libro(Voce(" rated=\"false\"", "h", "<low_rate>2</low_rate><high_rate>4</high_rate>")),
       {"VoceEP 2 Tariffa=\"D20.0001\" DesEstesa=\"h\" Prezzo1=3 Prezzo2=2 Prezzo3=4 IDSpCap=1 IDCap=1 IDSbCap=1"}},
      {"a heading marked not rated with only empty or dash rates is no item",
       Libro(Voce(" level=\"1\" rated=\"false\"", "H", Colonne("", "&#x2013;", " ", "\xE2\x80\x94")) +
                 Voce(" level=\"2\" rated=\"false\"", "K", "<low_rate/><high_rate>-</high_rate>") +
                 Voce(" level=\"3\"", "I", Colonne("", "1", "", "")),
             falso),
       {"VoceEP 2 Tariffa=\"D20.0003\" DesEstesa=\"H - K I\" Prezzo1=1 IDSpCap=1 IDCap=1 IDSbCap=1"}},
      {"an en dash written in any of its references is \"-\"",
       Libro(Voce("", "a &#8211; b &#x2013; c &#X2013; d", Colonne("", "1", "", "")), falso),
       {"VoceEP 2 Tariffa=\"D20.0001\" DesEstesa=\"a - b - c - d\" Prezzo1=1 IDSpCap=1 IDCap=1 IDSbCap=1"}},
      {"line breaks of a book saved with LF or CR alone are blanks",
       Libro(Voce("", "one\ntwo\rthree\r\nfour", Colonne("", "1", "", "")), falso),
       {"VoceEP 2 Tariffa=\"D20.0001\" DesEstesa=\"one two three four\" Prezzo1=1 IDSpCap=1 IDCap=1 IDSbCap=1"}},
      {"markup of the unit",
       Libro(Voce("", "u", Colonne("", "1", "", "", "&#x00A3;/m<sup/>3\t")), falso),
       {"VoceEP 2 Tariffa=\"D20.0001\" DesEstesa=\"u\" UnMisura=\"/m3\" Prezzo1=1 IDSpCap=1 IDCap=1 IDSbCap=1"}},
  };
  // A new Libri per case means each case reads only its own b.xml, and the previous folder is
  // already removed.
  for (const Caso& c : casi) {
    Libri l("regole");
    l.Libro("b.xml", c.libro);
    EXPECT_EQ(test::Traccia(Leggi, l.Cartella(), "VoceEP"), c.attese) << c.nome;
  }
}

TEST(EN_Spon, ErroriDelLibro) {
  const std::string falso = "<isapproximate>false</isapproximate>";
  const Caso casi[] = {
      {"a level that is no whole number", Libro(Voce(" level=\"x\"", "a", "")),
       {"Il valore \"x\" dell'attributo XML \"level\" non \xE8 un numero intero."}},
      {"an empty level", Libro(Voce(" level=\"\"", "a", "")),
       {"Il valore \"\" dell'attributo XML \"level\" non \xE8 un numero intero."}},
      {"a book cut short", Libro(Voce("", "a", "<low_rate>1</low_rate><high_rate>1</high_rate>")).substr(0, 120),
       {"Il markup del libro si interrompe alla riga 1, carattere 117: il tag \"su\" non si chiude."}},
  };
  for (const Caso& c : casi) {
    Libri l("errori");
    l.Libro("b.xml", c.libro);
    try {
      // Reaching the next line means the reader accepted a bad book, which fails the case.
      test::Traccia(Leggi, l.Cartella());
      ADD_FAILURE() << c.nome;
    } catch (const TarivoxError& e) {
      EXPECT_EQ(e.Messaggio(), c.attese[0]) << c.nome;
      EXPECT_EQ(e.Dove().file, l.Cartella() + "b.xml") << c.nome;
      EXPECT_EQ(e.Dove().riga, 1) << c.nome;
      EXPECT_EQ(e.Resa(), Forma::Proprio) << c.nome;
    }
  }
}

// A book whose markup does not close is an error naming the book and the
// line where the markup breaks, never a document with fewer items than the
// book: with the first section's start tag damaged the scanner would find
// only the second section's 4 items of 9.
TEST(EN_Spon, MarkupDanneggiatoEUnErrore) {
  std::string voci1, voci2;
  for (int i = 0; i < 5; ++i) voci1 += Voce("", "a", "<low_rate>1</low_rate><high_rate>1</high_rate>") + "\n";
  for (int i = 0; i < 4; ++i) voci2 += Voce("", "b", "<low_rate>2</low_rate><high_rate>2</high_rate>") + "\n";
  // The comment holding "<comment>" checks that text inside an XML comment is not taken as a tag.
  // Read unchanged, the book gives 9 items.
  const std::string sano =
      "<?xml version=\"1.0\"?>\n<!-- a <comment> -->\n<library><library_name>L</library_name>\n"
      "<section><section_name>S 1</section_name>\n<subsection><subsection_name>D20 a</subsection_name>\n" + voci1 +
      "</subsection>\n</section>\n"
      "<section><section_name>S 2</section_name>\n<subsection><subsection_name>D30 b</subsection_name>\n" + voci2 +
      "</subsection>\n</section>\n</library>\n";
  {
    Libri l("sano");
    l.Libro("b.xml", sano);
    EXPECT_EQ(test::Traccia(Leggi, l.Cartella(), "VoceEP").size(), 9u);
  }
  // Changes only the first, or with ultima the last, occurrence in a copy of the healthy book, so
  // each damage is a single edit.
  auto sostituisci = [&](const std::string& da, const std::string& a, bool ultima = false) {
    std::string t = sano;
    const size_t p = ultima ? t.rfind(da) : t.find(da);
    return t.replace(p, da.size(), a);
  };
  // Counting newlines before the first or last match, plus one, gives the 1-based line that the
  // error must name.
  auto riga = [](const std::string& t, const std::string& cosa, bool ultima = false) {
    const size_t p = ultima ? t.rfind(cosa) : t.find(cosa);
    return long(std::count(t.begin(), t.begin() + long(p), '\n')) + 1;
  };
  struct Danno {
    const char* nome;
    std::string libro;
    // ultima tells riga whether to look for the last occurrence of dove instead of the first.
    std::string dove;  // the text at which the markup breaks
    bool ultima;
    const char* messaggio;
  };
  const std::string libroSenzaFineVoce = sostituisci("</item>", "");
  const Danno danni[] = {
      {"a section's start tag damaged", sostituisci("<section>", "<sectoin>"), "</section>", false,
       ", carattere 1: si chiude l'elemento \"section\", ma \xE8 aperto \"sectoin\" (riga 4)."},
      {"an item without its end tag", libroSenzaFineVoce, "</subsection>", false,
       ", carattere 1: si chiude l'elemento \"subsection\", ma \xE8 aperto \"item\" (riga 6)."},
      {"a wrong end tag", sostituisci("</item>", "</itme>", true), "</itme>", false,
       ": si chiude l'elemento \"itme\", ma \xE8 aperto \"item\" (riga 18)."},
      {"the library never closed", sostituisci("</library>", "", true), "<library>", false,
       ", carattere 1: l'elemento \"library\" aperto qui non si chiude."},
      {"a section renamed at both ends", sostituisci("</section>", "</sectoin>", false).replace(
                                              sano.find("<section>"), 9, "<sectoin>"),
       "<item>", false,
       ", carattere 1: la voce che inizia qui non sta in una sottosezione di una sezione di una libreria e non "
       "verrebbe letta."},
  };
  for (const Danno& d : danni) {
    SCOPED_TRACE(d.nome);
    Libri l("danni");
    l.Libro("b.xml", d.libro);
    try {
      test::Traccia(Leggi, l.Cartella());
      ADD_FAILURE() << "read";
    } catch (const TarivoxError& e) {
      // The expected line is computed from the damaged book itself, so the test does not depend on
      // fixed line numbers.
      const long r = riga(d.libro, d.dove, d.ultima);
      const std::string m = e.Messaggio();
      // rfind with position 0 is a starts-with test: the message must open with the fixed prefix
      // and the computed line.
      EXPECT_EQ(m.rfind("Il markup del libro si interrompe alla riga " + std::to_string(r), 0), 0u) << m;
      // Compares the tail of the message, since the part between prefix and tail, such as a
      // character position, differs from case to case.
      EXPECT_EQ(m.substr(m.size() - std::string(d.messaggio).size()), d.messaggio) << m;
      EXPECT_EQ(e.Dove().file, l.Cartella() + "b.xml");
      EXPECT_EQ(e.Dove().riga, r);
    }
  }
}

// Commas are accepted only as thousands separators in groups of three ("1,23" and ",123" fail).
// Spaces, a no-break space and the pound sign around the number are dropped. A range, a second
// point, an empty text and a value out of double range give no number.
TEST(EN_Spon, NumeroInglese) {
  const std::pair<const char*, std::optional<double>> casi[] = {
      {"1,234.50", 1234.5},    {"12.50", 12.5},     {"12.50\xA0", 12.5}, {" \xA3 1,234,567 ", 1234567.0},
      {"-2.5", -2.5},          {".5", 0.5},         {"7", 7.0},           {"1234.5", 1234.5},
      {"12-15", std::nullopt}, {"1,23", std::nullopt}, {"1,2345", std::nullopt}, {",123", std::nullopt},
      {"1.2.3", std::nullopt}, {"n/a", std::nullopt},  {"", std::nullopt},      {"1e999", std::nullopt},
  };
  for (const auto& [testo, atteso] : casi) EXPECT_EQ(NumeroInglese(testo), atteso) << testo;
}

// Rates that give no number: a warning names the item, the text, the book,
// the line and the element, and says the price the item is written with (0
// when no rate gives one, else the price of the rates there are); the run
// goes on.
TEST(EN_Spon, TariffeSenzaNumeroSonoAvvisi) {
  const std::string falso = "<isapproximate>false</isapproximate>";
  // Warning for a price that gives no number at all, so the item is written with price 0. The item
  // code defaults to the first item's.
  auto nonNumero = [](const std::string& testo, const char* voce = "D20.0001") {
    return "Il prezzo \"" + testo + "\" della voce \"" + voce +
           "\" non \xE8 un numero: la voce \xE8 scritta con prezzo 0.";
  };
  // Warning for a rate left out of the price while other rates still give it. prezzo is the price
  // written.
  auto esclusa = [](const std::string& testo, const std::string& prezzo) {
    return "La tariffa \"" + testo + "\" della voce \"D20.0001\" non \xE8 un numero e resta fuori dal prezzo: la voce "
           "\xE8 scritta con prezzo " + prezzo + ".";
  };
  // Warning for an empty rate element, with the price the item still gets.
  auto vuota = [](const std::string& prezzo) {
    return "Una tariffa della voce \"D20.0001\" \xE8 vuota: la voce \xE8 scritta con prezzo " + prezzo + ".";
  };
  struct CasoAvviso {
    const char* nome;
    std::string libro;
    Righe voci;
    // Each pair is the warning text and the element it names, which the loop turns into the full
    // expected line.
    std::vector<std::pair<std::string, std::string>> avvisi;  // text, element
  };
  // Every item here sits under the first super-chapter, chapter and subchapter, so the id suffix
  // is shared.
  const std::string id = " IDSpCap=1 IDCap=1 IDSbCap=1";
  const CasoAvviso casi[] = {
      {"thousands grouped the English way", Libro(Voce("", "a", Colonne("", "1,234.50", "", "")), falso),
       {"VoceEP 2 Tariffa=\"D20.0001\" DesEstesa=\"a\" Prezzo1=1234.5" + id}, {}},
      {"a labour rate followed by a no-break space",
       Libro(Voce("", "a", Colonne("", "12.50\xC2\xA0", "3", "15.50")), falso),
       {"VoceEP 2 Tariffa=\"D20.0001\" DesEstesa=\"a\" Prezzo1=15.5" + id}, {}},
      {"a low rate that is no number is left out of the mean",
       Libro(Voce("", "a", "<low_rate>n.d.</low_rate><high_rate>10.00</high_rate>")),
       {"VoceEP 2 Tariffa=\"D20.0001\" DesEstesa=\"a\" Prezzo1=10 Prezzo3=10" + id},
       {{esclusa("n.d.", "10"), "low_rate"}}},
      {"so is a high rate", Libro(Voce("", "a", "<low_rate>4.5</low_rate><high_rate>abc</high_rate>")),
       {"VoceEP 2 Tariffa=\"D20.0001\" DesEstesa=\"a\" Prezzo1=4.5 Prezzo2=4.5" + id},
       {{esclusa("abc", "4.5"), "high_rate"}}},
      {"an empty low rate beside a high one", Libro(Voce("", "a", "<low_rate> </low_rate><high_rate>8</high_rate>")),
       {"VoceEP 2 Tariffa=\"D20.0001\" DesEstesa=\"a\" Prezzo1=8 Prezzo3=8" + id}, {{vuota("8"), "low_rate"}}},
      {"a labour rate that is no number beside a material rate",
       Libro(Voce("", "a", Colonne("", "n.d.", "3.00", "")), falso),
       {"VoceEP 2 Tariffa=\"D20.0001\" DesEstesa=\"a\" Prezzo1=3" + id}, {{esclusa("n.d.", "3"), "labour_pounds"}}},
      {"a range is no number (\"12-15\" is never 12015)", Libro(Voce("", "a", Colonne("", "", "", "12-15")), falso),
       {"VoceEP 2 Tariffa=\"D20.0001\" DesEstesa=\"a\"" + id}, {{nonNumero("12-15"), "total_rate"}}},
      {"approximate rates: empty, en dash, em dash and the en dash's decimal reference",
       Libro(Voce("", "a", "<low_rate></low_rate><high_rate>\xE2\x80\x93</high_rate>") +
             Voce("", "b", "<low_rate>\xE2\x80\x94</low_rate><high_rate>&#8211;</high_rate>")),
       {"VoceEP 2 Tariffa=\"D20.0001\" DesEstesa=\"a\"" + id, "VoceEP 3 Tariffa=\"D20.0002\" DesEstesa=\"b\"" + id},
       {{vuota("0"), "low_rate"},
        {nonNumero("\x96"), "high_rate"},
        {nonNumero("\x97", "D20.0002"), "low_rate"},
        {nonNumero("\x96", "D20.0002"), "high_rate"}}},
      {"a plain item without any rate: one warning",
       Libro(Voce("", "a", Colonne("", "&#8211;", "", "\xE2\x80\x94")), falso),
       {"VoceEP 2 Tariffa=\"D20.0001\" DesEstesa=\"a\"" + id}, {{nonNumero("\x97"), "total_rate"}}},
      {"a plain item with a rate of one column: no warning",
       Libro(Voce("", "a", Colonne("", "&#8211;", "4", "&#8211;")), falso),
       {"VoceEP 2 Tariffa=\"D20.0001\" DesEstesa=\"a\" Prezzo1=4" + id}, {}},
  };
  for (const CasoAvviso& c : casi) {
    Libri l("avvisi");
    l.Libro("b.xml", c.libro);
    std::vector<std::string> avvisi;
    // Passing a vector makes Traccia collect the warnings, and the run must go on and still write
    // the items.
    EXPECT_EQ(test::Traccia(Leggi, l.Cartella(), "VoceEP", &avvisi), c.voci) << c.nome;
    std::vector<std::string> attesi;
    for (const auto& [testo, elemento] : c.avvisi)
      attesi.push_back(testo + " (File: " + l.Cartella() + "b.xml, Riga: 1, Campo: " + elemento + ")");
    EXPECT_EQ(avvisi, attesi) << c.nome;
  }
}

// A book in the code page it declares reads as its UTF-8 copy; a byte that
// is not of the declared (or default) encoding stops the run at its element.
TEST(EN_Spon, CodificaDichiarata) {
  // The item holds single-byte CP1252 characters and a no-break space after the labour rate. Since
  // a total is given, the price is 15.5 from the total.
  const std::string voce = Voce(" level=\"2\"", "Excavation \xE0 la main\xA0&#x2013; deep",
                                Colonne("", "12.50\xA0", "3.00", "15.50", "m\xB2"));
  const std::string cp1252 = Libro(voce, "<isapproximate>false</isapproximate>");
  Libri a("cp1252"), b("utf8");
  a.Libro("b.xml", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n" + cp1252);
  // The UTF-8 copy adds a BOM and a CRLF after the declaration. Both folders must give the same
  // trace with no warnings.
  b.Libro("b.xml", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + Cp1252ToUtf8(cp1252));
  std::vector<std::string> avvisiA, avvisiB;
  const Righe attese = {"VoceEP 2 Tariffa=\"D20.0001\" DesEstesa=\" Excavation \\xE0 la main\\xA0- deep\" "
                        "UnMisura=\"m\\xB2\" Prezzo1=15.5 IDSpCap=1 IDCap=1 IDSbCap=1"};
  EXPECT_EQ(test::Traccia(Leggi, a.Cartella(), "VoceEP", &avvisiA), attese);
  EXPECT_EQ(test::Traccia(Leggi, b.Cartella(), "VoceEP", &avvisiB), attese);
  EXPECT_TRUE(avvisiA.empty());
  EXPECT_TRUE(avvisiB.empty());

  const std::pair<std::string, std::string> errori[] = {
      {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + cp1252,
       "Il testo dell'elemento \"item_description\" alla riga 2 non \xE8 scritto nella codifica del libro (utf-8)."},
      {cp1252, "Il testo dell'elemento \"item_description\" alla riga 1 non \xE8 scritto nella codifica del libro "
               "(UTF-8)."},
      {"<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + cp1252,
       "Il libro dichiara la codifica \"UTF-16\", che il programma non legge."},
  };
  for (const auto& [libro, messaggio] : errori) {
    Libri l("codifica");
    l.Libro("b.xml", libro);
    try {
      test::Traccia(Leggi, l.Cartella());
      ADD_FAILURE() << messaggio;
    } catch (const TarivoxError& e) {
      EXPECT_EQ(e.Messaggio(), messaggio);
      EXPECT_EQ(e.Dove().file, l.Cartella() + "b.xml");
    }
  }
}

// Markers of CDATA sections and character references never reach the texts.
TEST(EN_Spon, CDATAERiferimentiNeiTesti) {
  // References inside CDATA are still replaced, as the expected "Book \xA9 2024" shows. The low
  // rate read from CDATA, 2, averages with the high 4 to Prezzo1=3.
  Libri l("cdata");
  l.Libro("b.xml", "<library><library_name><![CDATA[Book &#169; 2024]]></library_name><section><section_name>S "
                   "&#x2014; one</section_name><subsection><subsection_name>D20 Sub</subsection_name>" +
                       Voce("", "<![CDATA[Pipe &#8220;A&#8221; &#xE9;]]>", "<low_rate><![CDATA[2]]></low_rate>"
                                                                       "<high_rate>4</high_rate>") +
                       "</subsection></section></library>");
  // The chapter code is the section name's first word, "S", and the subchapter code is "D20".
  EXPECT_EQ(test::Traccia(Leggi, l.Cartella()),
            (Righe{"ApriDocumento Tipo=0 Ricalcolo=0",
                   "SuperCapitolo 1 Codice=\"\" DesSintetica=\"Book \\xA9 2024\" DesEstesa=\"\"",
                   "Capitolo 1 Codice=\"S\" DesSintetica=\"S \\x97 one\" DesEstesa=\"\"",
                   "SubCapitolo 1 Codice=\"D20\" DesSintetica=\"D20 Sub\" DesEstesa=\"\"",
                   "VoceEP 2 Tariffa=\"D20.0001\" DesEstesa=\"Pipe \\x93A\\x94 \\xE9\" Prezzo1=3 Prezzo2=2 Prezzo3=4 "
                   "IDSpCap=1 IDCap=1 IDSbCap=1",
                   "DatiGenerali"}));
}

// A folder holding only a non-XML file is an error rather than an empty document.
TEST(EN_Spon, CartellaSenzaLibri) {
  Libri l("vuota");
  l.Libro("leggimi.txt", Libro(""));
  try {
    test::Traccia(Leggi, l.Cartella());
    FAIL();
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Messaggio(), "Non sono presenti file validi per la conversione");
    EXPECT_EQ(e.Caption(), Didascalia::Errore);
    EXPECT_EQ(e.Resa(), Forma::Proprio);
  }
  // A folder that does not exist is an error too.
  EXPECT_THROW(test::Traccia(Leggi, l.Cartella() + "manca/"), TarivoxError);
}

// The reader is called directly, not through test::Traccia, so the test builds the trace export
// and opens the document itself.
TEST(EN_Spon, AnnullamentoFermaLaLettura) {
  ProprietarioExportStandard proprietario;
  TExportTraccia exp(&proprietario);
  exp.ApriDocumento(0, 0);
  ContestoConversione ctx;
  // Cancellation is requested before the call, so the reader must throw OperazioneAnnullata
  // without writing a single VoceEP.
  ctx.RichiediAnnullamento();
  EXPECT_THROW(Leggi(test::Dato("spon"), exp, ctx), OperazioneAnnullata);
  EXPECT_EQ(exp.Righe("VoceEP"), Righe{});
}

}  // namespace
}  // namespace tarivox
