// The XQXE exporter: the document it builds, the output checks and a save
// that either replaces the target with a whole file or leaves it alone.
#include "Shared/core/exportxqxe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "Platform/fileutil.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "export_golden_fixture.h"
#include "export_test_support.h"

namespace tarivox {
namespace {

using test::CartellaTemporanea;
using test::ElencoCartella;
using test::SinkScriptato;

// Pairs the exporter with the owner form it is built on. The test fixture exposes the owner as
// `form` so that tests can set `PrimoArgomento` before the open.
struct Xqxe {
  // Every exporter here reads from the same source path and saves `<nome>.XQXE` in `cartella`. The
  // default name "Prova" is why the tests read `Prova.XQXE`.
  explicit Xqxe(const std::string& cartella, const std::string& nome = "Prova")
      : e(NuovoExportFormatoXQXE(&form, cartella, nome, "/sorgente.txt")) {}
  // Declared before `e`, so the form is built before the exporter that keeps its address. It is
  // also destroyed after that exporter, so the exporter never outlives it.
  ProprietarioExportStandard form;
  // Owns the exporter, and the exporter is released before `form`.
  std::unique_ptr<TExportFormatoXQXE> e;
};

// Opens, lets the test fill the document, writes the general data, saves
// and closes; gives the saved bytes.
std::string Documento(const std::function<void(TExportFormatoXQXE&)>& riempi) {
  // Each call gets its own temporary folder, so files from other tests never meet the overwrite
  // question.
  CartellaTemporanea dir;
  Xqxe x(dir.Path());
  // The helper uses EXPECT rather than ASSERT because ASSERT only compiles in functions returning
  // void, and this one returns the saved bytes.
  EXPECT_TRUE(x.e->ApriDocumento(0, 0));
  riempi(*x.e);
  // General data is written after the test's fill. Levels and values set in `riempi` therefore
  // reach the document.
  x.e->ScriviDatiGenerali();
  EXPECT_TRUE(x.e->SalvaDocumento());
  x.e->ChiudiDocumento();
  // The saved file is the exporter's name plus the ".XQXE" extension, in the folder given at
  // construction.
  return LeggiFile(dir.Path() + "Prova.XQXE");
}

// Returns the text between the first `da` and the next `a` after it, or the rest of `s` when `a`
// is absent. Example: Tra("<a>1<b>", "<a>", "<") finds i=0 and j=4, then takes substr(3, 4-0-3),
// which gives "1".
std::string Tra(const std::string& s, const std::string& da, const std::string& a) {
  const size_t i = s.find(da);
  // A missing start tag comes back as readable text. A failed EXPECT then shows which tag was
  // absent instead of comparing against a wrong slice.
  if (i == std::string::npos) return "<" + da + " not found>";
  const size_t j = s.find(a, i + da.size());
  return s.substr(i + da.size(), j == std::string::npos ? std::string::npos : j - i - da.size());
}

// The no-op lambda yields the document the exporter builds from the open and the general data
// alone.
TEST(ExportXQXE, EmptyDocument) {
  // Whatever follows the open, a document holds the header, the general
  // elements in this order, six list elements and one empty bill item.
  EXPECT_EQ(Documento([](TExportFormatoXQXE&) {}),
            "<QxeDocumento><CopyRight>Copyright (c) Kavro - Tutti i diritti riservati</CopyRight>"
            "<TipoDocumento>0</TipoDocumento><TipoFormato>XMLQxe</TipoFormato><Versione>5.01</Versione>"
            "<SourceVersione>6.26</SourceVersione><SourceNome>Tarivox</SourceNome><Fgs>0</Fgs>"
            "<QxeDatiGenerali><QxeDGProgetto><QxeDGDatiGenerali/></QxeDGProgetto>"
            "<QxeDGConfigurazione><QxeDGConfigNumeri/></QxeDGConfigurazione>"
            "<QxeDGModuli><QxeDGAnalisi/></QxeDGModuli>"
            "<QxeDGCapitoliCategorie><QxeDGSuperCapitoli/><QxeDGCapitoli/><QxeDGSubCapitoli/>"
            "<QxeDGSuperCategorie/><QxeDGCategorie/><QxeDGSubCategorie/></QxeDGCapitoliCategorie>"
            "</QxeDatiGenerali><QxeMisurazioni><QxeElencoPrezzi/><QxeVociComputo><VCItem/></QxeVociComputo>"
            "</QxeMisurazioni></QxeDocumento>");
}

TEST(ExportXQXE, HeaderKindAndRecalculation) {
  CartellaTemporanea dir;
  Xqxe x(dir.Path());
  // The first argument comes back as `TipoDocumento`. The flag given as the second argument shows
  // up in `Fgs`, and its decimal text is checked below as it stands.
  ASSERT_TRUE(x.e->ApriDocumento(1, RicalcoloAnalisi));
  x.e->ScriviDatiGenerali();
  ASSERT_TRUE(x.e->SalvaDocumento());
  x.e->ChiudiDocumento();
  const std::string s = LeggiFile(dir.Path() + "Prova.XQXE");
  EXPECT_EQ(Tra(s, "<TipoDocumento>", "<"), "1");
  // Compared as text, so the full unsigned width of the value is checked with no numeric
  // conversion.
  EXPECT_EQ(Tra(s, "<Fgs>", "<"), "2147614720");
}

TEST(ExportXQXE, Items) {
  const std::string s = Documento([](TExportFormatoXQXE& e) {
    // A reset item: Flags 512 only; Data 0 is 30/12/1899.
    e.RecEP.Tariffa = "A";
    e.RecEP.DesEstesa = "Primo";
    // Item IDs in this document start at 2, and each written item takes the next one.
    EXPECT_EQ(e.ScriviVoceEP(e.RecEP), 2);
    // Clears the item record between items. Without it, item 3 would inherit "Primo" and item 4
    // would inherit "B"; the expected `<Tariffa/>` of item 4 shows that it does not.
    e.AzzeraRecord(0);
    // Both descriptions blank.
    e.RecEP.Tariffa = "B";
    e.RecEP.DesRidotta = " ";
    e.RecEP.DesEstesa = "\t";
    // A blank short text and a blank long text count as missing. The long text becomes
    // "descrizione non trovata" and moves ahead of `Tariffa` in the element order.
    EXPECT_EQ(e.ScriviVoceEP(e.RecEP), 3);
    e.AzzeraRecord(0);
    // "senza_ridotta" and a 200-character long text.
    std::string lungo;
    // Builds 200 letters cycling a to z, so the cut can be checked at both ends.
    for (int i = 0; i < 200; ++i) lungo += static_cast<char>('a' + i % 26);
    e.RecEP.DesRidotta = "senza_ridotta";
    e.RecEP.DesEstesa = lungo;
    // Together with `Analisi`, these fields raise bits in the item's `Flags` number checked below.
    e.RecEP.FlagBit12 = true;
    e.RecEP.Analisi = true;
    e.RecEP.TipoRisorsa = 3;
    e.RecEP.IncMDO = 0.25;
    // With `Analisi` set and no rows pending, the item still gets an analysis header.
    EXPECT_EQ(e.ScriviVoceEP(e.RecEP), 4);
  });
  EXPECT_EQ(Tra(s, "<EPItem ID=\"2\">", "</EPItem>"),
            "<Tariffa>A</Tariffa><Articolo/><DesRidotta>Primo</DesRidotta><DesEstesa>Primo</DesEstesa><UnMisura/>"
            "<Prezzo1>0</Prezzo1><Prezzo2>0</Prezzo2><Prezzo3>0</Prezzo3><Prezzo4>0</Prezzo4><Prezzo5>0</Prezzo5>"
            "<CnfQt/><IDSpCap>0</IDSpCap><IDCap>0</IDCap><IDSbCap>0</IDSbCap><Data>30/12/1899</Data><DesBreve/>"
            "<IncMDO>0</IncMDO><IncSIC>0</IncSIC><TipoRisorsa>0</TipoRisorsa><Flags>512</Flags><AdrInternet/>");
  // Item 3's element order differs from item 2's, so the slice ends at `<UnMisura` rather than at
  // the end of the item.
  EXPECT_EQ(Tra(s, "<EPItem ID=\"3\">", "<UnMisura"),
            "<DesEstesa>descrizione non trovata</DesEstesa><Tariffa>B</Tariffa><Articolo/><DesRidotta/>");
  std::string lungo;
  for (int i = 0; i < 200; ++i) lungo += static_cast<char>('a' + i % 26);
  const std::string ridotta = Tra(s, "<EPItem ID=\"4\">", "<DesEstesa>");
  // A long text with "senza_ridotta" gives a short text of the first 57 characters, " ... ", and
  // the last 58. That is 57+5+58 = 120 characters, and `substr(142)` yields the tail.
  EXPECT_EQ(ridotta, "<Tariffa/><Articolo/><DesRidotta>" + lungo.substr(0, 57) + " ... " + lungo.substr(200 - 58) +
                         "</DesRidotta>");
  const std::string quarto = Tra(s, "<EPItem ID=\"4\">", "</EPItem>");
  EXPECT_EQ(Tra(quarto, "<Flags>", "<"), "135680");  // 512 + 4096 + 131072
  EXPECT_EQ(Tra(quarto, "<TipoRisorsa>", "<"), "3");
  // Fractional values are printed without trailing zeros.
  EXPECT_EQ(Tra(quarto, "<IncMDO>", "<"), "0.25");
  // An analysis with no rows kept: only its header (all zero, texts empty:
  // no header was given).
  EXPECT_EQ(Tra(quarto, "<QxeEPAnalisi>", "</QxeEPAnalisi>"),
            "<IDEP>0</IDEP><SpeseDef>0</SpeseDef><UtiliDef>0</UtiliDef><OneriDef>0</OneriDef><CnfQTDef>0</CnfQTDef>"
            "<Spese/><Utili/><Oneri>0</Oneri><CnfQT/>");
}

TEST(ExportXQXE, AnalysisRowsWaitForTheNextItemWithAnAnalysis) {
  const std::string s = Documento([](TExportFormatoXQXE& e) {
    // `Tipo` and `IDEP` are set only on the first row; the reset before the second row zeroes
    // them, as its expected output shows.
    e.RecAN.Descrizione = " uno ";
    e.RecAN.Tipo = 1;
    e.RecAN.IDEP = 7;
    e.ScriviRigoAnalisi();
    // Resets the analysis-row record. Index 1 selects it where index 0 selected the item record.
    e.AzzeraRecord(1);
    e.RecAN.Descrizione = "due    righe";  // rows are trimmed, not cleaned
    e.ScriviRigoAnalisi();
    // An item without `Analisi` neither takes nor drops the pending rows.
    e.ScriviVoceEP(e.RecEP);  // no analysis: the rows wait
    e.RecEP.Analisi = true;
    // This item takes both pending rows, numbered from 1 within its analysis block.
    e.ScriviVoceEP(e.RecEP);
    e.ScriviVoceEP(e.RecEP);  // the rows went with the item before
  });
  // Searches only inside item 2's slice, so a match in a later item cannot hide a failure here.
  EXPECT_EQ(Tra(s, "<EPItem ID=\"2\">", "</EPItem>").find("QxeEPAnalisi"), std::string::npos);
  EXPECT_EQ(Tra(Tra(s, "<EPItem ID=\"3\">", "</EPItem>"), "<QxeEPAR>", "</QxeEPAR>"),
            "<EPARItem ID=\"1\"><Tipo>1</Tipo><IDEP>7</IDEP><Descrizione>uno</Descrizione><Misura/><Qt/>"
            "<Prezzo>0</Prezzo><FieldCTL>0</FieldCTL></EPARItem>"
            "<EPARItem ID=\"2\"><Tipo>0</Tipo><IDEP>0</IDEP><Descrizione>due    righe</Descrizione><Misura/><Qt/>"
            "<Prezzo>0</Prezzo><FieldCTL>0</FieldCTL></EPARItem>");
  EXPECT_EQ(Tra(s, "<EPItem ID=\"4\">", "</EPItem>").find("QxeEPAR"), std::string::npos);
}

TEST(ExportXQXE, LevelsAndGeneralData) {
  const std::string s = Documento([](TExportFormatoXQXE& e) {
    // Before any super-chapter is added there is no last one to extend.
    EXPECT_EQ(e.UltimoSuperCapitolo(), nullptr);
    // The code is trimmed to "S1". An empty short text falls back to the long text, and the long
    // text's double space is collapsed in both fields.
    EXPECT_EQ(e.AggiungiSuperCapitolo(" S1 ", "", "Super  uno"), 1);
    // Numbering is kept per level kind: the second super-chapter gets 2, while the first chapter
    // below still gets 1.
    EXPECT_EQ(e.AggiungiSuperCapitolo("S2", "Breve", "Lungo"), 2);
    EXPECT_EQ(e.AggiungiCapitolo("C1", "c", "Capitolo"), 1);
    EXPECT_EQ(e.AggiungiCategoria("K1", "k", "Categoria"), 1);
    // A converter may still extend the last levels' texts.
    e.UltimoCapitolo()->DesEstesa += " esteso";
    e.UltimoSuperCapitolo()->DesEstesa += " bis";
    // Values go into the named general-data element, here the analysis module, and come out as a
    // child tag.
    e.ImpostaValoreDG(ElementoDG::DGAnalisi, "SpeseUtili", "-1");
    e.RecDG.DesTarif = "Titolo";
    e.RecDG.Comune = "Cuneo";
    // A field the format has no tag for is left out of the document.
    e.RecDG.CampoE = "not in XQXE";
    e.RecDG.PercPrezzi = 1.5;
    // Set along with the project fields but written under `QxeDGConfigNumeri`, as the expected
    // output shows.
    e.RecDG.Lunghezza = "0.2|0";
  });
  // The project fields come out in the format's order, Comune before DesTarif, not in the order
  // they were assigned.
  EXPECT_EQ(Tra(s, "<QxeDGProgetto>", "</QxeDGProgetto>"),
            "<QxeDGDatiGenerali><Comune>Cuneo</Comune><DesTarif>Titolo</DesTarif><PercPrezzi>1.5</PercPrezzi>"
            "</QxeDGDatiGenerali>");
  EXPECT_EQ(Tra(s, "<QxeDGConfigurazione>", "</QxeDGConfigurazione>"),
            "<QxeDGConfigNumeri><Lunghezza>0.2|0</Lunghezza></QxeDGConfigNumeri>");
  EXPECT_EQ(Tra(s, "<QxeDGModuli>", "</QxeDGModuli>"), "<QxeDGAnalisi><SpeseUtili>-1</SpeseUtili></QxeDGAnalisi>");
  EXPECT_EQ(Tra(s, "<QxeDGCapitoliCategorie>", "</QxeDGCapitoliCategorie>"),
            "<QxeDGSuperCapitoli>"
            "<DGSuperCapitoliItem ID=\"1\"><Codice>S1</Codice><DesEstesa>Super uno</DesEstesa>"
            "<DesSintetica>Super uno</DesSintetica></DGSuperCapitoliItem>"
            "<DGSuperCapitoliItem ID=\"2\"><Codice>S2</Codice><DesEstesa>Lungo bis</DesEstesa>"
            "<DesSintetica>Breve</DesSintetica></DGSuperCapitoliItem></QxeDGSuperCapitoli>"
            "<QxeDGCapitoli><DGCapitoliItem ID=\"1\"><Codice>C1</Codice><DesEstesa>Capitolo esteso</DesEstesa>"
            "<DesSintetica>c</DesSintetica></DGCapitoliItem></QxeDGCapitoli><QxeDGSubCapitoli/>"
            "<QxeDGSuperCategorie/><QxeDGCategorie><DGCategorieItem ID=\"1\"><Codice>K1</Codice>"
            "<DesEstesa>Categoria</DesEstesa><DesSintetica>k</DesSintetica></DGCategorieItem></QxeDGCategorie>"
            "<QxeDGSubCategorie/>");
}

// The lists are rebuilt from the level store on each general-data write. A chapter added after the
// first write still appears, and C1 is not repeated.
TEST(ExportXQXE, SecondGeneralDataDoesNotDuplicateTheLists) {
  const std::string s = Documento([](TExportFormatoXQXE& e) {
    // An empty short text makes both descriptions "Uno".
    e.AggiungiCapitolo("C1", "", "Uno");
    e.ScriviDatiGenerali();
    e.AggiungiCapitolo("C2", "", "Due");
  });
  EXPECT_EQ(Tra(s, "<QxeDGCapitoli>", "</QxeDGCapitoli>"),
            "<DGCapitoliItem ID=\"1\"><Codice>C1</Codice><DesEstesa>Uno</DesEstesa><DesSintetica>Uno</DesSintetica>"
            "</DGCapitoliItem><DGCapitoliItem ID=\"2\"><Codice>C2</Codice><DesEstesa>Due</DesEstesa>"
            "<DesSintetica>Due</DesSintetica></DGCapitoliItem>");
}

TEST(ExportXQXE, BillItems) {
  const std::string s = Documento([](TExportFormatoXQXE& e) {
    TRecVC& v = e.RecVC;
    v.ID = 1;
    v.IDEP = 2;
    v.Quantita = 6.5;
    v.IDCat = 1;
    // An aggregate fills the measurement row in field order. Its fields reappear in the first
    // `RGItem` below.
    v.RigoMis = {10, 11, "Muro", "2", "3.25", "", "1", 2, 1, 0, 0, 0, 0};
    // Opens a bill item, which takes the fields of `RecVC`, and adds this row to it.
    e.ScriviVoceComputo();
    v.RigoMis.ID = 12;
    v.RigoMis.Tipo = 1;
    v.RigoMis.FlagVC = 0;
    e.ScriviVoceComputo();  // the same bill item gets a second row
    // Starts a new bill item without clearing `RecVC`. Item 2 therefore repeats `IDEP`, `Quantita`
    // and the row with ID 12.
    e.NuovaVoceComputo();
    v.ID = 2;
    e.ScriviVoceComputo();
  });
  // Once a bill item is written, the single empty `<VCItem/>` of an empty document is not emitted.
  EXPECT_EQ(Tra(s, "<QxeVociComputo>", "</QxeVociComputo>"),
            "<VCItem ID=\"1\"><IDEP>2</IDEP><DataMis>30/12/1899</DataMis><Quantita>6.5</Quantita>"
            "<IDSpCat>0</IDSpCat><IDCat>1</IDCat><IDSbCat>0</IDSbCat><QxeVCMisure>"
            "<RGItem ID=\"10\"><IDVV>11</IDVV><Descrizione>Muro</Descrizione><PartiUguali>2</PartiUguali>"
            "<Lunghezza>3.25</Lunghezza><Larghezza/><HPeso>1</HPeso><Quantita>0</Quantita><Flags>2</Flags></RGItem>"
            "<RGItem ID=\"12\"><IDVV>11</IDVV><Descrizione>Muro</Descrizione><PartiUguali>2</PartiUguali>"
            "<Lunghezza>3.25</Lunghezza><Larghezza/><HPeso>1</HPeso><Quantita>0</Quantita><Flags>1</Flags></RGItem>"
            "</QxeVCMisure><Flags>8</Flags></VCItem>"
            "<VCItem ID=\"2\"><IDEP>2</IDEP><DataMis>30/12/1899</DataMis><Quantita>6.5</Quantita>"
            "<IDSpCat>0</IDSpCat><IDCat>1</IDCat><IDSbCat>0</IDSbCat><QxeVCMisure>"
            "<RGItem ID=\"12\"><IDVV>11</IDVV><Descrizione>Muro</Descrizione><PartiUguali>2</PartiUguali>"
            "<Lunghezza>3.25</Lunghezza><Larghezza/><HPeso>1</HPeso><Quantita>0</Quantita><Flags>1</Flags></RGItem>"
            "</QxeVCMisure></VCItem>");
}

// Builds the same list as the stored golden file and compares the saved bytes with it.
TEST(ExportXQXE, GoldenListino) {
  CartellaTemporanea dir;
  Xqxe x(dir.Path(), "Listino");
  ASSERT_TRUE(x.e->ApriDocumento(0, 0));
  TExportFormatoXQXE& e = *x.e;
  // The fixture adds levels only through these two callbacks, so the exporter's numbering decides
  // the IDs it stores.
  test::LivelliFixture liv{
      [&](const std::string& c, const std::string& b, const std::string& l) { return e.AggiungiSuperCapitolo(c, b, l); },
      [&](const std::string& c, const std::string& b, const std::string& l) { return e.AggiungiCapitolo(c, b, l); }};
  test::RiempiListinoFixture(e, liv, true);
  e.ImpostaValoreDG(ElementoDG::DGAnalisi, "SpeseUtili", "-1");
  e.ScriviDatiGenerali();
  ASSERT_TRUE(e.SalvaDocumento());
  e.ChiudiDocumento();
  test::ConfrontaGolden("listino.XQXE", LeggiFile(dir.Path() + "Listino.XQXE"));
}

// A flat list shaped like a chamber's price list: a super-chapter every 400
// lines, a chapter and a sub-chapter every 40, items with long texts (an
// ellipsis, a "&", accented units), sub-items, percentages and plain prices.
void RiempiListaPiatta(TExportFormatoXQXE& e, int righe) {
  // The record is reused across iterations without a reset. The level IDs set on a heading line
  // stay on the items that follow, until the next heading.
  TRecEP& r = e.RecEP;
  for (int i = 0; i < righe; ++i) {
    const std::string n = std::to_string(i);
    // Every multiple of 400 is also a multiple of 40, so a super-chapter line also makes a chapter
    // and a sub-chapter.
    if (i % 400 == 0) r.IDSpCap = e.AggiungiSuperCapitolo("", "OPERE " + n + " ", "OPERE " + n + " ");
    if (i % 40 == 0) {
      r.IDCap = e.AggiungiCapitolo("", "Capitolo " + n, "Capitolo " + n);
      r.IDSbCap = e.AggiungiSubCapitolo("", "Sottocapitolo " + n, "Sottocapitolo " + n);
      // Heading lines write no item. For 22000 lines that skips 550, leaving 21450 items.
      continue;
    }
    // For example, i = 1 gives "01.G0.0.1" and i = 1234 gives "01.G3.30.1234".
    r.Tariffa = "01.G" + std::to_string(i / 400) + "." + std::to_string(i / 40 % 100) + "." + n;
    switch (i % 4) {
      case 0:
        r.DesEstesa = "Lavorazione di prova numero " + n + " segue\x85 continuazione del testo & altro";
        r.UnMisura = "m\xB2";
        break;
      case 1:
        r.DesEstesa = "Voce di elenco prezzi numero " + n + " con descrizione estesa    del lavoro";
        r.UnMisura = "m\xB3";
        break;
      case 2:
        r.DesEstesa = "Maggiorazione (in percentuale " + std::to_string(i % 30) + "%)";
        r.UnMisura.clear();
        break;
      default:
        r.DesEstesa = "misura <" + n + ">\r\nsu due righe";
        r.UnMisura = "cad";
    }
    // Percentage lines (i % 4 == 2) are priced 0. The others get (i % 1000) + (i % 100)/100, so i
    // = 1235 gives 235.35.
    r.Prezzo1 = i % 4 == 2 ? 0 : (i % 1000) + (i % 100) / 100.0;
    e.ScriviVoceEP(r);
  }
  e.RecDG.DesTarif = "Prezzario  C.C.I.A.A. Cuneo";
  e.ImpostaValoreDG(ElementoDG::DGAnalisi, "SpeseUtili", "-1");
}

// The saved bytes of a document filled by `riempi`, with the items written
// as they come or kept in the tree to the end.
std::string DocumentoConVoci(bool definitive, const std::function<void(TExportFormatoXQXE&)>& riempi) {
  return Documento([&](TExportFormatoXQXE& e) {
    // Called before any item, so with `definitive` every item goes out as it is written instead of
    // staying in the tree.
    if (definitive) e.VociDefinitive();
    riempi(e);
  });
}

TEST(ExportXQXE, ItemsWrittenAsTheyComeGiveTheSameBytes) {
  auto listino = [](TExportFormatoXQXE& e) {
    test::LivelliFixture liv{
        [&](const std::string& c, const std::string& b, const std::string& l) {
          return e.AggiungiSuperCapitolo(c, b, l);
        },
        [&](const std::string& c, const std::string& b, const std::string& l) { return e.AggiungiCapitolo(c, b, l); }};
    test::RiempiListinoFixture(e, liv, true);
    e.ImpostaValoreDG(ElementoDG::DGAnalisi, "SpeseUtili", "-1");
  };
  // The golden list holds an analysis, blank descriptions, a short text cut
  // and bytes to clean and to escape.
  const std::string golden = LeggiFile(std::string(TARIVOX_TEST_DATA) + "/golden/listino.XQXE");
  // A golden file read as empty would make both comparisons below pointless, so the test stops
  // first.
  ASSERT_FALSE(golden.empty());
  // Both ways of writing the items must give exactly the golden bytes.
  EXPECT_EQ(DocumentoConVoci(true, listino), golden);
  EXPECT_EQ(DocumentoConVoci(false, listino), golden);

  // Items as a flat list may hand them over: every field set, every field
  // empty, texts the item before held, texts held twice, bytes to convert,
  // clean and escape, and analyses with their rows.
  auto casi = [](TExportFormatoXQXE& e) {
    TRecEP pieno;
    pieno.Tariffa = "01.A";
    pieno.Articolo = "art. <1>";
    pieno.DesRidotta = "Ridotta & \"breve\"";
    pieno.DesEstesa = "Estesa citt\xE0 \x85 m\xB2\r\nseconda riga\x01";
    pieno.UnMisura = "m\xB3";
    pieno.Prezzo1 = 1.5;
    pieno.Prezzo2 = 2;
    pieno.Prezzo3 = 3.25;
    pieno.Prezzo4 = 4;
    pieno.Prezzo5 = 5;
    pieno.CnfQt = "1";
    pieno.FlagBit12 = pieno.FlagBit9 = true;
    pieno.IDSpCap = 1;
    pieno.IDCap = 2;
    pieno.IDSbCap = 3;
    pieno.Data = 45000;
    pieno.DesBreve = "Breve";
    pieno.IncSIC = 0.5;
    pieno.IncMDO = 12.25;
    pieno.TipoRisorsa = 2;
    TRecEP lungo;
    lungo.DesEstesa = "Una descrizione estesa abbastanza lunga";
    lungo.DesRidotta = lungo.DesEstesa;
    lungo.DesBreve = lungo.DesEstesa;
    // Covers a repeat of the item just before, an all-default item, a repeat after a gap, and two
    // identical items whose three texts are equal.
    const TRecEP voci[] = {pieno, pieno, TRecEP{}, pieno, lungo, lungo};
    for (const TRecEP& r : voci) {
      e.RecEP = r;
      e.ScriviVoceEP(e.RecEP);
    }
    // Two analyses, each with three rows and its own header, to check that rows do not leak from
    // the first item into the second.
    for (int i = 0; i < 2; ++i) {
      e.RecDGAN = TRecDGAN{1, 0, 1, 0, 1, "15", "10 & 5", 2, "<q>"};
      e.ScriviDatiGeneraliAnalisi();
      for (int r = 0; r < 3; ++r) {
        e.RecAN = TRecAN{};
        e.RecAN.Tipo = r;
        e.RecAN.IDEP = 2 + r;
        e.RecAN.Descrizione = r == 1 ? "Operaio <comune> & \xE8" : lungo.DesEstesa;
        e.RecAN.Misura = lungo.DesEstesa;
        e.RecAN.Qt = "1,5";
        e.RecAN.Prezzo = "0";
        // Only the third row of each analysis has `FieldCTL` set.
        e.RecAN.FieldCTL = r == 2;
        e.ScriviRigoAnalisi();
      }
      e.RecEP = pieno;
      e.RecEP.Analisi = true;
      e.ScriviVoceEP(e.RecEP);
    }
    // A last item without an analysis, written after the analysis items.
    e.RecEP = pieno;
    e.ScriviVoceEP(e.RecEP);
  };
  const std::string casiAlbero = DocumentoConVoci(false, casi);
  EXPECT_EQ(DocumentoConVoci(true, casi), casiAlbero);
  // Three rows in one analysis reach ID 3, so at least one analysis kept all of its rows.
  EXPECT_NE(casiAlbero.find("<EPARItem ID=\"3\">"), std::string::npos);

  // A long flat list: its markup outgrows the first blocks that hold it.
  const int righe = 22000;
  auto piatta = [&](TExportFormatoXQXE& e) { RiempiListaPiatta(e, righe); };
  const std::string albero = DocumentoConVoci(false, piatta);
  const std::string flusso = DocumentoConVoci(true, piatta);
  // 8 << 20 is 8,388,608 bytes. The streamed document must exceed it, so the buffered markup grows
  // past its first blocks.
  EXPECT_GT(flusso.size(), std::size_t{8} << 20);
  // On failure this reports both sizes and the offset of the first differing byte, taken from
  // `std::mismatch`.
  EXPECT_TRUE(albero == flusso) << "sizes " << albero.size() << " and " << flusso.size() << ", first difference at "
                                << std::distance(albero.begin(),
                                                 std::mismatch(albero.begin(), albero.end(), flusso.begin(),
                                                               flusso.end())
                                                     .first);
  size_t voci = 0;
  // Restarting at i + 1 counts each "<EPItem " once, including adjacent ones.
  for (size_t i = flusso.find("<EPItem "); i != std::string::npos; i = flusso.find("<EPItem ", i + 1)) ++voci;
  // Heading lines are excluded from the count: 22000 - 22000/40 = 21450.
  EXPECT_EQ(voci, size_t(righe - righe / 40));
  EXPECT_NE(flusso.find("<EPItem ID=\"2\"><Tariffa>01.G0.0.1</Tariffa>"), std::string::npos);
  // The last streamed item is followed directly by the list's close and the empty bill list, so
  // the stream ends the list only once.
  EXPECT_NE(flusso.find("</EPItem></QxeElencoPrezzi><QxeVociComputo><VCItem/></QxeVociComputo>"), std::string::npos);
}

// A reader that goes back to an item it has handed over: without its word
// the items stay in the tree and the change is in the document; with it the
// change is refused and the run writes nothing; a word given after the first
// item changes nothing.
TEST(ExportXQXE, ReaderThatChangesAnItemItHandedOver) {
  enum class Parola { Nessuna, Prima, DopoLaPrimaVoce };
  const struct {
    Parola parola;
    EsitoConversione esito;
  } casi[] = {
      {Parola::Nessuna, EsitoConversione::Riuscita},
      {Parola::Prima, EsitoConversione::Errore},
      {Parola::DopoLaPrimaVoce, EsitoConversione::Riuscita},
  };
  for (const auto& c : casi) {
    // Labels each failure with the case index: 0 for no word, 1 for the word first, 2 for the word
    // after item 1.
    SCOPED_TRACE(static_cast<int>(c.parola));
    CartellaTemporanea dir;
    SinkScriptato sink;
    Xqxe x(dir.Path());
    TExportFormatoXQXE& e = *x.e;
    ContestoConversione ctx;
    const EsitoConversione esito = EseguiConversioneExport(
        e, 0, 0,
        [&] {
          // Declared before any item, the word makes the later change to item 1 a refused change.
          if (c.parola == Parola::Prima) e.VociDefinitive();
          for (int i = 1; i <= 3; ++i) {
            e.RecEP.Tariffa = "V" + std::to_string(i);
            e.RecEP.DesEstesa = "Voce " + std::to_string(i);
            e.RecEP.Prezzo1 = i;
            ScriviVoce(e, ctx);
            // Declared once item 1 is already in the tree; the expected outcome is still success,
            // with the change in the file.
            if (i == 1 && c.parola == Parola::DopoLaPrimaVoce) e.VociDefinitive();
          }
          // The first item's price, found in the list, made right at the end.
          TXMLEPItemType prima = e.ExportXQXE->ElencoPrezzi.Items(0);
          EXPECT_EQ(prima.Tariffa(), "V1");
          prima.SetPrezzo1("10.5");
          e.ScriviDatiGenerali();
        },
        ctx);
    EXPECT_EQ(esito, c.esito);
    if (c.esito != EsitoConversione::Riuscita) {
      // A refused run leaves no file at all in the folder, temporary or final.
      EXPECT_TRUE(ElencoCartella(dir.Path()).empty());
      ASSERT_EQ(sink.messaggi.size(), 1u);
      EXPECT_EQ(sink.messaggi[0].titolo, "ERRORE");
      continue;
    }
    const std::string s = LeggiFile(dir.Path() + "Prova.XQXE");
    // Shows the late price change reached item 1 in the saved document.
    EXPECT_EQ(Tra(s, "<Tariffa>V1</Tariffa>", "</EPItem>").find("<Prezzo1>10.5</Prezzo1>") != std::string::npos, true)
        << s;
    EXPECT_NE(Tra(s, "<Tariffa>V2</Tariffa>", "</EPItem>").find("<Prezzo1>2</Prezzo1>"), std::string::npos);
    EXPECT_NE(s.find("<Tariffa>V3</Tariffa>"), std::string::npos);
  }
}

TEST(ExportXQXE, OutputChecks) {
  CartellaTemporanea dir;
  SinkScriptato sink;
  // A missing folder is created whole, without a question.
  {
    // Two nested folders that do not exist yet.
    Xqxe x(dir.Path() + "a/b/");
    ASSERT_TRUE(x.e->ApriDocumento(0, 0));
    x.e->ScriviDatiGenerali();
    EXPECT_TRUE(x.e->SalvaDocumento());
    x.e->ChiudiDocumento();
    // The sink also collects any question, so an empty list means none was asked.
    EXPECT_TRUE(EsisteFile(dir.Path() + "a/b/Prova.XQXE"));
    EXPECT_TRUE(sink.messaggi.empty());
  }
  // Declining to overwrite: nothing opened, nothing touched.
  test::ScriviFile(dir.Path() + "Prova.XQXE", "vecchio");
  {
    // The scripted answer to the overwrite question declines it.
    sink.risposte = {id::CANCEL};
    Xqxe x(dir.Path());
    EXPECT_FALSE(x.e->ApriDocumento(0, 0));
    x.e->ChiudiDocumento();
    ASSERT_EQ(sink.messaggi.size(), 1u);
    // Shows the exact question text and the caption of the overwrite prompt.
    EXPECT_EQ(sink.messaggi[0].testo, "Il File \"" + dir.Path() + "Prova.XQXE\" gia esiste \r\ncancello e riscrivo?");
    EXPECT_EQ(sink.messaggi[0].titolo, "ATTENZIONE!!!");
    EXPECT_EQ(LeggiFile(dir.Path() + "Prova.XQXE"), "vecchio");
  }
  // A folder that cannot be made: the open says so and fails.
  sink.messaggi.clear();
  {
    // The path goes through an existing file, so the folder cannot be created.
    Xqxe x(dir.Path() + "Prova.XQXE/sotto/");
    EXPECT_FALSE(x.e->ApriDocumento(0, 0));
    x.e->ChiudiDocumento();
    ASSERT_EQ(sink.messaggi.size(), 1u);
    EXPECT_EQ(sink.messaggi[0].titolo, "ERRORE");
    // `rfind(..., 0)` equal to 0 checks that the message starts with the text.
    EXPECT_EQ(sink.messaggi[0].testo.rfind("Impossibile creare la cartella", 0), 0u);
  }
}

TEST(ExportXQXE, StartedByTheEstimatingProduct) {
  CartellaTemporanea dir;
  SinkScriptato sink;
  test::ScriviFile(dir.Path() + "doc.XQXE", "vecchio");
  // With or without an extension, the output is the argument's path with ".XQXE" in place of the
  // extension.
  for (const std::string arg : {"doc.tmp", "doc"}) {
    // The form's own folder, which must never be used or created when an argument names the
    // document.
    Xqxe x(dir.Path() + "non/usata/");
    x.form.PrimoArgomento = dir.Path() + arg;
    ASSERT_TRUE(x.e->ApriDocumento(0, 0));
    x.e->ScriviDatiGenerali();
    ASSERT_TRUE(x.e->SalvaDocumento());
    x.e->ChiudiDocumento();
    EXPECT_EQ(LeggiFile(dir.Path() + "doc.XQXE").rfind("<QxeDocumento>", 0), 0u);
    // Puts the old bytes back, so the second round also overwrites an existing file without a
    // question.
    test::ScriviFile(dir.Path() + "doc.XQXE", "vecchio");
  }
  EXPECT_TRUE(sink.messaggi.empty());  // no question, no folder made for the form's path
  EXPECT_FALSE(EsisteCartella(dir.Path() + "non"));
}

// "calcora" would otherwise write "calcora.XQXE" into the working folder and
// "/noCtrlEsec" "/noCtrlEsec.XQXE" at the root: with either switch the
// document goes where the form says, after the usual output check.
TEST(ExportXQXE, StartSwitchesAreNeverTakenForTheOutputFile) {
  // The switch is matched regardless of case, as "CALCORA" shows.
  for (const char* arg : {"calcora", "CALCORA", "/noCtrlEsec"}) {
    CartellaTemporanea dir;
    SinkScriptato sink;
    Xqxe x(dir.Path() + "uscita/");
    x.form.PrimoArgomento = arg;
    ASSERT_TRUE(x.e->ApriDocumento(0, 0)) << arg;
    x.e->ScriviDatiGenerali();
    ASSERT_TRUE(x.e->SalvaDocumento()) << arg;
    x.e->ChiudiDocumento();
    EXPECT_TRUE(EsisteFile(dir.Path() + "uscita/Prova.XQXE")) << arg;
    // "calcora.XQXE" is relative to the working folder, while "/noCtrlEsec.XQXE" sits at the root.
    EXPECT_FALSE(EsisteFile(std::string(arg) + ".XQXE")) << arg;
    EXPECT_TRUE(sink.messaggi.empty()) << arg;
  }
}

TEST(ExportXQXE, CancelAndUnrelatedFilesAreLeftAlone) {
  CartellaTemporanea dir;
  SinkScriptato sink;
  test::ScriviFile(dir.Path() + "Prova.XQXE", "vecchio");
  test::ScriviFile(dir.Path() + "Prova.qxe", "testo QXE di un'altra conversione");
  // The overwrite question is accepted, so the open succeeds and only the cancel can keep the old
  // file.
  sink.risposte = {id::OK};
  Xqxe x(dir.Path());
  ASSERT_TRUE(x.e->ApriDocumento(0, 0));
  x.e->ScriviVoceEP(x.e->RecEP);
  // After the cancel the save returns false: the old file keeps its bytes and a same-named file
  // with another extension is untouched.
  x.e->AnnullaDocumento();
  EXPECT_FALSE(x.e->SalvaDocumento());
  x.e->ChiudiDocumento();
  EXPECT_EQ(LeggiFile(dir.Path() + "Prova.XQXE"), "vecchio");
  EXPECT_EQ(LeggiFile(dir.Path() + "Prova.qxe"), "testo QXE di un'altra conversione");
  // No temporary or new file is left behind.
  EXPECT_EQ(ElencoCartella(dir.Path()), (std::vector<std::string>{"Prova.XQXE", "Prova.qxe"}));
}

// Every write of the save made to fail in turn, with the items kept in the
// tree or written as they came: the message says that saving failed, the
// earlier file keeps its bytes and no temporary is left.
TEST(ExportXQXE, FailedWriteAtEveryPoint) {
  for (const bool definitive : {false, true}) {
    SCOPED_TRACE(definitive ? "items written as they came" : "items in the tree");
    CartellaTemporanea dir;
    SinkScriptato sink;
    test::ScriviFile(dir.Path() + "Listino.XQXE", "vecchio");
    bool salvato = false;
    // `n` selects which write of the save fails, and the cap bounds the search.
    long n = 1;
    for (; !salvato && n < 10000; ++n) {
      sink.messaggi.clear();
      // The old file is present in every round, so each open asks the overwrite question first.
      sink.risposte = {id::OK};  // the overwrite question
      Xqxe x(dir.Path(), "Listino");
      ASSERT_TRUE(x.e->ApriDocumento(0, 0));
      TExportFormatoXQXE& e = *x.e;
      if (definitive) e.VociDefinitive();
      test::LivelliFixture liv{
          [&](const std::string& c, const std::string& b, const std::string& l) {
            return e.AggiungiSuperCapitolo(c, b, l);
          },
          [&](const std::string& c, const std::string& b, const std::string& l) {
            return e.AggiungiCapitolo(c, b, l);
          }};
      test::RiempiListinoFixture(e, liv, true);
      e.ScriviDatiGenerali();
      {
        // The fault is scoped to the save, so writes made while filling or closing are not
        // counted.
        test::GuastoScrittura guasto(n);
        salvato = e.SalvaDocumento();
      }
      e.ChiudiDocumento();
      if (salvato) break;
      // The first message is the overwrite question, and the second reports the failed save.
      ASSERT_EQ(sink.messaggi.size(), 2u) << "write " << n;
      EXPECT_EQ(sink.messaggi[1].titolo, "ERRORE");
      // Only the bits under 0xF0 of the message flags are compared.
      EXPECT_EQ(sink.messaggi[1].flags & 0xF0u, 0x10u);
      EXPECT_EQ(sink.messaggi[1].testo.rfind("Errore durante il salvataggio del documento\r\n", 0), 0u)
          << sink.messaggi[1].testo;
      EXPECT_EQ(LeggiFile(dir.Path() + "Listino.XQXE"), "vecchio") << "write " << n;
      // After any failure the folder holds only the earlier file.
      EXPECT_EQ(ElencoCartella(dir.Path()), std::vector<std::string>{"Listino.XQXE"}) << "write " << n;
    }
    EXPECT_TRUE(salvato);
    // `break` skips the loop's increment, so `n` is the first fault position the save survived. A
    // value above 2 means faults at writes 1 and 2 each made the save fail.
    EXPECT_GT(n, 2) << "the save should write in more than one piece";
    EXPECT_EQ(LeggiFile(dir.Path() + "Listino.XQXE").rfind("<QxeDocumento>", 0), 0u);
  }
}

TEST(ExportXQXE, FileThatCannotBeWritten) {
  CartellaTemporanea dir;
  SinkScriptato sink;
  // The open succeeds; only the save, which creates the file, fails.
  Xqxe x(dir.Path(), std::string(300, 'n'));  // longer than a file name may be
  ASSERT_TRUE(x.e->ApriDocumento(0, 0));
  x.e->ScriviDatiGenerali();
  EXPECT_FALSE(x.e->SalvaDocumento());
  x.e->ChiudiDocumento();
  ASSERT_EQ(sink.messaggi.size(), 1u);
  EXPECT_EQ(sink.messaggi[0].titolo, "ERRORE");
  EXPECT_EQ(sink.messaggi[0].testo.rfind("Errore durante il salvataggio del documento\r\n", 0), 0u);
  // The failed save leaves nothing in the folder.
  EXPECT_TRUE(ElencoCartella(dir.Path()).empty());
}

TEST(ExportXQXE, WritersNeedAnOpenDocument) {
  // The folder is never used, because no document is opened.
  Xqxe x("/tmp/");
  // Writing without an open document throws instead of writing.
  EXPECT_THROW(x.e->ScriviVoceEP(x.e->RecEP), TarivoxError);
  EXPECT_THROW(x.e->AggiungiCapitolo("a", "b", "c"), TarivoxError);
  // Saving without an open document reports failure without writing.
  EXPECT_FALSE(x.e->SalvaDocumento());
  x.e->ChiudiDocumento();  // nothing opened: nothing to do
}

}  // namespace
}  // namespace tarivox
