// The XQXE exporter: the document it builds, the output checks and a save
// that either replaces the target with a whole file or leaves it alone.
#include "Shared/core/exportxqxe.h"

#include <gtest/gtest.h>

#include <string>

#include "Platform/fileutil.h"
#include "Platform/tarivoxerror.h"
#include "export_golden_fixture.h"
#include "export_test_support.h"

namespace tarivox {
namespace {

using test::CartellaTemporanea;
using test::ElencoCartella;
using test::SinkScriptato;

struct Xqxe {
  explicit Xqxe(const std::string& cartella, const std::string& nome = "Prova")
      : e(NuovoExportFormatoXQXE(&form, cartella, nome, "/sorgente.txt")) {}
  ProprietarioExportStandard form;
  std::unique_ptr<TExportFormatoXQXE> e;
};

// Opens, lets the test fill the document, writes the general data, saves
// and closes; gives the saved bytes.
std::string Documento(const std::function<void(TExportFormatoXQXE&)>& riempi) {
  CartellaTemporanea dir;
  Xqxe x(dir.Path());
  EXPECT_TRUE(x.e->ApriDocumento(0, 0));
  riempi(*x.e);
  x.e->ScriviDatiGenerali();
  EXPECT_TRUE(x.e->SalvaDocumento());
  x.e->ChiudiDocumento();
  return LeggiFile(dir.Path() + "Prova.XQXE");
}

std::string Tra(const std::string& s, const std::string& da, const std::string& a) {
  const size_t i = s.find(da);
  if (i == std::string::npos) return "<" + da + " not found>";
  const size_t j = s.find(a, i + da.size());
  return s.substr(i + da.size(), j == std::string::npos ? std::string::npos : j - i - da.size());
}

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
  ASSERT_TRUE(x.e->ApriDocumento(1, RicalcoloAnalisi));
  x.e->ScriviDatiGenerali();
  ASSERT_TRUE(x.e->SalvaDocumento());
  x.e->ChiudiDocumento();
  const std::string s = LeggiFile(dir.Path() + "Prova.XQXE");
  EXPECT_EQ(Tra(s, "<TipoDocumento>", "<"), "1");
  EXPECT_EQ(Tra(s, "<Fgs>", "<"), "2147614720");
}

TEST(ExportXQXE, Items) {
  const std::string s = Documento([](TExportFormatoXQXE& e) {
    // A reset item: Flags 512 only; Data 0 is 30/12/1899.
    e.RecEP.Tariffa = "A";
    e.RecEP.DesEstesa = "Primo";
    EXPECT_EQ(e.ScriviVoceEP(e.RecEP), 2);
    e.AzzeraRecord(0);
    // Both descriptions blank.
    e.RecEP.Tariffa = "B";
    e.RecEP.DesRidotta = " ";
    e.RecEP.DesEstesa = "\t";
    EXPECT_EQ(e.ScriviVoceEP(e.RecEP), 3);
    e.AzzeraRecord(0);
    // "senza_ridotta" and a 200-character long text.
    std::string lungo;
    for (int i = 0; i < 200; ++i) lungo += static_cast<char>('a' + i % 26);
    e.RecEP.DesRidotta = "senza_ridotta";
    e.RecEP.DesEstesa = lungo;
    e.RecEP.FlagBit12 = true;
    e.RecEP.Analisi = true;
    e.RecEP.TipoRisorsa = 3;
    e.RecEP.IncMDO = 0.25;
    EXPECT_EQ(e.ScriviVoceEP(e.RecEP), 4);
  });
  EXPECT_EQ(Tra(s, "<EPItem ID=\"2\">", "</EPItem>"),
            "<Tariffa>A</Tariffa><Articolo/><DesRidotta>Primo</DesRidotta><DesEstesa>Primo</DesEstesa><UnMisura/>"
            "<Prezzo1>0</Prezzo1><Prezzo2>0</Prezzo2><Prezzo3>0</Prezzo3><Prezzo4>0</Prezzo4><Prezzo5>0</Prezzo5>"
            "<CnfQt/><IDSpCap>0</IDSpCap><IDCap>0</IDCap><IDSbCap>0</IDSbCap><Data>30/12/1899</Data><DesBreve/>"
            "<IncMDO>0</IncMDO><IncSIC>0</IncSIC><TipoRisorsa>0</TipoRisorsa><Flags>512</Flags><AdrInternet/>");
  EXPECT_EQ(Tra(s, "<EPItem ID=\"3\">", "<UnMisura"),
            "<DesEstesa>descrizione non trovata</DesEstesa><Tariffa>B</Tariffa><Articolo/><DesRidotta/>");
  std::string lungo;
  for (int i = 0; i < 200; ++i) lungo += static_cast<char>('a' + i % 26);
  const std::string ridotta = Tra(s, "<EPItem ID=\"4\">", "<DesEstesa>");
  EXPECT_EQ(ridotta, "<Tariffa/><Articolo/><DesRidotta>" + lungo.substr(0, 57) + " ... " + lungo.substr(200 - 58) +
                         "</DesRidotta>");
  const std::string quarto = Tra(s, "<EPItem ID=\"4\">", "</EPItem>");
  EXPECT_EQ(Tra(quarto, "<Flags>", "<"), "135680");  // 512 + 4096 + 131072
  EXPECT_EQ(Tra(quarto, "<TipoRisorsa>", "<"), "3");
  EXPECT_EQ(Tra(quarto, "<IncMDO>", "<"), "0.25");
  // An analysis with no rows kept: only its header (all zero, texts empty:
  // no header was given).
  EXPECT_EQ(Tra(quarto, "<QxeEPAnalisi>", "</QxeEPAnalisi>"),
            "<IDEP>0</IDEP><SpeseDef>0</SpeseDef><UtiliDef>0</UtiliDef><OneriDef>0</OneriDef><CnfQTDef>0</CnfQTDef>"
            "<Spese/><Utili/><Oneri>0</Oneri><CnfQT/>");
}

TEST(ExportXQXE, AnalysisRowsWaitForTheNextItemWithAnAnalysis) {
  const std::string s = Documento([](TExportFormatoXQXE& e) {
    e.RecAN.Descrizione = " uno ";
    e.RecAN.Tipo = 1;
    e.RecAN.IDEP = 7;
    e.ScriviRigoAnalisi();
    e.AzzeraRecord(1);
    e.RecAN.Descrizione = "due    righe";  // rows are trimmed, not cleaned
    e.ScriviRigoAnalisi();
    e.ScriviVoceEP(e.RecEP);  // no analysis: the rows wait
    e.RecEP.Analisi = true;
    e.ScriviVoceEP(e.RecEP);
    e.ScriviVoceEP(e.RecEP);  // the rows went with the item before
  });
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
    EXPECT_EQ(e.UltimoSuperCapitolo(), nullptr);
    EXPECT_EQ(e.AggiungiSuperCapitolo(" S1 ", "", "Super  uno"), 1);
    EXPECT_EQ(e.AggiungiSuperCapitolo("S2", "Breve", "Lungo"), 2);
    EXPECT_EQ(e.AggiungiCapitolo("C1", "c", "Capitolo"), 1);
    EXPECT_EQ(e.AggiungiCategoria("K1", "k", "Categoria"), 1);
    // A converter may still extend the last levels' texts.
    e.UltimoCapitolo()->DesEstesa += " esteso";
    e.UltimoSuperCapitolo()->DesEstesa += " bis";
    e.ImpostaValoreDG(ElementoDG::DGAnalisi, "SpeseUtili", "-1");
    e.RecDG.DesTarif = "Titolo";
    e.RecDG.Comune = "Cuneo";
    e.RecDG.CampoE = "not in XQXE";
    e.RecDG.PercPrezzi = 1.5;
    e.RecDG.Lunghezza = "0.2|0";
  });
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

TEST(ExportXQXE, SecondGeneralDataDoesNotDuplicateTheLists) {
  const std::string s = Documento([](TExportFormatoXQXE& e) {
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
    v.RigoMis = {10, 11, "Muro", "2", "3.25", "", "1", 2, 1, 0, 0, 0, 0};
    e.ScriviVoceComputo();
    v.RigoMis.ID = 12;
    v.RigoMis.Tipo = 1;
    v.RigoMis.FlagVC = 0;
    e.ScriviVoceComputo();  // the same bill item gets a second row
    e.NuovaVoceComputo();
    v.ID = 2;
    e.ScriviVoceComputo();
  });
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

TEST(ExportXQXE, GoldenListino) {
  CartellaTemporanea dir;
  Xqxe x(dir.Path(), "Listino");
  ASSERT_TRUE(x.e->ApriDocumento(0, 0));
  TExportFormatoXQXE& e = *x.e;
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

TEST(ExportXQXE, OutputChecks) {
  CartellaTemporanea dir;
  SinkScriptato sink;
  // A missing folder is created whole, without a question.
  {
    Xqxe x(dir.Path() + "a/b/");
    ASSERT_TRUE(x.e->ApriDocumento(0, 0));
    x.e->ScriviDatiGenerali();
    EXPECT_TRUE(x.e->SalvaDocumento());
    x.e->ChiudiDocumento();
    EXPECT_TRUE(EsisteFile(dir.Path() + "a/b/Prova.XQXE"));
    EXPECT_TRUE(sink.messaggi.empty());
  }
  // Declining to overwrite: nothing opened, nothing touched.
  test::ScriviFile(dir.Path() + "Prova.XQXE", "vecchio");
  {
    sink.risposte = {id::CANCEL};
    Xqxe x(dir.Path());
    EXPECT_FALSE(x.e->ApriDocumento(0, 0));
    x.e->ChiudiDocumento();
    ASSERT_EQ(sink.messaggi.size(), 1u);
    EXPECT_EQ(sink.messaggi[0].testo, "Il File \"" + dir.Path() + "Prova.XQXE\" gia esiste \r\ncancello e riscrivo?");
    EXPECT_EQ(sink.messaggi[0].titolo, "ATTENZIONE!!!");
    EXPECT_EQ(LeggiFile(dir.Path() + "Prova.XQXE"), "vecchio");
  }
  // A folder that cannot be made: the open says so and fails.
  sink.messaggi.clear();
  {
    Xqxe x(dir.Path() + "Prova.XQXE/sotto/");
    EXPECT_FALSE(x.e->ApriDocumento(0, 0));
    x.e->ChiudiDocumento();
    ASSERT_EQ(sink.messaggi.size(), 1u);
    EXPECT_EQ(sink.messaggi[0].titolo, "ERRORE");
    EXPECT_EQ(sink.messaggi[0].testo.rfind("Impossibile creare la cartella", 0), 0u);
  }
}

TEST(ExportXQXE, StartedByTheEstimatingProduct) {
  CartellaTemporanea dir;
  SinkScriptato sink;
  test::ScriviFile(dir.Path() + "doc.XQXE", "vecchio");
  for (const std::string arg : {"doc.tmp", "doc"}) {
    Xqxe x(dir.Path() + "non/usata/");
    x.form.PrimoArgomento = dir.Path() + arg;
    ASSERT_TRUE(x.e->ApriDocumento(0, 0));
    x.e->ScriviDatiGenerali();
    ASSERT_TRUE(x.e->SalvaDocumento());
    x.e->ChiudiDocumento();
    EXPECT_EQ(LeggiFile(dir.Path() + "doc.XQXE").rfind("<QxeDocumento>", 0), 0u);
    test::ScriviFile(dir.Path() + "doc.XQXE", "vecchio");
  }
  EXPECT_TRUE(sink.messaggi.empty());  // no question, no folder made for the form's path
  EXPECT_FALSE(EsisteCartella(dir.Path() + "non"));
}

// "calcora" would otherwise write "calcora.XQXE" into the working folder and
// "/noCtrlEsec" "/noCtrlEsec.XQXE" at the root: with either switch the
// document goes where the form says, after the usual output check.
TEST(ExportXQXE, StartSwitchesAreNeverTakenForTheOutputFile) {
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
    EXPECT_FALSE(EsisteFile(std::string(arg) + ".XQXE")) << arg;
    EXPECT_TRUE(sink.messaggi.empty()) << arg;
  }
}

TEST(ExportXQXE, CancelAndUnrelatedFilesAreLeftAlone) {
  CartellaTemporanea dir;
  SinkScriptato sink;
  test::ScriviFile(dir.Path() + "Prova.XQXE", "vecchio");
  test::ScriviFile(dir.Path() + "Prova.qxe", "testo QXE di un'altra conversione");
  sink.risposte = {id::OK};
  Xqxe x(dir.Path());
  ASSERT_TRUE(x.e->ApriDocumento(0, 0));
  x.e->ScriviVoceEP(x.e->RecEP);
  x.e->AnnullaDocumento();
  EXPECT_FALSE(x.e->SalvaDocumento());
  x.e->ChiudiDocumento();
  EXPECT_EQ(LeggiFile(dir.Path() + "Prova.XQXE"), "vecchio");
  EXPECT_EQ(LeggiFile(dir.Path() + "Prova.qxe"), "testo QXE di un'altra conversione");
  EXPECT_EQ(ElencoCartella(dir.Path()), (std::vector<std::string>{"Prova.XQXE", "Prova.qxe"}));
}

// Every write of the save made to fail in turn: the message says that
// saving failed, the earlier file keeps its bytes and no temporary is left.
TEST(ExportXQXE, FailedWriteAtEveryPoint) {
  CartellaTemporanea dir;
  SinkScriptato sink;
  test::ScriviFile(dir.Path() + "Listino.XQXE", "vecchio");
  bool salvato = false;
  long n = 1;
  for (; !salvato && n < 10000; ++n) {
    sink.messaggi.clear();
    sink.risposte = {id::OK};  // the overwrite question
    Xqxe x(dir.Path(), "Listino");
    ASSERT_TRUE(x.e->ApriDocumento(0, 0));
    TExportFormatoXQXE& e = *x.e;
    test::LivelliFixture liv{
        [&](const std::string& c, const std::string& b, const std::string& l) {
          return e.AggiungiSuperCapitolo(c, b, l);
        },
        [&](const std::string& c, const std::string& b, const std::string& l) { return e.AggiungiCapitolo(c, b, l); }};
    test::RiempiListinoFixture(e, liv, true);
    e.ScriviDatiGenerali();
    {
      test::GuastoScrittura guasto(n);
      salvato = e.SalvaDocumento();
    }
    e.ChiudiDocumento();
    if (salvato) break;
    ASSERT_EQ(sink.messaggi.size(), 2u) << "write " << n;
    EXPECT_EQ(sink.messaggi[1].titolo, "ERRORE");
    EXPECT_EQ(sink.messaggi[1].flags & 0xF0u, 0x10u);
    EXPECT_EQ(sink.messaggi[1].testo.rfind("Errore durante il salvataggio del documento\r\n", 0), 0u)
        << sink.messaggi[1].testo;
    EXPECT_EQ(LeggiFile(dir.Path() + "Listino.XQXE"), "vecchio") << "write " << n;
    EXPECT_EQ(ElencoCartella(dir.Path()), std::vector<std::string>{"Listino.XQXE"}) << "write " << n;
  }
  EXPECT_TRUE(salvato);
  EXPECT_GT(n, 2) << "the save should write in more than one piece";
  EXPECT_EQ(LeggiFile(dir.Path() + "Listino.XQXE").rfind("<QxeDocumento>", 0), 0u);
}

TEST(ExportXQXE, FileThatCannotBeWritten) {
  CartellaTemporanea dir;
  SinkScriptato sink;
  Xqxe x(dir.Path(), std::string(300, 'n'));  // longer than a file name may be
  ASSERT_TRUE(x.e->ApriDocumento(0, 0));
  x.e->ScriviDatiGenerali();
  EXPECT_FALSE(x.e->SalvaDocumento());
  x.e->ChiudiDocumento();
  ASSERT_EQ(sink.messaggi.size(), 1u);
  EXPECT_EQ(sink.messaggi[0].titolo, "ERRORE");
  EXPECT_EQ(sink.messaggi[0].testo.rfind("Errore durante il salvataggio del documento\r\n", 0), 0u);
  EXPECT_TRUE(ElencoCartella(dir.Path()).empty());
}

TEST(ExportXQXE, WritersNeedAnOpenDocument) {
  Xqxe x("/tmp/");
  EXPECT_THROW(x.e->ScriviVoceEP(x.e->RecEP), TarivoxError);
  EXPECT_THROW(x.e->AggiungiCapitolo("a", "b", "c"), TarivoxError);
  EXPECT_FALSE(x.e->SalvaDocumento());
  x.e->ChiudiDocumento();  // nothing opened: nothing to do
}

}  // namespace
}  // namespace tarivox
