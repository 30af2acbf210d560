/*
 * Tests the Bolzano 2002 price-list reader on two kinds of source: the shared Access file opened
 * by its path, and SQL scripts loaded through OpenSqliteScript into a TableSource. Each test runs
 * the reader through test::Traccia, which turns the export calls into text lines that are compared
 * with the expected ones. OpzioniBolzano2002 chooses the language order, what goes into the
 * reduced text and the short-text length. LeggiPrezzi wraps given Prices rows in a minimal
 * three-table schema and keeps only the item lines and the warnings. The last test checks the
 * text-shortening helpers directly.
 */
#include "IT/WBolzano2002.h"

#include <gtest/gtest.h>

#include "Platform/fileutil.h"
#include "Platform/tables/tablesource.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/traceexport.h"
#include "lettoretest.h"
#include "support/testsupport.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

// Path into the shared fixtures; the test that reads it skips when the file is absent, so the
// suite still passes without it.
const std::string kMdb = tarivox::test::PercorsoFixtureCondivisa("access/bolzano2002/elenco.mdb");

// Reads the mdb by its path with the given options and returns the whole trace, including the
// document opening and the general data.
Righe LeggiMdb(const OpzioniBolzano2002& o) {
  return test::Traccia(
      [&](const std::string& s, TExportLivelli& exp, ContestoConversione& ctx) {
        LeggiPrezzarioBolzano2002(o, s, exp, ctx);
      },
      kMdb);
}

// Same as LeggiMdb, but the source is the SQL script in the test data, read through the overload
// that takes a TableSource.
Righe LeggiScript(const OpzioniBolzano2002& o) {
  return test::Traccia(
      [&](const std::string& s, TExportLivelli& exp, ContestoConversione& ctx) {
        // The script text becomes a SQLite-backed table source; the unique_ptr keeps it alive for
        // the whole read.
        std::unique_ptr<TableSource> db = OpenSqliteScript(LeggiFile(s));
        LeggiPrezzarioBolzano2002(o, *db, exp, ctx);
      },
      test::Dato("bolzano2002.sql"));
}

// The shared sample: a parent of level 4 with its rows of level 5, notes, a
// percentage unit, chapter rows written as items too, unit id 0.
TEST(Bolzano2002, ItalianoPrimaRidottaItaliana) {
  // GTEST_SKIP marks the test as skipped, not failed, when the shared sample is not installed.
  if (!EsisteFile(kMdb)) GTEST_SKIP() << "no shared sample";
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      "SuperCapitolo 1 Codice=\"A\" DesSintetica=\"OPERE STRADALI\" DesEstesa=\"Opere stradali\\xA7Stra\\xDFenbauarbeiten\"",
      "VoceEP 2 Tariffa=\"A\" DesRidotta=\"OPERE STRADALI\" DesEstesa=\"Opere stradali\\xA7Stra\\xDFenbauarbeiten\" IDSpCap=1",
      "Capitolo 1 Codice=\"A.1\" DesSintetica=\"PAVIMENTAZIONI\" DesEstesa=\"Pavimentazioni stradali\\xA7Stra\\xDFenbel\\xE4ge\"",
      "VoceEP 3 Tariffa=\"A.1\" DesRidotta=\"PAVIMENTAZIONI\" DesEstesa=\"Pavimentazioni stradali\\xA7Stra\\xDFenbel\\xE4ge\" "
      "IDSpCap=1 IDCap=1",
      "VoceEP 4 Tariffa=\"A.1.1.a\" DesRidotta=\"Conglomerato bituminoso spessore 8 cm\" DesEstesa=\"Conglomerato "
      "bituminoso per strati di base spessore compresso 8 cm\\xA7Asphalt f\\xFCr Tragschichten verdichtete St\\xE4rke 8 "
      "cm\" UnMisura=\"m2\\xA7m2\" Prezzo1=14.3 IDSpCap=1 IDCap=1",
      "VoceEP 5 Tariffa=\"A.1.1.b\" DesRidotta=\"Conglomerato bituminoso spessore 10 cm\" DesEstesa=\"Conglomerato "
      "bituminoso per strati di base spessore compresso 10 cm Note:misurato in opera\\xA7Asphalt f\\xFCr Tragschichten "
      "verdichtete St\\xE4rke 10 cm Notes:am Bau gemessen\" UnMisura=\"m2\\xA7m2\" Prezzo1=17.6 IDSpCap=1 IDCap=1",
      "VoceEP 6 Tariffa=\"A.1.2\" DesRidotta=\"Segnaletica\" DesEstesa=\"Segnaletica (Percentuale 2%)\\xA7Markierung "
      "(Prozent 2%)\" UnMisura=\"%\\xA7%\" IDSpCap=1 IDCap=1",
      "SuperCapitolo 2 Codice=\"B\" DesSintetica=\"VERDE\" DesEstesa=\"Opere a verde\\xA7Gr\\xFCnanlagen\"",
      "VoceEP 7 Tariffa=\"B\" DesRidotta=\"VERDE\" DesEstesa=\"Opere a verde\\xA7Gr\\xFCnanlagen\" IDSpCap=2",
      "VoceEP 8 Tariffa=\"B.01\" DesRidotta=\"Semina prato\" DesEstesa=\"Semina di prato rustico\\xA7Aussaat von "
      "Landschaftsrasen\" UnMisura=\"kg\\xA7kg\" Prezzo1=0.85 IDSpCap=2",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Elenco prezzi provincia di Bolzano\"",
  };
  EXPECT_EQ(LeggiMdb(OpzioniBolzano2002{}), attese);
}

// German first, both languages in the reduced text, a short description.
TEST(Bolzano2002, TedescoPrimaEntrambeEBreve) {
  // Options other than the defaults. estesaItalianoPrima false puts the German text first, ridotta
  // 3 puts both languages in the reduced text, and breve 20 trims the short text to 8 characters,
  // " ... " and 7 characters on each side of the separator.
  OpzioniBolzano2002 o;
  o.estesaItalianoPrima = false;
  o.ridotta = 3;
  o.breve = 20;
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      "SubCapitolo 1 Codice=\"C\" DesSintetica=\"Unter\\xA7Sub\" DesEstesa=\"Unter\\xA7Sub\"",
      "VoceEP 2 Tariffa=\"C\" DesRidotta=\"Unter\\xA7Sub\" DesEstesa=\"Unter\\xA7Sub\" IDSbCap=1 "
      "DesBreve=\"Unter\\xA7Sub\"",
      // Each side of the short text is cut to 8 characters, " ... " and 7.
      "VoceEP 3 Tariffa=\"C.1\" DesRidotta=\"Stahlrohr\\xA7Tubo in acciaio zincato d ...  posato in opera con "
      "raccordi\" DesEstesa=\"Stahlrohr Notes:Notiz\\xA7Tubo in acciaio zincato di diametro \\xED 20 mm posato in "
      "opera con raccordi Note:nota\" UnMisura=\"Stk\\xA7pz\" Prezzo1=3 IDSbCap=1 DesBreve=\"Stahlroh ... "
      "s:Notiz\\xA7Tubo in  ... te:nota\"",
      "VoceEP 4 Tariffa=\"C.2\" DesRidotta=\"\\xA7Solo italiano\" DesEstesa=\"\\xA7Solo italiano\" Prezzo1=1 "
      "IDSbCap=1 DesBreve=\"\\xA7Solo italiano\"",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Elenco prezzi provincia di Bolzano\"",
  };
  // The script source is used here, and its sample holds only a sub-chapter level, so these items
  // carry IDSbCap and not IDSpCap or IDCap.
  EXPECT_EQ(LeggiScript(o), attese);
}

// The items of a "Prices" table given as rows of an SQL insert (PRIC_VALUE
// held as text, as a database may hold it), Italian short texts, and the
// run's warnings.
struct Esito {
  // Only the VoceEP lines of the trace, in the order they were written.
  Righe voci;
  // The warnings raised during the run, in order.
  Righe avvisi;
};

Esito LeggiPrezzi(const std::string& righe) {
  // Misures maps id 1 to "Stk" and "pz". NOTES has no rows, so note id -1 finds nothing.
  // PRIC_VALUE is TEXT, so every price reaches the reader as a string to be parsed.
  const std::string script =
      "CREATE TABLE Misures (MISU_ID INTEGER, MISU_DESC_D TEXT, MISU_DESC_I TEXT);"
      "INSERT INTO Misures VALUES (1, 'Stk', 'pz');"
      "CREATE TABLE NOTES (NOTE_ID INTEGER, NOTE_DESC_I TEXT, NOTE_DESC_D TEXT);"
      "CREATE TABLE Prices (PRIC_CODE TEXT, PRIC_LEVEL INTEGER, PRIC_DOCTYPE INTEGER, PRIC_NOTE_ID INTEGER,"
      " PRIC_DESC_I TEXT, PRIC_DESC_D TEXT, PRIC_BIGDESC_I TEXT, PRIC_BIGDESC_D TEXT, PRIC_MISU_ID INTEGER,"
      " PRIC_VALUE TEXT);"
      "INSERT INTO Prices VALUES " + righe + ";";
  Esito e;
  OpzioniBolzano2002 o;
  // The lambda ignores the source argument and opens the script itself, so an empty path is enough
  // here.
  for (const std::string& r : test::Traccia(
           [&](const std::string&, TExportLivelli& exp, ContestoConversione& ctx) {
             std::unique_ptr<TableSource> db = OpenSqliteScript(script);
             LeggiPrezzarioBolzano2002(o, *db, exp, ctx);
           },
           "", "", &e.avvisi))
    if (r.rfind("VoceEP", 0) == 0) e.voci.push_back(r);
  return e;
}

// Every row with a code or a price is written once: a parent of level 4
// without sub-items is an item, mid-table and as the last row; a parent
// with its own price is an item before its sub-items; prices held as text
// are read the Italian way, and one that is no number is 0 with a warning.
TEST(Bolzano2002, OgniRigaScritta) {
  struct Caso {
    const char* nome;
    std::string righe;
    Righe voci;
    std::vector<Righe> avvisi;
  };
  // Each case lists its row tuples in the column order of Prices, the expected items, and, for
  // each warning, the words it must contain.
  const Caso casi[] = {
      {"padre con prezzo e senza figli, a met\xE0 tabella e in fondo",
       "('A.1', 4, 1, -1, 'Padre', 'Vater', '', '', 1, '12,50'),"
       "('B', 3, 0, -1, 'Cap', 'Kap', '', '', 0, ''),"
       "('B.1', 4, 1, -1, 'Ultimo', 'Letzter', '', '', 1, '7')",
       {"VoceEP 2 Tariffa=\"A.1\" DesRidotta=\"Padre\" DesEstesa=\"Padre\\xA7Vater\" UnMisura=\"pz\\xA7Stk\" "
        "Prezzo1=12.5",
        "VoceEP 3 Tariffa=\"B\" DesRidotta=\"Cap\" DesEstesa=\"Cap\\xA7Kap\" IDSbCap=1",
        "VoceEP 4 Tariffa=\"B.1\" DesRidotta=\"Ultimo\" DesEstesa=\"Ultimo\\xA7Letzter\" UnMisura=\"pz\\xA7Stk\" "
        "Prezzo1=7 IDSbCap=1"},
       {}},
      {"padre senza prezzo: scritto solo senza figli",
       "('A.1', 4, 1, -1, 'Padre', 'Vater', '', '', 1, ''),"
       "('A.1.a', 5, 0, -1, 'figlio', 'Kind', '', '', 1, '3'),"
       "('A.2', 4, 1, -1, 'Solo', 'Allein', '', '', 1, '')",
       {"VoceEP 2 Tariffa=\"A.1.a\" DesRidotta=\"Padre figlio\" DesEstesa=\"Padre figlio\\xA7Vater Kind\" "
        "UnMisura=\"pz\\xA7Stk\" Prezzo1=3",
        "VoceEP 3 Tariffa=\"A.2\" DesRidotta=\"Solo\" DesEstesa=\"Solo\\xA7Allein\" UnMisura=\"pz\\xA7Stk\""},
       {}},
      {"padre con prezzo e figli",
       "('A.1', 4, 1, -1, 'Padre', 'Vater', '', '', 1, '10'),"
       "('A.1.a', 5, 0, -1, 'figlio', 'Kind', '', '', 1, '3')",
       {"VoceEP 2 Tariffa=\"A.1\" DesRidotta=\"Padre\" DesEstesa=\"Padre\\xA7Vater\" UnMisura=\"pz\\xA7Stk\" "
        "Prezzo1=10",
        "VoceEP 3 Tariffa=\"A.1.a\" DesRidotta=\"Padre figlio\" DesEstesa=\"Padre figlio\\xA7Vater Kind\" "
        "UnMisura=\"pz\\xA7Stk\" Prezzo1=3"},
       {}},
      {"prezzi scritti come testo",
       "('P.1', 5, 0, -1, 'a', 'a', '', '', 1, '12.50'),('P.2', 5, 0, -1, 'b', 'b', '', '', 1, '1.250'),"
       "('P.3', 5, 0, -1, 'c', 'c', '', '', 1, '-2,50'),('P.4', 5, 0, -1, 'd', 'd', '', '', 1, 'n.d.')",
       {"VoceEP 2 Tariffa=\"P.1\" DesRidotta=\"a\" DesEstesa=\"a\\xA7" "a\" UnMisura=\"pz\\xA7Stk\" Prezzo1=12.5",
        "VoceEP 3 Tariffa=\"P.2\" DesRidotta=\"b\" DesEstesa=\"b\\xA7" "b\" UnMisura=\"pz\\xA7Stk\" Prezzo1=1250",
        "VoceEP 4 Tariffa=\"P.3\" DesRidotta=\"c\" DesEstesa=\"c\\xA7" "c\" UnMisura=\"pz\\xA7Stk\" Prezzo1=-2.5",
        "VoceEP 5 Tariffa=\"P.4\" DesRidotta=\"d\" DesEstesa=\"d\\xA7" "d\" UnMisura=\"pz\\xA7Stk\""},
       {{"\"n.d.\"", "\"P.4\"", "PRIC_VALUE"}}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Esito e = LeggiPrezzi(c.righe);
    EXPECT_EQ(e.voci, c.voci);
    // ASSERT stops the case when the count differs, so the loop below never indexes past the end
    // of e.avvisi.
    ASSERT_EQ(e.avvisi.size(), c.avvisi.size()) << ::testing::PrintToString(e.avvisi);
    // Warnings are matched by substring and in order: the wording may vary as long as it names the
    // value, the code and the column.
    for (size_t i = 0; i < c.avvisi.size(); ++i)
      for (const std::string& parola : c.avvisi[i]) EXPECT_NE(e.avvisi[i].find(parola), std::string::npos) << e.avvisi[i];
  }
}

TEST(Bolzano2002, AccorciamentiDeiTesti) {
  // 59 characters stay whole. 60 characters become 25, " ... " and the last 29, which is again 59.
  EXPECT_EQ(AccorciaTesto(std::string(59, 'a')), std::string(59, 'a'));
  EXPECT_EQ(AccorciaTesto(std::string(30, 'a') + std::string(30, 'b')),
            std::string(25, 'a') + " ... " + std::string(29, 'b'));
  // Even a text that is not shortened has its byte 0xED replaced by 0xD8.
  EXPECT_EQ(AccorciaTesto("di\xED"), "di\xD8");
  // N = 20: 8 characters, " ... ", 7 characters a side.
  EXPECT_EQ(AccorciaDescrizioni(" abcdefghijklmnopqrstuvwxyz \xA7 corto ", 20), "abcdefgh ... tuvwxyz\xA7" "corto");
  // With N = 3 the long part "abcdefgh" is cut to its first 3 characters with no " ... ". The
  // short part "xyz" is kept as it is.
  EXPECT_EQ(AccorciaDescrizioni("abcdefgh\xA7xyz", 3), "abc\xA7xyz");
}

}  // namespace
}  // namespace tarivox
