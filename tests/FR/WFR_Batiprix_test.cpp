// Batiprix: the ".seq" table layer, the manifests (editions, work packages,
// comment), the imports and the XQXE template writer, on the hand-made
// edition of data/batiprix (made by data/genera_batiprix.py).
#include "FR/WFR_Batiprix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "Platform/codepage.h"
#include "Platform/fileutil.h"
#include "Platform/realtext.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/exportxqxe.h"
#include "Shared/core/xmltext.h"
#include "support/testsupport.h"

namespace tarivox {
namespace {

namespace fs = std::filesystem;
using test::CartellaDiTest;

std::string Edizione() { return std::string(TARIVOX_TEST_DATA) + "/data/batiprix/"; }
std::string Manifesto(const std::string& nome) { return LeggiFile(Edizione() + nome); }

std::vector<std::string> Record(const TabellaBatiprix& t) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < t.Conta(); ++i) {
    std::string r = std::to_string(t.Riga(i)) + ":";
    for (std::size_t k = 0; !t.Campo(i, k).empty() || k < 3; ++k) r += (k ? "|" : "") + t.Campo(i, k);
    out.push_back(r);
  }
  return out;
}

// --- Tables --------------------------------------------------------------------

TEST(TabellaBatiprix, RigheConFiniMisteVuoteSaltateInOrdineDiChiave) {
  // CR LF, lone LF, lone CR and an empty line; the last line has no end.
  const TabellaBatiprix t = TabellaBatiprix::DaTesto("b|2|x\r\nA|1|y\n\r\na|0|z\rB|1|w", "PROVA");
  // Sorted ignoring case, field by field: "a" and "A" meet, then the second
  // field decides.
  EXPECT_EQ(Record(t), (std::vector<std::string>{"4:a|0|z", "2:A|1|y", "5:B|1|w", "1:b|2|x"}));
  // Lookups are exact: "a" and "A" are two keys.
  EXPECT_EQ(t.Trova("A"), 1);
  EXPECT_EQ(t.Trova("a"), 0);
  EXPECT_EQ(t.Trova("c"), -1);
  EXPECT_EQ(t.Tutti("b"), (std::vector<std::size_t>{3}));
  EXPECT_TRUE(t.Tutti("z").empty());
  // A field past the end of a record reads empty.
  EXPECT_EQ(t.Campo(0, 7), "");
}

// A table or a manifest saved with a UTF-8 byte-order mark: the mark is no
// part of the first key nor of the edition (its first trade stays found, so
// its lot is offered).
TEST(TabellaBatiprix, SegnoDiOrdineDeiByteSaltato) {
  const TabellaBatiprix t = TabellaBatiprix::DaTesto("\xEF\xBB\xBF" "01|Gros oeuvre\r\n02|Charpente\r\n", "CE");
  EXPECT_EQ(t.Trova("01"), 0);
  EXPECT_EQ(t.Campo(0, 0), "01");
  const std::string c = CartellaDiTest("bom");
  std::ofstream(c + "manifest-bom.xml", std::ios::binary) << "\xEF\xBB\xBF" << Manifesto("manifest-batiprix2012.xml");
  const std::string m = LeggiManifestoBatiprix(c + "manifest-bom.xml");
  EXPECT_EQ(m.rfind("<?xml", 0), 0u);
  const std::vector<VoceLottoBatiprix> voci = CaricaLotti(LeggiLotti(m), t);
  ASSERT_FALSE(voci.empty());
  EXPECT_EQ(voci[0].testo, "LOT 1");
}

// After the mark the table is UTF-8: read as the same texts as its copy in
// the code page, never as the mark's bytes' code page characters.
TEST(TabellaBatiprix, UTF8ConSegnoComeLaCodePage) {
  const std::string cp1252 = "01|C\xE2" "ble \xE9lectrique|Gros \x9Cuvre \x80\r\n02|Charpente\r\n";
  const TabellaBatiprix a = TabellaBatiprix::DaTesto(cp1252, "CE");
  const TabellaBatiprix b = TabellaBatiprix::DaTesto("\xEF\xBB\xBF" + Cp1252ToUtf8(cp1252), "CE");
  ASSERT_EQ(b.Conta(), 2u);
  for (std::size_t i = 0; i < 2; ++i)
    for (std::size_t c = 0; c < 3; ++c) EXPECT_EQ(b.Campo(i, c), a.Campo(i, c)) << i << "," << c;
  EXPECT_EQ(b.Campo(0, 1), "C\xE2" "ble \xE9lectrique");
  EXPECT_EQ(b.Campo(0, 2), "Gros \x9Cuvre \x80");
}

// A UTF-8 table without the mark is UTF-8 all the same, and a mark before
// bytes of the code page does not turn them into UTF-8: every copy reads as
// the code page's.
TEST(TabellaBatiprix, CodificaDaiByteDellaTabella) {
  const std::string cp1252 = "01|C\xE2" "ble \xE9lectrique|Gros \x9Cuvre \x80 m\xB2\r\n02|Charpente\r\n";
  const TabellaBatiprix a = TabellaBatiprix::DaTesto(cp1252, "CE");
  for (const std::string& copia : {Cp1252ToUtf8(cp1252), "\xEF\xBB\xBF" + cp1252}) {
    const TabellaBatiprix b = TabellaBatiprix::DaTesto(copia, "CE");
    EXPECT_EQ(Record(b), Record(a));
  }
  EXPECT_EQ(TabellaBatiprix::DaTesto(Cp1252ToUtf8(cp1252), "CE").Campo(0, 2), "Gros \x9Cuvre \x80 m\xB2");
  // Characters the code page lacks become "?", and their line is named.
  ContestoConversione ctx;
  const TabellaBatiprix f = TabellaBatiprix::DaTesto(
      "\xEF\xBB\xBFMA1|C\xC3\xA2" "ble\r\nMA8|C\xC3\xA2" "ble \xE2\x89\xA5 3 \xCE\xA9\r\n", "MATE", &ctx, "/t/MATE.seq");
  EXPECT_EQ(f.Campo(1, 1), "C\xE2" "ble ? 3 ?");
  EXPECT_EQ(ctx.Avvisi(), (std::vector<std::string>{"La riga 2 di MATE contiene caratteri che il programma non sa "
                                                    "scrivere: sono scritti come \"?\". (File: /t/MATE.seq, Tabella: "
                                                    "MATE, Riga: 2)"}));
}

// Lines that hold no data are passed over like empty lines: blanks, a TAB,
// a record of empty fields, the DOS end-of-file mark.
TEST(TabellaBatiprix, RigheSenzaDatiSaltate) {
  const TabellaBatiprix t = TabellaBatiprix::DaTesto("A|1|x\r\n   \r\n\t\r\n|||||||\r\nB|2|y\r\n\x1A", "MATE");
  EXPECT_EQ(Record(t), (std::vector<std::string>{"1:A|1|x", "5:B|2|y"}));
}

// A manifest saved in the code page (declared ISO-8859-1) offers its
// accented lot as its UTF-8 copy does.
TEST(EdizioniBatiprix, ManifestoNellaCodePage) {
  const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><batiprix><lots><lot><libelle>LOT "
                           "\xC3\x89l\xC3\xA9vation 1</libelle><ce code=\"01\"/></lot></lots></batiprix>";
  std::string cp1252 = Utf8ToCp1252(utf8);
  cp1252.replace(cp1252.find("UTF-8"), 5, "ISO-8859-1");
  const std::string c = CartellaDiTest("manifesto-cp");
  std::ofstream(c + "manifest-a.xml", std::ios::binary) << utf8;
  std::ofstream(c + "manifest-b.xml", std::ios::binary) << cp1252;
  const std::vector<LottoBatiprix> a = LeggiLotti(LeggiManifestoBatiprix(c + "manifest-a.xml"));
  const std::vector<LottoBatiprix> b = LeggiLotti(LeggiManifestoBatiprix(c + "manifest-b.xml"));
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].nome, a[0].nome);
  EXPECT_EQ(b[0].codici, a[0].codici);
}

TEST(TabellaBatiprix, TuttiIRecordDiUnaChiaveInOrdine) {
  const TabellaBatiprix t = CaricaTabellaBatiprix(Edizione(), "OUVR_LIST_MAT");
  ASSERT_EQ(t.Conta(), 5u);  // the empty line is not a record
  std::vector<std::string> w1;
  for (std::size_t i : t.Tutti("W1")) w1.push_back(t.Campo(i, 1) + "x" + t.Campo(i, 2));
  EXPECT_EQ(w1, (std::vector<std::string>{"MA1x0.2", "MA2x0.125", "MAXx1"}));
  // The key of the first record: the first match wins.
  EXPECT_EQ(t.Campo(std::size_t(t.Trova("W1")), 1), "MA1");
}

TEST(TabellaBatiprix, NomeTrovatoIgnorandoMaiuscoleEFileMancante) {
  const std::string c = CartellaDiTest("tabelle");
  std::ofstream(c + "ce.SEQ", std::ios::binary) << "01|Gros oeuvre\r\n";
  EXPECT_EQ(CaricaTabellaBatiprix(c, "CE").Conta(), 1u);
  try {
    CaricaTabellaBatiprix(c, "MATE");
    FAIL() << "a missing table was read";
  } catch (const TarivoxError& e) {
    // The user's to mend: said in the program's words, naming what is missing.
    EXPECT_EQ(e.Messaggio(), "Nella cartella \"" + c + "\" manca la tabella \"MATE.seq\" dell'edizione Batiprix.");
    EXPECT_EQ(e.Resa(), Forma::Proprio);
  }
}

TEST(TabellaBatiprix, LeTabelleMacroSoloPerLaBaseCompleta) {
  // A folder without the two macro tables loads for a single work package.
  const std::string c = CartellaDiTest("senza-macro");
  for (const fs::directory_entry& f : fs::directory_iterator(Edizione()))
    if (f.path().filename().string().rfind("MACR_", 0) != 0) fs::copy(f.path(), c + f.path().filename().string());
  ContestoConversione ctx;
  TabelleBatiprix t;
  CaricaTabelleBatiprix(c, false, t, ctx);
  EXPECT_EQ(t.MATE.Conta(), 5u);
  EXPECT_EQ(t.MACR_MACR.Conta(), 0u);
  EXPECT_THROW(CaricaTabelleBatiprix(c, true, t, ctx), TarivoxError);
}


// --- Editions and work packages -------------------------------------------------

TEST(EdizioniBatiprix, RigaDellEdizioneELotti) {
  const std::string m = Manifesto("manifest-batiprix2012.xml");
  EXPECT_EQ(DescrizioneEdizione(m), "Batiprix 2012 ( 01/01/2012 - 31/12/2012 )");
  // A missing child contributes nothing; no edition element gives no row.
  EXPECT_EQ(DescrizioneEdizione("<edition><titre>T</titre><date_fin>F</date_fin></edition>"), "T (  - F )");
  EXPECT_EQ(DescrizioneEdizione("<batiprix/>"), "");

  const std::vector<LottoBatiprix> lotti = LeggiLotti(m);
  ASSERT_EQ(lotti.size(), 3u);
  EXPECT_EQ(lotti[0].nome, "LOT 1");
  EXPECT_EQ(lotti[0].codici, (std::vector<std::string>{"01", "02"}));
  EXPECT_EQ(lotti[1].codici, (std::vector<std::string>{"03"}));
  EXPECT_EQ(lotti[2].nome, "BASE COMPLETE");
  EXPECT_EQ(lotti[2].codici, (std::vector<std::string>{"01", "02", "03"}));

  const auto descrizioni = DescriviLotti(lotti, m);
  ASSERT_EQ(descrizioni.size(), 3u);
  // Labels are decoded from UTF-8 and unescaped ("\x9C" is the oe ligature).
  EXPECT_EQ(descrizioni[0], std::make_pair(std::string("LOT 1"), std::string("Gros \x9Cuvre, Charpente & bois")));
  EXPECT_EQ(descrizioni[1], std::make_pair(std::string("LOT 2"), std::string("Couverture")));
  EXPECT_EQ(descrizioni[2], std::make_pair(std::string(), std::string(", Base chiffrage rapide offerte")));

  const TabellaBatiprix ce = CaricaTabellaBatiprix(Edizione(), "CE");
  const std::vector<VoceLottoBatiprix> voci = CaricaLotti(lotti, ce);
  ASSERT_EQ(voci.size(), 3u);
  EXPECT_EQ(voci[0].testo, "LOT 1");
  EXPECT_EQ(voci[1].testo, "LOT 2");
  EXPECT_EQ(voci[1].lotto, 1u);
  EXPECT_EQ(voci[2].testo, "Base chiffrage rapide offerte");
  EXPECT_EQ(voci[2].lotto, 2u);
  EXPECT_TRUE(voci[2].baseCompleta);
  EXPECT_EQ(DescrizioneLotto(voci[0], descrizioni), "LOT 1: gros \x9Cuvre, charpente & bois");
  EXPECT_EQ(DescrizioneLotto(voci[2], descrizioni), "Base chiffrage rapide offerte");
}

TEST(EdizioniBatiprix, LottoConUnMestiereMancanteNonOffertoNeLaBase) {
  const std::string m = Manifesto("manifest-batiprix2013.xml");
  const std::vector<VoceLottoBatiprix> voci = CaricaLotti(LeggiLotti(m), CaricaTabellaBatiprix(Edizione(), "CE"));
  ASSERT_EQ(voci.size(), 1u);
  EXPECT_EQ(voci[0].testo, "GROS-OEUVRE");

  // A lot named "BASE COMPLETE" that is not the last is never offered by
  // that name; a lot without trades is skipped.
  const TabellaBatiprix ce = TabellaBatiprix::DaTesto("01|x\r\n");
  const std::vector<LottoBatiprix> lotti = {{"BASE COMPLETE", {"01"}}, {"VIDE", {}}, {"LOT 3", {"01"}}};
  const std::vector<VoceLottoBatiprix> v = CaricaLotti(lotti, ce);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].testo, "LOT 3");
  EXPECT_FALSE(v[0].baseCompleta);
}

// Two lots of one name: two entries the user tells apart, each with its own
// description, and the run converts the lot of the entry chosen.
TEST(EdizioniBatiprix, DueLottiConLoStessoNome) {
  const std::string c = CartellaDiTest("lotti-omonimi");
  for (const fs::directory_entry& f : fs::directory_iterator(Edizione()))
    if (f.path().extension() == ".seq") fs::copy(f.path(), c + f.path().filename().string());
  std::ofstream(c + "manifest-omonimi.xml", std::ios::binary)
      << "<batiprix><lots><lot><libelle>LOT A</libelle><ce code=\"01\"><libelle>Gros oeuvre</libelle></ce></lot>"
         "<lot><libelle>LOT A</libelle><ce code=\"03\"><libelle>Couverture</libelle></ce></lot>"
         "<lot><libelle>BASE COMPLETE</libelle><ce code=\"01\"/><ce code=\"03\"/></lot></lots></batiprix>";
  const std::string m = LeggiFile(c + "manifest-omonimi.xml");
  const std::vector<LottoBatiprix> lotti = LeggiLotti(m);
  const std::vector<VoceLottoBatiprix> voci = CaricaLotti(lotti, CaricaTabellaBatiprix(c, "CE"));
  ASSERT_EQ(voci.size(), 3u);
  EXPECT_EQ(voci[0].testo, "LOT A");
  EXPECT_EQ(voci[1].testo, "LOT A (2)");
  EXPECT_EQ(voci[1].lotto, 1u);
  const auto descrizioni = DescriviLotti(lotti, m);
  EXPECT_EQ(DescrizioneLotto(voci[0], descrizioni), "LOT A: gros oeuvre");
  EXPECT_EQ(DescrizioneLotto(voci[1], descrizioni), "LOT A (2): couverture");

  TabelleBatiprix t;
  const SceltaBatiprix s = ScegliBatiprix({"LOT A (2)", "", ""}, c, t.CE);
  EXPECT_EQ(s.voce.lotto, 1u);
  ContestoConversione ctx;
  CaricaTabelleBatiprix(c, false, t, ctx);
  ImportazioneBatiprix imp;
  ImportaBatiprix(t, {&s.lotti[s.voce.lotto]}, false, imp, ctx);
  // The second lot's trade (03) and its work, not the first lot's.
  ASSERT_FALSE(imp.Voci.empty());
  EXPECT_EQ(imp.Voci.back().Tariffa, "OUV005");
  for (const VoceBatiprix& v : imp.Voci) EXPECT_NE(v.Tariffa, "01000000000THA");
}

TEST(EdizioniBatiprix, CommentoEManifestiIgnorandoMaiuscole) {
  EXPECT_EQ(CommentoEdizione(Manifesto("manifest-batiprix2012.xml")),
            "{\\rtf1\\ansi Edition \\b 2012\\b0 .\\par}Deuxi\xE8me ligne");
  EXPECT_EQ(CommentoEdizione("<commentaire>senza sezione</commentaire>"), "");
  EXPECT_EQ(CommentoEdizione("<x/>"), "");

  const std::string c = CartellaDiTest("manifesti");
  for (const char* n : {"Manifest-B.XML", "manifest-a.xml", "manifesto-c.xml", "manifest-d.txt"})
    std::ofstream(c + n) << "<x/>";
  EXPECT_EQ(ElencaManifesti({c, ""}), (std::vector<std::string>{c + "Manifest-B.XML", c + "manifest-a.xml"}));
  // The same edition in a second folder is listed once; another text under
  // the same name is another edition.
  const std::string c2 = CartellaDiTest("manifesti-2");
  std::ofstream(c2 + "manifest-a.xml") << "<x/>";
  std::ofstream(c2 + "manifest-b.xml") << "<y/>";
  EXPECT_EQ(ElencaManifesti({c, c2}),
            (std::vector<std::string>{c + "Manifest-B.XML", c + "manifest-a.xml", c2 + "manifest-b.xml"}));
  // A broken element is the scanner's error.
  EXPECT_THROW(LeggiLotti("<lot><libelle>L</libelle>"), TarivoxError);
}

TEST(EdizioniBatiprix, SceltaDiEdizioneELotto) {
  TabellaBatiprix ce;
  const std::string vuota = CartellaDiTest("nessun-manifesto");
  struct Caso {
    OpzioniFR_Batiprix o;
    std::string errore;  // "" = chosen
  };
  const Caso casi[] = {
      {{"LOT 2", "MANIFEST-BATIPRIX2012.XML", ""}, ""},
      {{"GROS-OEUVRE", "manifest-batiprix2013.xml", ""}, ""},
      {{"LOT 1", "", ""}, "Sono installate pi\xF9 edizioni Batiprix (manifest-batiprix2012.xml, "
                          "manifest-batiprix2013.xml): indicare quale convertire."},
      {{"LOT 1", "manifest-1999.xml", ""}, "L'edizione Batiprix \"manifest-1999.xml\" non \xE8 installata."},
      {{"PLOMBERIE", "manifest-batiprix2013.xml", ""},
       "Il LOT \"PLOMBERIE\" non \xE8 tra quelli offerti dall'edizione (GROS-OEUVRE)."},
      {{"", "manifest-batiprix2013.xml", ""}, "Selezionare il LOT da importare."},
      {{"LOT 1", "", vuota},
       "Nessuna edizione Batiprix trovata: nella cartella \"" + vuota +
           "\" non c'\xE8 nessun file \"manifest-*.xml\"."},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.o.lotto + " " + c.o.edizione);
    try {
      const SceltaBatiprix s = ScegliBatiprix(c.o, Edizione(), ce);
      EXPECT_EQ(c.errore, "");
      EXPECT_EQ(s.voce.testo, c.o.lotto);
      EXPECT_EQ(ce.Conta(), 3u);
    } catch (const TarivoxError& e) {
      EXPECT_EQ(e.Messaggio(), c.errore);
      EXPECT_EQ(e.Resa(), Forma::Proprio);
    }
  }
}

// --- Imports -------------------------------------------------------------------

ImportazioneBatiprix Importa(const std::string& lotto) {
  TabelleBatiprix t;
  const SceltaBatiprix s = ScegliBatiprix({lotto, "manifest-batiprix2012.xml", ""}, Edizione(), t.CE);
  ContestoConversione ctx;
  CaricaTabelleBatiprix(Edizione(), s.voce.baseCompleta, t, ctx);
  ImportazioneBatiprix imp;
  ImportaBatiprix(t, {s.voce.baseCompleta ? nullptr : &s.lotti[s.voce.lotto]}, s.voce.baseCompleta, imp, ctx);
  return imp;
}

// One line per item: ID, code, short | long text, unit, price, level IDs,
// date, resource kind, and the analysis: header, then rows (ID x quantity @ price).
std::vector<std::string> Voci(const ImportazioneBatiprix& imp) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < imp.Voci.size(); ++i) {
    const VoceBatiprix& v = imp.Voci[i];
    std::string r = std::to_string(i + 2) + " " + v.Tariffa + " [" + v.DesRidotta + "|" + v.DesEstesa + "] " +
                    v.UnMisura + " " + RealToText(v.Prezzo1) + " " + std::to_string(v.IDSpCap) + "/" +
                    std::to_string(v.IDCap) + "/" + std::to_string(v.IDSbCap) + " " + DataXML(v.Data) + " T" +
                    std::to_string(v.TipoRisorsa);
    if (v.Analisi) {
      r += " A(" + v.Spese + "," + v.Utili + ")";
      for (const RigoBatiprix& g : v.Righi) r += " " + std::to_string(g.IDEP) + "x" + g.Qt + "@" + g.Prezzo;
    }
    out.push_back(r);
  }
  return out;
}

std::vector<std::string> Livelli(const LivelloBatiprix& l) {
  std::vector<std::string> out;
  for (const auto& v : l.Voci()) out.push_back(v.Codice + "|" + v.DesSintetica + "|" + v.DesEstesa);
  return out;
}

TEST(ImportazioneBatiprix, Lotto1MaterialiTasseEOpereConAnalisi) {
  const ImportazioneBatiprix imp = Importa("LOT 1");
  EXPECT_EQ(Voci(imp), (std::vector<std::string>{
      // Materials: parent label (level-4 parent) + family label (flag 1) +
      // text; levels from the family's ancestors; kind 1 -> 2, 2 -> 3.
      "2 MAT001 [B\xE9ton C25 dos\xE9 350 B\xE9ton C25 & co|B\xE9ton C25 dos\xE9 350 B\xE9ton C25 & co] m3 95.5 1/1/1 01/01/2012 T2",
      // The key "ma1" sorts beside "MA1" but is another material.
      "3 MAT005 [B\xE9ton C25 dos\xE9 350 B\xE9ton minuscule|B\xE9ton C25 dos\xE9 350 B\xE9ton minuscule] m3 90 1/1/1 01/01/2012 T2",
      "4 MAT002 [B\xE9ton C25  Sable|B\xE9ton C25  Sable] t 12 1/1/1 15/03/2012 T3",
      // Flag 0 and a parent that is not level 4: two blanks, untrimmed; an
      // unknown kind gives 0, not the previous material's 3.
      "5 MAT003 [  Cheville|  Cheville] u 0.35 0/0/0 20/06/2012 T0",
      "6 OUV002 [B\xE9ton C25 dos\xE9 350 Acier HA|B\xE9ton C25 dos\xE9 350 Acier HA] kg 1.2 1/1/1 01/02/2012 T0",
      // Rate items of the lot's trades: no analysis and no date of their own.
      "7 01000000000THA [Taux horaire Atelier|Taux horaire Atelier] H 40.5 2/4/0 30/12/1899 T0",
      "8 01000000000THC [Taux horaire Chantier|Taux horaire Chantier] H 35 2/4/0 30/12/1899 T0",
      "9 01000000000MOA [Coeff g\xE9n\xE9raux Main d'ouvre Atelier: 1.35|Coeff g\xE9n\xE9raux Main d'ouvre Atelier: 1.35] - 0 2/4/0 30/12/1899 T0",
      "10 01000000000MOC [Coeff g\xE9n\xE9raux Main d'ouvre Chantier: 1.35|Coeff g\xE9n\xE9raux Main d'ouvre Chantier: 1.35] - 0 2/4/0 30/12/1899 T0",
      "11 02000000000THA [Taux horaire Atelier|Taux horaire Atelier] H 42 3/5/0 30/12/1899 T0",
      "12 02000000000THC [Taux horaire Chantier|Taux horaire Chantier] H 38 3/5/0 30/12/1899 T0",
      "13 02000000000MOA [Coeff g\xE9n\xE9raux Main d'ouvre Atelier: 1.4|Coeff g\xE9n\xE9raux Main d'ouvre Atelier: 1.4] - 0 3/5/0 30/12/1899 T0",
      "14 02000000000MOC [Coeff g\xE9n\xE9raux Main d'ouvre Chantier: 1.4|Coeff g\xE9n\xE9raux Main d'ouvre Chantier: 1.4] - 0 3/5/0 30/12/1899 T0",
      // Materials (the missing one skipped), the sub-work W3 (imported here,
      // before its turn; the missing W9 skipped), hours on site at the site
      // rate; overheads 1.15 -> 15, profit 1.05 -> 5.
      "15 OUV001 [Murs en blocs Mur bloc 20|Murs porteurs en blocs b\xE9ton Mur en blocs de 20 cm] m2 85.4 2/2/2 01/01/2012 T0 A(15,5) 2x0.2@0 4x0.125@0 16x2.5@0 8x0.8@35",
      // No hours: no labour rows; no sub-works though OUVR_COMPO lists one.
      "16 OUV003 [Murs en blocs Linteau|Murs porteurs en blocs b\xE9ton Linteau b\xE9ton] u 40 2/2/2 03/01/2012 T0 A(15,5)",
      // The code of material MA4, imported all the same as its own item.
      "17 OUV002 [Murs en blocs Enduit|Murs porteurs en blocs b\xE9ton Enduit ciment] m2 22 2/2/2 02/01/2012 T0 A(15,5) 4x10@0 8x0.5@35 7x0.25@40.5",
      // "SANS OBJET" label and text count as empty.
      "18 OUV004 [ Ferme| Ferme bois] m3 310 3/3/3 04/01/2012 T0 A(20,10) 11x1.5@42",
  }));
  EXPECT_EQ(Livelli(imp.SuperCapitoli),
            (std::vector<std::string>{"M1|Mat\xE9riaux gros oeuvre|", "01|Gros oeuvre|Travaux de gros oeuvre",
                                      "02|Charpente|Charpente et ossature"}));
  EXPECT_EQ(Livelli(imp.Capitoli),
            (std::vector<std::string>{"M10|B\xE9tons|", "F01|Ma\xE7onnerie|Texte de la ma\xE7onnerie",
                                      "F02|Charpente bois|", "01|Taux horaire et Coeff frais|",
                                      "02|Taux horaire et Coeff frais|"}));
  EXPECT_EQ(Livelli(imp.SubCapitoli), (std::vector<std::string>{"M100|B\xE9tons pr\xEAts|", "F011|Murs|", "F021|Fermes|"}));
  // Quantities 10 and 0.125 are the widest.
  EXPECT_EQ(imp.CifreIntere, 2);
  EXPECT_EQ(imp.CifreDecimali, 3);
}

TEST(ImportazioneBatiprix, Lotto2SoloIlSuoMestiereMaTuttiIMateriali) {
  const ImportazioneBatiprix imp = Importa("LOT 2");
  std::vector<std::string> codici;
  for (const VoceBatiprix& v : imp.Voci) codici.push_back(v.Tariffa);
  EXPECT_EQ(codici, (std::vector<std::string>{"MAT001", "MAT005", "MAT002", "MAT003", "OUV002", "03000000000THA",
                                              "03000000000THC", "03000000000MOA", "03000000000MOC", "OUV005"}));
  EXPECT_EQ(Livelli(imp.SuperCapitoli),
            (std::vector<std::string>{"M1|Mat\xE9riaux gros oeuvre|", "03|Couverture|"}));
  // Profit 1 -> 0.
  EXPECT_EQ(Voci(imp).back(),
            "11 OUV005 [Tuiles terre cuite Tuile| Tuile terre cuite] m2 45 2/2/2 05/01/2012 T0 A(10,0) 5x12@0 8x0.3@36");
}

TEST(ImportazioneBatiprix, BaseCompletaMacroLavoriConLeOpereCheLiCompongono) {
  const ImportazioneBatiprix imp = Importa("Base chiffrage rapide offerte");
  const std::vector<std::string> v = Voci(imp);
  ASSERT_EQ(v.size(), 22u);
  EXPECT_EQ(std::vector<std::string>(v.begin() + 17, v.end()), (std::vector<std::string>{
      // The macro work, then each finished work it names, imported once
      // (W1 brings W3 as its sub-work, W2 comes next).
      "19 MAC001 [Murs en blocs Mur complet|Murs porteurs en blocs b\xE9ton Mur complet enduit deux faces] m2 150 2/2/2 01/01/2012 T0 A(15,5) 20x1@0 22x2@0 23x1@0",
      "20 OUV001 [Murs en blocs Mur bloc 20|Murs porteurs en blocs b\xE9ton Mur en blocs de 20 cm] m2 85.4 2/2/2 01/01/2012 T0 A(15,5) 2x0.2@0 4x0.125@0 21x2.5@0 8x0.8@35",
      "21 OUV003 [Murs en blocs Linteau|Murs porteurs en blocs b\xE9ton Linteau b\xE9ton] u 40 2/2/2 03/01/2012 T0 A(15,5)",
      "22 OUV002 [Murs en blocs Enduit|Murs porteurs en blocs b\xE9ton Enduit ciment] m2 22 2/2/2 02/01/2012 T0 A(15,5) 4x10@0 8x0.5@35 7x0.25@40.5",
      "23 OUV005 [Tuiles terre cuite Tuile| Tuile terre cuite] m2 45 4/4/4 05/01/2012 T0 A(10,0) 5x12@0 16x0.3@36",
  }));
  // A finished work no macro names (W4) is not imported.
  for (const VoceBatiprix& x : imp.Voci) EXPECT_NE(x.Tariffa, "OUV004");
}

TEST(ImportazioneBatiprix, PercentualiEAmpiezzeDelleQuantita) {
  const std::pair<const char*, const char*> percentuali[] = {
      {"1.15", "15"}, {"1.2", "20"}, {"1.05", "5"}, {"1.150", "15"}, {"1", "0"}, {"0.9", "-10"}, {"1.125", "12.5"}};
  for (const auto& [c, p] : percentuali) EXPECT_EQ(PercentualeCoefficiente(c), p) << c;
  EXPECT_THROW(PercentualeCoefficiente(""), TarivoxError);

  int interi = 0, decimali = 0;
  for (const char* q : {"2.5", "10", "0.125"}) MisuraQuantita(q, interi, decimali);
  EXPECT_EQ(interi, 2);
  EXPECT_EQ(decimali, 3);
  // Halves to even: 99.5 is 100, three digits; -3.5 counts as 4.
  MisuraQuantita("99.5", interi, decimali);
  EXPECT_EQ(interi, 3);
  // A decimal comma: the document writes the quantity with its point.
  EXPECT_EQ(MisuraQuantita("1 000,2500", interi, decimali), "1000.2500");
  EXPECT_EQ(interi, 4);
  EXPECT_EQ(decimali, 4);
  EXPECT_THROW(MisuraQuantita("x", interi, decimali), TarivoxError);
}

TEST(ImportazioneBatiprix, NumeroBatiprix) {
  const struct {
    const char* testo;
    std::optional<double> valore;
    const char* scritto;
  } casi[] = {
      {"12.50", 12.5, "12.50"},
      {"1 234,50", 1234.5, "1234.50"},
      {"1\xA0" "234,50", 1234.5, "1234.50"},  // a no-break space
      {"12 345 678", 12345678.0, "12345678"},
      {"1 234.5", 1234.5, "1234.5"},
      {" 9,5 ", 9.5, "9.5"},
      {"-2,50", -2.5, "-2.50"},
      {"\x80 12,50", 12.5, "12.50"},
      {"0", 0.0, "0"},
      {"1e3", 1000.0, "1000"},
      {"1e-5", 0.00001, "0.00001"},  // a plain decimal, so that its decimals are counted
      {"+3", 3.0, "3"},
      {" 0.5 ", 0.5, "0.5"},
      {"1 23,5", std::nullopt, ""},   // a group of two digits
      {"1234 567", std::nullopt, ""},  // four digits before the first blank
      {"1,234.50", std::nullopt, ""},
      {"12,50 \x80", std::nullopt, ""},
      {"n.d.", std::nullopt, ""},
      {"", std::nullopt, ""},
      {"1e400", std::nullopt, ""},
      {"nan", std::nullopt, ""},
  };
  for (const auto& c : casi) {
    std::string scritto;
    EXPECT_EQ(NumeroBatiprix(c.testo, &scritto), c.valore) << c.testo;
    if (c.valore) {
      EXPECT_EQ(scritto, c.scritto) << c.testo;
    }
  }
}

// Numbers written the French way, in prices, rates, coefficients, hours and
// quantities: read as the numbers they are, and written with a point.
TEST(ImportazioneBatiprix, NumeriAllaFrancese) {
  TabelleBatiprix t;
  t.CE = TabellaBatiprix::DaTesto("A|Corps A|40,5|1 234,50|1.3|x|1,15|1.05\n");
  t.OUVR_FAMI = TabellaBatiprix::DaTesto("FA|A|-1|Chap A|2\nFA1|A|FA|Sous A|3\nFA11|A|FA1|Fam A|4\n");
  t.MATE = TabellaBatiprix::DaTesto("M1|MF|MAT1|m|Mat|1|1 234,50|01/01/2012\nM2|MF|MAT2|m|Deux|2|2\xA0" "500|01/01/2012\n");
  t.OUVR_OUVR = TabellaBatiprix::DaTesto("W1|FA11|OUV1|0|u|a|b|x|x|1,5||12 000,00|01/01/2012\n");
  t.OUVR_LIST_MAT = TabellaBatiprix::DaTesto("W1|M1|1 000,25\n");
  const LottoBatiprix lotto{"LOT A", {"A"}};
  ContestoConversione ctx;
  ImportazioneBatiprix imp;
  ImportaBatiprix(t, {&lotto}, false, imp, ctx);
  EXPECT_EQ(Voci(imp), (std::vector<std::string>{
      "2 MAT1 [  Mat|  Mat] m 1234.5 0/0/0 01/01/2012 T2",
      "3 MAT2 [  Deux|  Deux] m 2500 0/0/0 01/01/2012 T3",
      "4 A000000000THA [Taux horaire Atelier|Taux horaire Atelier] H 40.5 1/2/0 30/12/1899 T0",
      "5 A000000000THC [Taux horaire Chantier|Taux horaire Chantier] H 1234.5 1/2/0 30/12/1899 T0",
      "6 A000000000MOA [Coeff g\xE9n\xE9raux Main d'ouvre Atelier: 1.3|Coeff g\xE9n\xE9raux Main d'ouvre Atelier: 1.3] - 0 1/2/0 30/12/1899 T0",
      "7 A000000000MOC [Coeff g\xE9n\xE9raux Main d'ouvre Chantier: 1.3|Coeff g\xE9n\xE9raux Main d'ouvre Chantier: 1.3] - 0 1/2/0 30/12/1899 T0",
      "8 OUV1 [Fam A a| b] u 12000 1/1/1 01/01/2012 T0 A(15,5) 2x1000.25@0 5x1.5@1234.50",
  }));
  EXPECT_TRUE(ctx.Avvisi().empty());
  EXPECT_EQ(imp.CifreIntere, 4);
  EXPECT_EQ(imp.CifreDecimali, 2);
}

// A price that is no number never ends the run: the item is written at 0
// and a warning names its code, the text and its place; an empty price is 0
// without a word, and a record without its date is written without one.
TEST(ImportazioneBatiprix, PrezziSenzaNumeroSonoAvvisi) {
  TabelleBatiprix t;
  t.CE = TabellaBatiprix::DaTesto("A|Corps A|n.d.|35|1.3|x|1.15|1.05\n", "CE");
  t.OUVR_FAMI = TabellaBatiprix::DaTesto("FA|A|-1|Chap A|2\nFA1|A|FA|Sous A|3\nFA11|A|FA1|Fam A|4\n");
  t.MATE = TabellaBatiprix::DaTesto("M1|MF|MAT1|m|Mat|1|a corpo|01/01/2012\nM2|MF|MAT2|m|Deux|2||01/01/2012\n"
                                    "M3|MF|MAT3|m|Trois|2|7\n", "MATE");
  t.OUVR_OUVR = TabellaBatiprix::DaTesto("W1|FA11|OUV1|0|u|a|b|x|x||2|1e400|01/01/2012\n", "OUVR_OUVR");
  const LottoBatiprix lotto{"LOT A", {"A"}};
  ContestoConversione ctx;
  ImportazioneBatiprix imp;
  ImportaBatiprix(t, {&lotto}, false, imp, ctx);
  const std::vector<std::string> v = Voci(imp);
  ASSERT_EQ(v.size(), 8u);
  EXPECT_EQ(v[0], "2 MAT1 [  Mat|  Mat] m 0 0/0/0 01/01/2012 T2");
  EXPECT_EQ(v[1], "3 MAT2 [  Deux|  Deux] m 0 0/0/0 01/01/2012 T3");
  EXPECT_EQ(v[2], "4 MAT3 [  Trois|  Trois] m 7 0/0/0 30/12/1899 T3");
  EXPECT_EQ(v[3], "5 A000000000THA [Taux horaire Atelier|Taux horaire Atelier] H 0 1/2/0 30/12/1899 T0");
  // The workshop hours' row takes the rate as its item has it: 0.
  EXPECT_EQ(v[7], "9 OUV1 [Fam A a| b] u 0 1/1/1 01/01/2012 T0 A(15,5) 5x2@0");
  auto avviso = [](const std::string& testo, const std::string& voce, const std::string& dove) {
    return "Il prezzo \"" + testo + "\" della voce \"" + voce +
           "\" non \xE8 un numero: la voce \xE8 scritta con prezzo 0. (" + dove + ")";
  };
  EXPECT_EQ(ctx.Avvisi(), (std::vector<std::string>{
      avviso("a corpo", "MAT1", "Tabella: MATE, Riga: 1, Campo: 6"),
      avviso("n.d.", "A000000000THA", "Tabella: CE, Riga: 1, Campo: 2"),
      avviso("1e400", "OUV1", "Tabella: OUVR_OUVR, Riga: 1, Campo: 11"),
  }));
}

// A copy of the edition with one table replaced.
std::string EdizioneCon(const std::string& nome, const std::string& tabella, const std::string& testo) {
  const std::string c = CartellaDiTest(nome);
  for (const fs::directory_entry& f : fs::directory_iterator(Edizione()))
    fs::copy(f.path(), c + f.path().filename().string());
  std::ofstream(c + tabella, std::ios::binary | std::ios::trunc) << testo;
  return c;
}

// A field that does not convert never ends the run: the record is written
// with what it has (no date, kind 0, no sub-works, hours 0, a row of
// quantity 0) and a run warning names the item, the text and its place.
TEST(ImportazioneBatiprix, CampiNonConvertibiliSonoAvvisi) {
  struct Caso {
    const char* tabella;
    const char* testo;
    std::string avviso;
    long riga;
    const char* campo;
    std::string voce;  // the item line of the record, or the part of it that shows the default
  };
  const Caso casi[] = {
      {"MATE.seq", "MA1|M10000|MAT001|m3|B|1|9.5|2012-01-01\n",
       "La data \"2012-01-01\" della voce \"MAT001\" non \xE8 una data valida: la voce \xE8 scritta senza data.", 1, "7",
       " m3 9.5 1/1/1 30/12/1899 T2"},
      {"MATE.seq", "\nMA1|M10000|MAT001|m3|B|x|9.5|01/01/2012\n",
       "Il valore \"x\" della voce \"MAT001\" non \xE8 un numero: \xE8 letto come 0.", 2, "5", " m3 9.5 1/1/1 01/01/2012 T0"},
      {"OUVR_OUVR.seq", "W1|F0111|OUV001|forse|m2|a|b|x|x|||1|01/01/2012\n",
       "Il valore \"forse\" dell'opera \"OUV001\" non \xE8 un valore vero/falso: l'opera \xE8 letta senza sotto-opere.", 1,
       "3", "OUV001 [Murs en blocs a|Murs porteurs en blocs b\xE9ton b] m2 1 2/2/2 01/01/2012 T0 A(15,5) 2x0.2@0 4x0.125@0"},
      {"OUVR_OUVR.seq", "W1|F0111|OUV001|0|m2|a|b|x|x|un'ora||1|01/01/2012\n",
       "Il valore \"un'ora\" della voce \"OUV001\" non \xE8 un numero: \xE8 letto come 0.", 1, "9",
       "OUV001 [Murs en blocs a|Murs porteurs en blocs b\xE9ton b] m2 1 2/2/2 01/01/2012 T0 A(15,5) 2x0.2@0 4x0.125@0"},
      // A quantity beyond a 64-bit whole number, and a quantity that is no
      // number: the row is written with quantity 0.
      {"OUVR_LIST_MAT.seq", "W1|MA1|1e300\n",
       "La quantit\xE0 \"1e300\" di una riga della voce \"OUV001\" non \xE8 valida: la riga \xE8 scritta con quantit\xE0 0.", 1,
       "2", " A(15,5) 2x0@0"},
      {"OUVR_LIST_MAT.seq", "W1|MA1|0.2\nW2|MA2|x\n",
       "La quantit\xE0 \"x\" di una riga della voce \"OUV002\" non \xE8 valida: la riga \xE8 scritta con quantit\xE0 0.", 2,
       "2", " A(15,5) 4x0@0"},
      {"OUVR_OUVR.seq", "W1|F0111|OUV001|0|m2|a|b|x|x|2e19||1|01/01/2012\n",
       "La quantit\xE0 \"2e19\" di una riga della voce \"OUV001\" non \xE8 valida: la riga \xE8 scritta con quantit\xE0 0.", 1,
       "9", "@0 8x0@35"},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.testo);
    const std::string c = EdizioneCon("campi", k.tabella, k.testo);
    TabelleBatiprix t;
    t.CE = CaricaTabellaBatiprix(c, "CE");
    ContestoConversione ctx;
    CaricaTabelleBatiprix(c, false, t, ctx);
    const LottoBatiprix lotto{"LOT 1", {"01", "02"}};
    ImportazioneBatiprix imp;
    ImportaBatiprix(t, {&lotto}, false, imp, ctx);
    const std::string nome = std::string(k.tabella).substr(0, std::string(k.tabella).find('.'));
    const std::string atteso = k.avviso + " (File: " + c + k.tabella + ", Tabella: " + nome +
                               ", Riga: " + std::to_string(k.riga) + ", Campo: " + k.campo + ")";
    EXPECT_NE(std::find(ctx.Avvisi().begin(), ctx.Avvisi().end(), atteso), ctx.Avvisi().end())
        << atteso << "\n" << ::testing::PrintToString(ctx.Avvisi());
    const std::vector<std::string> voci = Voci(imp);
    EXPECT_TRUE(std::any_of(voci.begin(), voci.end(),
                            [&](const std::string& v) { return v.find(k.voce) != std::string::npos; }))
        << k.voce << "\n" << ::testing::PrintToString(voci);
  }
}

// Rows of the composition tables whose owner is not there, or says it has
// no sub-works, are named (in the order of the keys); the rows of a work
// outside the lot are not.
TEST(ImportazioneBatiprix, RigheSenzaProprietarioSonoAvvisi) {
  TabelleBatiprix t;
  t.CE = TabellaBatiprix::DaTesto("A|Corps A|40|35|1.3|x|1.15|1.05\nB|Corps B|40|35|1.3|x|1.15|1.05\n");
  t.OUVR_FAMI = TabellaBatiprix::DaTesto("FA|A|-1|Chap A|2\nFA1|A|FA|Sous A|3\nFA11|A|FA1|Fam A|4\n"
                                         "FB|B|-1|Chap B|2\nFB1|B|FB|Sous B|3\nFB11|B|FB1|Fam B|4\n");
  t.MATE = TabellaBatiprix::DaTesto("MA1|M1|MAT1|kg|x|1|2.5|01/01/2012\n");
  t.OUVR_OUVR = TabellaBatiprix::DaTesto(
      "W1|FA11|OUV1|1|u|a|b|x|x|||10|01/01/2012\n"
      "W2|FA11|OUV2|0|u|a|b|x|x|||20|01/01/2012\n"
      "W3|FA11|OUV3|0|u|a|b|x|x|||30|01/01/2012\n"
      "W4|FB11|OUV4|0|u|a|b|x|x|||40|01/01/2012\n");
  t.OUVR_LIST_MAT = TabellaBatiprix::DaTesto("W1|MA1|1\nW7|MA1|3\nw1|MA1|4\nW4|MA1|5\n", "OUVR_LIST_MAT");
  t.OUVR_COMPO = TabellaBatiprix::DaTesto("W1|W2|1\nW3|W2|1\nW8|W2|2\nW4|W2|3\n", "OUVR_COMPO");
  const LottoBatiprix lotto{"LOT A", {"A"}};
  {
    ContestoConversione ctx;
    ImportazioneBatiprix imp;
    ImportaBatiprix(t, {&lotto}, false, imp, ctx);
    EXPECT_EQ(ctx.Avvisi(), (std::vector<std::string>{
        "La riga 3 di OUVR_LIST_MAT non \xE8 scritta: l'opera \"w1\" di cui fa parte non \xE8 in OUVR_OUVR.seq.",
        "La riga 2 di OUVR_LIST_MAT non \xE8 scritta: l'opera \"W7\" di cui fa parte non \xE8 in OUVR_OUVR.seq.",
        "La riga 3 di OUVR_COMPO non \xE8 scritta: l'opera \"W8\" di cui fa parte non \xE8 in OUVR_OUVR.seq.",
        "La riga 2 di OUVR_COMPO non \xE8 scritta: l'opera \"OUV3\" non ha sotto-opere (campo 3 di OUVR_OUVR).",
    }));
  }
  // The complete base: a macro work's row whose macro work is not there.
  t.MACR_MACR = TabellaBatiprix::DaTesto("K1|FA11|MAC1|u|01/01/2012|x|a|b|c|100\n");
  t.MACR_OUVR = TabellaBatiprix::DaTesto("K1|W1|1\nMC9|W2|7\n", "MACR_OUVR");
  ContestoConversione ctx;
  ImportazioneBatiprix imp;
  ImportaBatiprix(t, {}, true, imp, ctx);
  EXPECT_NE(std::find(ctx.Avvisi().begin(), ctx.Avvisi().end(),
                      "La riga 2 di MACR_OUVR non \xE8 scritta: il macro-lavoro \"MC9\" di cui fa parte non \xE8 in "
                      "MACR_MACR.seq."),
            ctx.Avvisi().end())
      << ::testing::PrintToString(ctx.Avvisi());
}

// A sub-work whose family belongs to a trade of another lot keeps its
// chapters and its labour rows: that trade's rate items come with it. A
// work whose trade is not in CE loses its labour rows with a warning.
TEST(ImportazioneBatiprix, SottoOperaDiUnAltroLotto) {
  TabelleBatiprix t;
  t.CE = TabellaBatiprix::DaTesto("A|Corps A|40|35|1.3|x|1.15|1.05\nB|Corps B|50|45|1.3|x|1.2|1.1\n");
  t.OUVR_FAMI = TabellaBatiprix::DaTesto(
      "FA|A|-1|Chap A|2\nFA1|A|FA|Sous A|3\nFA11|A|FA1|Fam A|4\n"
      "FB|B|-1|Chap B|2\nFB1|B|FB|Sous B|3\nFB11|B|FB1|Fam B|4\nFX11|Z|FB1|Fam Z|4\n");
  t.OUVR_OUVR = TabellaBatiprix::DaTesto(
      "W1|FA11|OUV1|1|u|a|b|x|x|1||10|01/01/2012\n"
      "W2|FB11|OUV2|0|u|a|b|x|x|2||20|01/01/2012\n"
      "W3|FX11|OUV3|0|u|a|b|x|x|3||30|01/01/2012\n");
  t.OUVR_COMPO = TabellaBatiprix::DaTesto("W1|W2|3\nW1|W3|4\n");
  const LottoBatiprix lotto{"LOT A", {"A"}};
  ContestoConversione ctx;
  ImportazioneBatiprix imp;
  ImportaBatiprix(t, {&lotto}, false, imp, ctx);
  EXPECT_EQ(Voci(imp), (std::vector<std::string>{
      "2 A000000000THA [Taux horaire Atelier|Taux horaire Atelier] H 40 1/2/0 30/12/1899 T0",
      "3 A000000000THC [Taux horaire Chantier|Taux horaire Chantier] H 35 1/2/0 30/12/1899 T0",
      "4 A000000000MOA [Coeff g\xE9n\xE9raux Main d'ouvre Atelier: 1.3|Coeff g\xE9n\xE9raux Main d'ouvre Atelier: 1.3] - 0 1/2/0 30/12/1899 T0",
      "5 A000000000MOC [Coeff g\xE9n\xE9raux Main d'ouvre Chantier: 1.3|Coeff g\xE9n\xE9raux Main d'ouvre Chantier: 1.3] - 0 1/2/0 30/12/1899 T0",
      "6 OUV1 [Fam A a| b] u 10 1/1/1 01/01/2012 T0 A(15,5) 7x3@0 12x4@0 3x1@35",
      // Trade B's chapters and rate items come with its work.
      "7 OUV2 [Fam B a| b] u 20 2/3/2 01/01/2012 T0 A(20,10) 9x2@45",
      "8 B000000000THA [Taux horaire Atelier|Taux horaire Atelier] H 50 2/4/0 30/12/1899 T0",
      "9 B000000000THC [Taux horaire Chantier|Taux horaire Chantier] H 45 2/4/0 30/12/1899 T0",
      "10 B000000000MOA [Coeff g\xE9n\xE9raux Main d'ouvre Atelier: 1.3|Coeff g\xE9n\xE9raux Main d'ouvre Atelier: 1.3] - 0 2/4/0 30/12/1899 T0",
      "11 B000000000MOC [Coeff g\xE9n\xE9raux Main d'ouvre Chantier: 1.3|Coeff g\xE9n\xE9raux Main d'ouvre Chantier: 1.3] - 0 2/4/0 30/12/1899 T0",
      // Trade Z is not in CE: no labour row, and the run says so.
      "12 OUV3 [Fam Z a| b] u 30 2/3/2 01/01/2012 T0 A(0,0)",
  }));
  EXPECT_EQ(Livelli(imp.SuperCapitoli), (std::vector<std::string>{"A|Corps A|", "B|Corps B|"}));
  EXPECT_EQ(Livelli(imp.Capitoli), (std::vector<std::string>{"FA|Chap A|", "A|Taux horaire et Coeff frais|",
                                                             "FB|Chap B|", "B|Taux horaire et Coeff frais|"}));
  EXPECT_EQ(Livelli(imp.SubCapitoli), (std::vector<std::string>{"FA1|Sous A|", "FB1|Sous B|"}));
  ASSERT_EQ(ctx.Avvisi().size(), 1u);
  EXPECT_NE(ctx.Avvisi()[0].find("\"OUV3\""), std::string::npos) << ctx.Avvisi()[0];
}

// A row naming a record that is not in its table, and a work whose family
// is not in OUVR_FAMI, are named by a warning: the rest is written.
TEST(ImportazioneBatiprix, RecordMancantiSonoAvvisi) {
  TabelleBatiprix t;
  t.CE = TabellaBatiprix::DaTesto("A|Corps A|40|35|1.3|x|1.15|1.05\n");
  t.OUVR_FAMI = TabellaBatiprix::DaTesto("FA|A|-1|Chap A|2\nFA1|A|FA|Sous A|3\nFA11|A|FA1|Fam A|4\n");
  t.MATE_FAMI = TabellaBatiprix::DaTesto("M1|-1|Mat|1|1\n");
  t.MATE = TabellaBatiprix::DaTesto("MA1|M1|MAT1|kg|x|1|2.5|01/01/2012\n");
  t.OUVR_OUVR = TabellaBatiprix::DaTesto(
      "W1|FA11|OUV1|1|u|a|b|x|x|||10|01/01/2012\n"
      "W2|FZZ|OUV2|0|u|a|b|x|x|2||20|01/01/2012\n"
      "W3|FZZ|OUV3|0|u|a|b|x|x|||30|01/01/2012\n");
  t.OUVR_COMPO = TabellaBatiprix::DaTesto("W1|W9|3\nW1|W2|4\n");
  t.OUVR_LIST_MAT = TabellaBatiprix::DaTesto("W1|MA1|2\nW1|MZZ|5\n");
  const LottoBatiprix lotto{"LOT A", {"A"}};
  {
    ContestoConversione ctx;
    ImportazioneBatiprix imp;
    ImportaBatiprix(t, {&lotto}, false, imp, ctx);
    std::vector<std::string> codici;
    for (const VoceBatiprix& v : imp.Voci) codici.push_back(v.Tariffa);
    // OUV2 comes in as a part of OUV1; OUV3, of no known family, does not.
    EXPECT_EQ(codici, (std::vector<std::string>{"MAT1", "A000000000THA", "A000000000THC", "A000000000MOA",
                                                "A000000000MOC", "OUV1", "OUV2"}));
    EXPECT_EQ(ctx.Avvisi(),
              (std::vector<std::string>{
                  "La riga 2 di OUVR_LIST_MAT non \xE8 scritta: il materiale \"MZZ\" dell'opera \"OUV1\" non \xE8 in "
                  "MATE.seq.",
                  "Le ore di manodopera dell'opera \"OUV2\" (riga 2 di OUVR_OUVR) non sono scritte: la sua famiglia "
                  "\"FZZ\" non \xE8 in OUVR_FAMI.seq.",
                  "La riga 1 di OUVR_COMPO non \xE8 scritta: l'opera \"W9\", parte dell'opera \"OUV1\", non \xE8 in "
                  "OUVR_OUVR.seq.",
                  "L'opera \"OUV3\" (riga 3 di OUVR_OUVR) non \xE8 scritta: la sua famiglia \"FZZ\" non \xE8 in "
                  "OUVR_FAMI.seq.",
              }));
  }
  // The complete base: a macro work's row naming a work that does not exist.
  t.MACR_MACR = TabellaBatiprix::DaTesto("K1|FA11|MAC1|u|01/01/2012|x|a|b|c|100\n");
  t.MACR_OUVR = TabellaBatiprix::DaTesto("K1|W3|1\nK1|WX|2\n");
  ContestoConversione ctx;
  ImportazioneBatiprix imp;
  ImportaBatiprix(t, {}, true, imp, ctx);
  ASSERT_EQ(ctx.Avvisi().size(), 1u);
  EXPECT_EQ(ctx.Avvisi()[0], "La riga 2 di MACR_OUVR non \xE8 scritta: l'opera \"WX\" del macro-lavoro \"MAC1\" non "
                             "\xE8 in OUVR_OUVR.seq.");
}

TEST(ImportazioneBatiprix, UnAnnullamentoFermaLImportazione) {
  TabelleBatiprix t;
  t.CE = CaricaTabellaBatiprix(Edizione(), "CE");
  ContestoConversione ctx;
  CaricaTabelleBatiprix(Edizione(), false, t, ctx);
  ctx.RichiediAnnullamento();
  ImportazioneBatiprix imp;
  EXPECT_THROW(ImportaBatiprix(t, {}, false, imp, ctx), OperazioneAnnullata);
}

TEST(ImportazioneBatiprix, SottoOpereInUnaCatenaLungaEInUnCiclo) {
  // Each work has the next as its sub-work, and the last the first: every
  // work is imported once, each before the row that names it, however long
  // the chain.
  constexpr int kOpere = 20000;
  auto chiave = [](int i) {
    char b[16];
    std::snprintf(b, sizeof b, "W%05d", i);
    return std::string(b);
  };
  std::string opere, compo;
  for (int i = 0; i < kOpere; ++i) {
    opere += chiave(i) + "|F|C" + chiave(i) + "|1|u|a|b|x|x|||1|01/01/2012\n";
    compo += chiave(i) + "|" + chiave((i + 1) % kOpere) + "|1\n";
  }
  TabelleBatiprix t;
  t.CE = TabellaBatiprix::DaTesto("T|Corps|40|35|1.3|x|1.15|1.05\n");
  t.OUVR_FAMI = TabellaBatiprix::DaTesto("F|T|-1|Famille|4\n");
  t.OUVR_OUVR = TabellaBatiprix::DaTesto(opere);
  t.OUVR_COMPO = TabellaBatiprix::DaTesto(compo);
  ContestoConversione ctx;
  ImportazioneBatiprix imp;
  ImportaBatiprix(t, {}, false, imp, ctx);
  ASSERT_EQ(imp.Voci.size(), 4u + kOpere);  // the four rate items, then the works
  for (int i : {0, 1, kOpere - 1}) {
    const VoceBatiprix& v = imp.Voci[4 + i];
    EXPECT_EQ(v.Tariffa, "C" + chiave(i));
    ASSERT_EQ(v.Righi.size(), 1u);
    EXPECT_EQ(v.Righi[0].IDEP, 6 + (i + 1) % kOpere);
  }
}

// --- The document ----------------------------------------------------------------

TEST(DocumentoBatiprix, DocumentoSenzaVociByteDelModello) {
  ContestoConversione ctx;
  const std::string t = TestoXQXEBatiprix(ImportazioneBatiprix{}, "LOT 1", ctx);
  EXPECT_EQ(t, std::string("<?mso-application progid=\"Calcora.Document.XQXE\"?><QxeDocumento><CopyRight>") +
                   kCopyRightXQXE +
                   "</CopyRight><TipoDocumento>0</TipoDocumento><TipoFormato>XMLQxe</TipoFormato><Versione>5.01"
                   "</Versione><SourceVersione></SourceVersione><SourceNome>Tarivox</SourceNome><FileNameDocumento>"
                   "</FileNameDocumento><Fgs>2147614720</Fgs><QxeDatiGenerali><QxeDGProgetto><QxeDGDatiGenerali>"
                   "<PercPrezzi>0</PercPrezzi><Comune> </Comune><Provincia> </Provincia><Oggetto></Oggetto>"
                   "<Committente></Committente><Impresa></Impresa><ParteOpera></ParteOpera><DesTarif>BATIPRIX - "
                   "LOT 1</DesTarif></QxeDGDatiGenerali><QxeDGQuadroEconomico><NrOneriSicurezza>0"
                   "</NrOneriSicurezza><NrSommeADisposizione>0</NrSommeADisposizione><QxeDGQE></QxeDGQE>"
                   "</QxeDGQuadroEconomico></QxeDGProgetto><QxeDGCapitoliCategorie><QxeDGSuperCapitoli>"
                   "</QxeDGSuperCapitoli><QxeDGCapitoli></QxeDGCapitoli><QxeDGSubCapitoli></QxeDGSubCapitoli>"
                   "</QxeDGCapitoliCategorie><QxeDGModuli><QxeDGAnalisi><SpeseUtili>-1</SpeseUtili><SpeseGenerali>0"
                   "</SpeseGenerali><UtiliImpresa>0</UtiliImpresa><OneriAccessoriSc>0</OneriAccessoriSc>"
                   "<ConfQuantita>0.0|1</ConfQuantita></QxeDGAnalisi><QxeDGAnalisi><SpeseUtili>-1</SpeseUtili>"
                   "<SpeseGenerali>0</SpeseGenerali><UtiliImpresa>0</UtiliImpresa><OneriAccessoriSc>0"
                   "</OneriAccessoriSc><ConfQuantita>10.3|1</ConfQuantita></QxeDGAnalisi></QxeDGModuli>"
                   "</QxeDatiGenerali><QxeMisurazioni><QxeElencoPrezzi></QxeElencoPrezzi></QxeMisurazioni>"
                   "</QxeDocumento>");
}

TEST(DocumentoBatiprix, VociLivelliEAnalisiNelModello) {
  ImportazioneBatiprix imp;
  imp.SuperCapitoli.Aggiungi("_01", {"01", "Gros <oeuvre>", "Texte \"long\""});
  imp.Capitoli.Aggiungi("F01", {"F01", "Ma\xE7onnerie", "non scritto"});
  imp.SubCapitoli.Aggiungi("F011", {"F011", "Murs", ""});
  imp.CifreIntere = 4;
  imp.CifreDecimali = 2;
  VoceBatiprix m;
  m.Tariffa = "MAT001";
  // Control bytes go, a NUL among them; the text around them stays.
  m.DesRidotta = std::string("B\xE9ton\x01 C25", 10) + std::string("\0coda", 5);
  m.DesEstesa = "Acier & b\xE9ton 'HA'";
  m.UnMisura = "m3";
  m.Prezzo1 = 12.5;
  m.IDSpCap = 1;
  m.Data = 40909;  // 01/01/2012
  m.TipoRisorsa = 2;
  imp.Voci.push_back(m);
  VoceBatiprix w;
  w.Tariffa = "OUV001";
  w.Prezzo1 = 3;
  w.Analisi = true;
  w.Spese = "15";
  w.Utili = "5";
  w.Righi = {{1, 2, "", "0.25", "0"}, {1, 3, "", "1.5", "40.5"}};
  imp.Voci.push_back(w);
  VoceBatiprix v;
  v.Tariffa = "OUV002";
  v.Analisi = true;
  v.Righi = {{1, 2, "", "1", "0"}};
  imp.Voci.push_back(v);
  ContestoConversione ctx;
  const std::string t = TestoXQXEBatiprix(imp, "LOT & 1", ctx);
  EXPECT_NE(t.find("<DesTarif>BATIPRIX - LOT &amp; 1</DesTarif>"), std::string::npos);
  EXPECT_NE(t.find("<QxeDGSuperCapitoli><DGSuperCapitoliItem ID=\"1\" ><Codice>01</Codice><DesSintetica>Gros "
                   "&lt;oeuvre&gt;</DesSintetica><DesEstesa>Texte &quot;long&quot;</DesEstesa>"
                   "</DGSuperCapitoliItem></QxeDGSuperCapitoli><QxeDGCapitoli><DGCapitoliItem ID=\"1\" ><Codice>F01"
                   "</Codice><DesSintetica>Ma\xC3\xA7onnerie</DesSintetica></DGCapitoliItem></QxeDGCapitoli>"
                   "<QxeDGSubCapitoli><DGSubCapitoliItem ID=\"1\" ><Codice>F011</Codice><DesSintetica>Murs"
                   "</DesSintetica></DGSubCapitoliItem></QxeDGSubCapitoli>"),
            std::string::npos);
  EXPECT_NE(t.find("<ConfQuantita>4.2|1</ConfQuantita></QxeDGAnalisi><QxeDGAnalisi>"), std::string::npos);
  const std::string voci = t.substr(t.find("<QxeElencoPrezzi>") + 17);
  EXPECT_EQ(voci,
            // Without analysis: an empty analysis with an empty row list.
            "<EPItem ID=\"2\" ><Tariffa>MAT001</Tariffa><Articolo/><DesRidotta>B\xC3\xA9ton C25coda</DesRidotta>"
            "<DesEstesa>Acier &amp; b\xC3\xA9ton &apos;HA&apos;</DesEstesa><DesBreve/><UnMisura>m3</UnMisura>"
            "<Prezzo1>12.5</Prezzo1><IDSpCap>1</IDSpCap><IDCap>0</IDCap><IDSbCap>0</IDSbCap><Data>01/01/2012</Data>"
            "<TipoRisorsa>2</TipoRisorsa><QxeEPAnalisi><QxeEPAR></QxeEPAR></QxeEPAnalisi></EPItem>\r\n"
            // The first row of the document is 11; rows number on across items.
            "<EPItem ID=\"3\" ><Tariffa>OUV001</Tariffa><Articolo/><DesRidotta></DesRidotta><DesEstesa></DesEstesa>"
            "<DesBreve/><UnMisura></UnMisura><Prezzo1>3</Prezzo1><IDSpCap>0</IDSpCap><IDCap>0</IDCap><IDSbCap>0"
            "</IDSbCap><Data>30/12/1899</Data><TipoRisorsa>0</TipoRisorsa><QxeEPAnalisi><SpeseDef>-1</SpeseDef>"
            "<UtiliDef>-1</UtiliDef><OneriDef/><CnfQTDef/><Spese>15</Spese><Utili>5</Utili><Oneri/><CnfQT/>"
            "<QxeEPAR><EPARItem ID=\"11\" ><Tipo>1</Tipo><IDEP>2</IDEP><Descrizione/><Misura></Misura><Qt>0.25</Qt>"
            "<Prezzo>0</Prezzo><FieldCTL>0</FieldCTL></EPARItem><EPARItem ID=\"12\" ><Tipo>1</Tipo><IDEP>3</IDEP>"
            "<Descrizione/><Misura></Misura><Qt>1.5</Qt><Prezzo>40.5</Prezzo><FieldCTL>0</FieldCTL></EPARItem>"
            "</QxeEPAR></QxeEPAnalisi></EPItem>\r\n"
            "<EPItem ID=\"4\" ><Tariffa>OUV002</Tariffa><Articolo/><DesRidotta></DesRidotta><DesEstesa></DesEstesa>"
            "<DesBreve/><UnMisura></UnMisura><Prezzo1>0</Prezzo1><IDSpCap>0</IDSpCap><IDCap>0</IDCap><IDSbCap>0"
            "</IDSbCap><Data>30/12/1899</Data><TipoRisorsa>0</TipoRisorsa><QxeEPAnalisi><SpeseDef>-1</SpeseDef>"
            "<UtiliDef>-1</UtiliDef><OneriDef/><CnfQTDef/><Spese>0</Spese><Utili>0</Utili><Oneri/><CnfQT/>"
            "<QxeEPAR><EPARItem ID=\"13\" ><Tipo>1</Tipo><IDEP>2</IDEP><Descrizione/><Misura></Misura><Qt>1</Qt>"
            "<Prezzo>0</Prezzo><FieldCTL>0</FieldCTL></EPARItem></QxeEPAR></QxeEPAnalisi></EPItem>\r\n"
            "</QxeElencoPrezzi></QxeMisurazioni></QxeDocumento>");
}

}  // namespace
}  // namespace tarivox
