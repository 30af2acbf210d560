// The QXE text exporter: the exact bytes of the format, the output checks
// and a file that is either whole at the target or not there at all.
#include "Shared/core/exportqxe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/fileutil.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/xmltext.h"
#include "export_golden_fixture.h"
#include "export_test_support.h"

namespace tarivox {
namespace {

using test::CartellaTemporanea;
using test::ElencoCartella;
using test::SinkScriptato;

const std::string kIntestazione = "QXE (Calcora EXCHANGE) - by Kavro\r\n2.00\r\nANSI\r\n";

struct Qxe {
  explicit Qxe(const std::string& cartella, const std::string& nome = "Prova") : e(&form) {
    e.PathRisultato = cartella;
    e.NomeRisultato = nome;
  }
  ProprietarioExportStandard form;
  TExportQXE e;
};

void FinisciEChiudi(TExportQXE& e) {
  e.ScriviDatiGenerali();
  e.ChiudiDocumento();
}

TEST(ExportQXE, OneResetItem) {
  CartellaTemporanea dir;
  Qxe q(dir.Path());
  ASSERT_TRUE(q.e.ApriDocumento(0, 0));
  q.e.RecEP.Tariffa = "01.A";
  q.e.RecEP.DesEstesa = "Scavo";
  q.e.RecEP.UnMisura = "m3";
  EXPECT_EQ(q.e.ScriviVoceEP(q.e.RecEP), 1);
  FinisciEChiudi(q.e);
  // The R line takes the long description when the short one is empty.
  const std::string file = LeggiFile(dir.Path() + "Prova.qxe");
  EXPECT_EQ(file,
            kIntestazione + "@V01.A\r\n@RScavo\r\n@DScavo\r\n@Um3\r\n@P0|0|0|0|0\r\n@I1\r\n@m13|10|0\r\n@9keuro\r\n");
  test::ConfrontaGolden("voce_azzerata.qxe", file);
}

// Lines of one item written alone, after the header.
std::string RigheVoce(const std::function<void(TRecEP&)>& riempi) {
  CartellaTemporanea dir;
  Qxe q(dir.Path());
  EXPECT_TRUE(q.e.ApriDocumento(0, 0));
  riempi(q.e.RecEP);
  q.e.ScriviVoceEP(q.e.RecEP);
  FinisciEChiudi(q.e);
  std::string s = LeggiFile(dir.Path() + "Prova.qxe").substr(kIntestazione.size());
  return s.substr(0, s.find("@m13"));
}

TEST(ExportQXE, ItemLines) {
  struct Caso {
    const char* nome;
    std::function<void(TRecEP&)> riempi;
    std::string righe;
  } casi[] = {
      {"senza_ridotta has no R line",
       [](TRecEP& r) {
         r.DesRidotta = "senza_ridotta";
         r.DesEstesa = "Scavo";
       },
       "@DScavo\r\n@U\r\n@P0|0|0|0|0\r\n@I1\r\n"},
      {"empty sub-item",
       [](TRecEP& r) { r.SubVoce = " scrivi_sub_voce "; },
       "@S\r\n@U\r\n@P0|0|0|0|0\r\n@I1\r\n"},
      {"chapter heading, prices, flags, IDs, date",
       [](TRecEP& r) {
         r.Tariffa = " A ";
         r.Gruppo = "G1";
         r.Articolo = "art";
         r.IsCapitolo = true;
         r.Prezzo1 = 12.5;
         r.Prezzo3 = 0.00001;
         r.FlagBit12 = true;
         r.IDSpCap = 1;
         r.IDCap = 2;
         r.IDSbCap = 3;
         r.Analisi = true;
         r.Data = 46000;
         r.DesBreve = " breve  testo ";
         r.Campo0U = " u ";
       },
       "@VA\r\n@GG1\r\n@Aart\r\n@U\r\n@P12.5|0|1E-5|0|0\r\n@I1\r\n@F1\r\n@H1\r\n@J2\r\n@K3\r\n@N1\r\n@O1\r\n"
       "@Y09/12/2025\r\n@0Bbreve testo\r\n@0Uu\r\n"},
      {"line breaks inside a value become blanks, a | the broken bar",
       [](TRecEP& r) {
         r.Tariffa = "A|1";
         r.DesRidotta = "a|b";
         r.DesEstesa = "riga uno\r\nriga\rdue\nfine|";
         r.UnMisura = "m\r\n";
       },
       "@VA\xA6" "1\r\n@Ra\xA6" "b\r\n@Driga uno riga due fine\xA6\r\n@Um \r\n@P0|0|0|0|0\r\n@I1\r\n"},
      {"a value longer than the buffer's block, mended past it",
       [](TRecEP& r) {
         r.DesRidotta = "senza_ridotta";
         r.DesEstesa = std::string(300000, 'x') + "|\r\ny";
         r.UnMisura = "m|";
       },
       "@D" + std::string(300000, 'x') + "\xA6 y\r\n@Um\xA6\r\n@P0|0|0|0|0\r\n@I1\r\n"},
  };
  for (const auto& c : casi) EXPECT_EQ(RigheVoce(c.riempi), c.righe) << c.nome;
}

// A value is copied and looked at sixteen bytes at a time, its last bytes
// apart: a byte to mend at every place of values from one byte to two and a
// half blocks long, a CR LF pair across two blocks, and a TAB, which stays.
TEST(ExportQXE, ValueMendedWhereverTheByteStands) {
  struct Segno {
    std::string dentro, scritto;
  } segni[] = {{"|", "\xA6"}, {"\n", " "}, {"\r", " "}, {"\r\n", " "}, {"\t", "\t"}};
  for (std::size_t n = 1; n <= 40; ++n)
    for (std::size_t pos = 0; pos < n; ++pos)
      for (const Segno& s : segni) {
        const std::string prima(pos, 'a'), dopo(n - pos - 1, 'b');
        const std::string righe = RigheVoce([&](TRecEP& r) { r.UnMisura = prima + s.dentro + dopo; });
        EXPECT_EQ(righe, "@U" + prima + s.scritto + dopo + "\r\n@P0|0|0|0|0\r\n@I1\r\n")
            << "length " << n << " at " << pos;
      }
}

// Prices are written as FloatToStrXML writes reals everywhere, also where
// the writer takes a shorter way for short decimals: a table of edges and a
// sweep of prices in cents and tenths of a cent.
TEST(ExportQXE, PricesWrittenAsEveryRealIs) {
  std::vector<double> valori = {1, -1, 12.5, -12.5, 0.5, 0.00001, 1e-5, 2.675, 1.00005, 1.0001, 0.1 + 0.2, 1.0 / 3,
                                123456789012345.0, 99999999999999.99, 999999999999999.9, 1e15, 1e16, 1.5e20,
                                4503599627370497.0, 9007199254740993.0, 12.345678901234567, 1234.5, 1e300, 5e-324,
                                // exactly halfway between two 15-digit decimals: rounded away from zero
                                1.000030517578125, -1.000030517578125, 1.000091552734375, 0.500030517578125,
                                // 16th digit 5 but not halfway; fifteen nines rounding up to a power of ten
                                1.0000305175781251, 1.0000305175781248, 9.9999999999999982, 0.99999999999999989, -99999.999999999997,
                                0.000099999999999999991, 1e-4, 1e-5 * 3, 123456789012345.6, 1e21 / 3, 1e-300 / 7,
                                // from 10^11 to 10^15, where four places no longer fit fifteen digits
                                123456789012.5, 100000000000.25, 99999999999.99, 500000000000000.25, 3e14 / 7,
                                999999999999999.5, -99999999999999.99};
  for (int i = 0; i < 3000; ++i) {
    valori.push_back(12.5 + i * 0.01);
    valori.push_back(i * 0.001);
    valori.push_back(-(i * 1.1));
    valori.push_back(1e10 + i * 0.0001);
  }
  // Values of every magnitude with every last bit, from a fixed sequence;
  // the more of them where prices lie, from 1 to 10^15.
  std::uint64_t seme = 88172645463325252ull;
  for (int i = 0; i < 8000; ++i) {
    seme ^= seme << 13, seme ^= seme >> 7, seme ^= seme << 17;
    const int esponente = i < 4000 ? i % 140 - 70 : i % 50;
    valori.push_back(std::ldexp(static_cast<double>(seme >> 11) / 9007199254740992.0 + 0.5, esponente) *
                     (i % 3 == 0 ? -1 : 1));
  }
  CartellaTemporanea dir;
  Qxe q(dir.Path());
  ASSERT_TRUE(q.e.ApriDocumento(0, 0));
  std::string atteso;
  for (std::size_t i = 0; i < valori.size(); i += 5) {
    double* prezzi[] = {&q.e.RecEP.Prezzo1, &q.e.RecEP.Prezzo2, &q.e.RecEP.Prezzo3, &q.e.RecEP.Prezzo4,
                        &q.e.RecEP.Prezzo5};
    atteso += "@P";
    for (std::size_t k = 0; k < 5; ++k) {
      const double v = i + k < valori.size() ? valori[i + k] : 0;
      *prezzi[k] = v;
      atteso += (k ? "|" : "") + FloatToStrXML(v);
    }
    atteso += "\r\n";
    q.e.ScriviVoceEP(q.e.RecEP);
  }
  FinisciEChiudi(q.e);
  std::string scritto;
  const std::string file = LeggiFile(dir.Path() + "Prova.qxe");
  for (std::size_t p = file.find("@P"); p != std::string::npos; p = file.find("@P", p + 1))
    scritto += file.substr(p, file.find("\r\n", p) + 2 - p);
  EXPECT_EQ(scritto, atteso);
}

TEST(ExportQXE, ChapterHeadingFlagLastsOneItem) {
  CartellaTemporanea dir;
  Qxe q(dir.Path());
  ASSERT_TRUE(q.e.ApriDocumento(0, 0));
  q.e.RecEP.IsCapitolo = true;
  q.e.ScriviVoceEP(q.e.RecEP);
  EXPECT_FALSE(q.e.RecEP.IsCapitolo);
  q.e.ScriviVoceEP(q.e.RecEP);
  FinisciEChiudi(q.e);
  const std::string s = LeggiFile(dir.Path() + "Prova.qxe");
  EXPECT_EQ(s.find("@O1"), s.rfind("@O1"));
}

TEST(ExportQXE, AnalysisHeaderOnlyWhenNotReset) {
  CartellaTemporanea dir;
  Qxe q(dir.Path());
  ASSERT_TRUE(q.e.ApriDocumento(0, 0));
  q.e.ScriviDatiGeneraliAnalisi();  // reset values: no line
  q.e.RecDGAN.CnfQT = " \t";        // blank still counts as reset
  q.e.ScriviDatiGeneraliAnalisi();
  q.e.RecAN.IDAnalisi = 7;
  q.e.ScriviDatiGeneraliAnalisi();
  q.e.RecAN.IDVoce = 1;
  q.e.RecAN.Descrizione = "Operaio    comune";
  q.e.RecAN.Flag2 = 1;
  q.e.ScriviRigoAnalisi();
  FinisciEChiudi(q.e);
  EXPECT_EQ(LeggiFile(dir.Path() + "Prova.qxe"),
            kIntestazione + "@0L7|0|0|0| \t\r\n@L1|0|0|Operaio comune|||0|00100\r\n@m13|10|0\r\n@9keuro\r\n");
}

// Integers are written digit pairs at a time up to six digits and by the
// library beyond: every length, both sides of each step, and negatives.
TEST(ExportQXE, IntegersOfEveryLength) {
  const std::int32_t valori[] = {0,      9,       10,      99,      100,        999,         1000,       9999,
                                 10000,  99999,   100000,  123456,  999999,     1000000,     2147483647, -1,
                                 -10,    -999999, -1000000, -2147483647 - 1};
  CartellaTemporanea dir;
  Qxe q(dir.Path());
  ASSERT_TRUE(q.e.ApriDocumento(0, 0));
  std::string atteso;
  for (std::int32_t v : valori) {
    q.e.RecAN.IDVoce = v;
    q.e.RecAN.Tipo = -(v / 3);
    q.e.RecAN.IDEP = v / 7;
    q.e.ScriviRigoAnalisi();
    atteso += "@L" + std::to_string(v) + "|" + std::to_string(-(v / 3)) + "|" + std::to_string(v / 7) + "||||0|00000\r\n";
  }
  FinisciEChiudi(q.e);
  EXPECT_EQ(LeggiFile(dir.Path() + "Prova.qxe"), kIntestazione + atteso + "@m13|10|0\r\n@9keuro\r\n");
}

TEST(ExportQXE, GeneralDataAndLists) {
  CartellaTemporanea dir;
  Qxe q(dir.Path());
  ASSERT_TRUE(q.e.ApriDocumento(0, 0));
  EXPECT_EQ(q.e.AggiungiSuperCapitolo("A"), 1);
  EXPECT_EQ(q.e.AggiungiSuperCapitolo("B  b"), 2);
  EXPECT_EQ(q.e.AggiungiCapitolo("C"), 1);
  TRecDG& d = q.e.RecDG;
  d.Comune = " Cuneo ";  // written as stored
  d.Provincia = " \t ";    // blank: no line
  d.CampoE = "e";
  d.ElencoG = "dropped";
  d.DesTarif = "no tag";
  d.PercPrezzi = 2.5;
  d.ParametroM3 = 0.5;
  d.PartiUguali = "0.2";
  d.Campo9j = "j";
  d.Valuta = "lire";
  FinisciEChiudi(q.e);
  EXPECT_EQ(LeggiFile(dir.Path() + "Prova.qxe"), kIntestazione +
                                                     "@a Cuneo \r\n@ee\r\n@iA|B b\r\n@kC\r\n@m13|10|0.5\r\n@n2.5\r\n"
                                                     "@9a0.2\r\n@9jj\r\n@9klire\r\n");
  EXPECT_EQ(d.ElencoG, "");
  EXPECT_EQ(d.SuperCapitoli, "A|B b");
}

// A "|" inside a value never splits a field: every line keeps the number of
// fields of its tag, and the H reference of an item points to its own
// super-chapter in the i line.
TEST(ExportQXE, BarInsideAValueNeverSplitsAField) {
  CartellaTemporanea dir;
  Qxe q(dir.Path());
  ASSERT_TRUE(q.e.ApriDocumento(0, 0));
  EXPECT_EQ(q.e.AggiungiSuperCapitolo("OPERE | EDILI"), 1);
  const std::int32_t impianti = q.e.AggiungiSuperCapitolo("IMPIANTI");
  q.e.AggiungiCapitolo("SCAVI|RINTERRI");
  q.e.RecEP.Tariffa = "02.001";
  q.e.RecEP.IDSpCap = impianti;
  q.e.RecEP.Analisi = true;
  q.e.ScriviVoceEP(q.e.RecEP);
  q.e.RecAN.IDAnalisi = 3;
  q.e.RecDGAN.Spese = "13|1";
  q.e.ScriviDatiGeneraliAnalisi();
  q.e.RecAN.IDVoce = 1;
  q.e.RecAN.Descrizione = "Tubo PVC | diametro 110";
  q.e.RecAN.Misura = "m|l";
  q.e.RecAN.Qt = "2";
  q.e.RecAN.Prezzo = "4.5";
  q.e.ScriviRigoAnalisi();
  q.e.RecVC.RigoMis.Descrizione = "Parete | nord";
  q.e.ScriviVoceComputo();
  q.e.RecDG.Comune = "Cuneo | CN";
  FinisciEChiudi(q.e);
  const std::string file = LeggiFile(dir.Path() + "Prova.qxe");
  EXPECT_EQ(file, kIntestazione +
                      "@V02.001\r\n@U\r\n@P0|0|0|0|0\r\n@I1\r\n@H2\r\n@N1\r\n"
                      "@0L3|13\xA6" "1|0|0|\r\n"
                      "@L1|0|0|Tubo PVC \xA6 diametro 110|m\xA6l|2|4.5|00000\r\n"
                      "@MParete \xA6 nord|||||00000|0\r\n"
                      "@aCuneo \xA6 CN\r\n"
                      "@iOPERE \xA6 EDILI|IMPIANTI\r\n@kSCAVI\xA6RINTERRI\r\n@m13|10|0\r\n@9keuro\r\n");
  // The reader splits at every "|": the second super-chapter is IMPIANTI.
  const std::size_t i = file.find("@i");
  const std::string riga = file.substr(i + 2, file.find('\r', i) - i - 2);
  EXPECT_EQ(riga.substr(riga.find('|') + 1), "IMPIANTI");
  EXPECT_EQ(q.e.RecDG.SuperCapitoli, "OPERE \xA6 EDILI|IMPIANTI");
}

TEST(ExportQXE, BillItem) {
  CartellaTemporanea dir;
  Qxe q(dir.Path());
  ASSERT_TRUE(q.e.ApriDocumento(0, 0));
  TRecVC& v = q.e.RecVC;
  v.IDCat = 2;
  v.RigoMis = {1, 2, "Parete nord", "2", "3.5", "", "2.7", 1, 1, 0, 0, 1, 18.9};
  v.Quantita = 18.9;
  v.ID = 4;
  q.e.ScriviVoceComputo();
  FinisciEChiudi(q.e);
  EXPECT_EQ(LeggiFile(dir.Path() + "Prova.qxe"),
            kIntestazione + "@B2\r\n@MParete nord|2|3.5||2.7|11001|18.9\r\n@Q18.9\r\n@0I4\r\n@m13|10|0\r\n@9keuro\r\n");
}

TEST(ExportQXE, GoldenListino) {
  CartellaTemporanea dir;
  Qxe q(dir.Path(), "Listino");
  ASSERT_TRUE(q.e.ApriDocumento(0, 0));
  test::LivelliFixture liv{
      [&](const std::string&, const std::string&, const std::string& estesa) {
        return q.e.AggiungiSuperCapitolo(estesa);
      },
      [&](const std::string&, const std::string&, const std::string& estesa) { return q.e.AggiungiCapitolo(estesa); }};
  test::RiempiListinoFixture(q.e, liv, false);
  q.e.ScriviDatiGenerali();
  EXPECT_TRUE(q.e.SalvaDocumento());
  q.e.ChiudiDocumento();
  test::ConfrontaGolden("listino.qxe", LeggiFile(dir.Path() + "Listino.qxe"));
}

TEST(ExportQXE, OutputChecks) {
  CartellaTemporanea dir;
  SinkScriptato sink;
  // A missing folder is created whole, without a question.
  {
    Qxe q(dir.Path() + "a/b/c/");
    ASSERT_TRUE(q.e.ApriDocumento(0, 0));
    FinisciEChiudi(q.e);
    EXPECT_TRUE(EsisteFile(dir.Path() + "a/b/c/Prova.qxe"));
    EXPECT_TRUE(sink.messaggi.empty());
  }
  // An existing file is kept when the user declines, replaced when agrees.
  test::ScriviFile(dir.Path() + "Prova.qxe", "vecchio");
  {
    sink.risposte = {id::CANCEL};
    Qxe q(dir.Path());
    EXPECT_FALSE(q.e.ApriDocumento(0, 0));
    q.e.ChiudiDocumento();
    ASSERT_EQ(sink.messaggi.size(), 1u);
    EXPECT_EQ(sink.messaggi[0].testo, "Il File \"" + dir.Path() + "Prova.qxe\" gia esiste \r\ncancello e riscrivo?");
    EXPECT_EQ(sink.messaggi[0].titolo, "ATTENZIONE!!!");
    EXPECT_EQ(LeggiFile(dir.Path() + "Prova.qxe"), "vecchio");
  }
  {
    sink.risposte = {id::OK};
    Qxe q(dir.Path());
    ASSERT_TRUE(q.e.ApriDocumento(0, 0));
    FinisciEChiudi(q.e);
    EXPECT_EQ(LeggiFile(dir.Path() + "Prova.qxe"), kIntestazione + "@m13|10|0\r\n@9keuro\r\n");
  }
  // A folder that cannot be made: the open says so and fails.
  test::ScriviFile(dir.Path() + "file", "x");
  sink.messaggi.clear();
  {
    Qxe q(dir.Path() + "file/sotto/");
    EXPECT_FALSE(q.e.ApriDocumento(0, 0));
    q.e.ChiudiDocumento();
    ASSERT_EQ(sink.messaggi.size(), 1u);
    EXPECT_EQ(sink.messaggi[0].titolo, "ERRORE");
    EXPECT_NE(sink.messaggi[0].testo.find("Impossibile creare la cartella"), std::string::npos);
  }
}

TEST(ExportQXE, CancelAndEarlyCloseLeaveTheTargetAlone) {
  CartellaTemporanea dir;
  SinkScriptato sink;
  test::ScriviFile(dir.Path() + "Prova.qxe", "vecchio");
  for (bool annulla : {true, false}) {
    Qxe q(dir.Path());
    ASSERT_TRUE(q.e.ApriDocumento(0, 0));
    q.e.RecEP.Tariffa = "X";
    q.e.ScriviVoceEP(q.e.RecEP);
    if (annulla) q.e.AnnullaDocumento();
    q.e.ChiudiDocumento();  // without the general data the document is not complete
    EXPECT_EQ(LeggiFile(dir.Path() + "Prova.qxe"), "vecchio");
    EXPECT_EQ(ElencoCartella(dir.Path()), std::vector<std::string>{"Prova.qxe"});
  }
  // A new file cancelled: nothing at all, even once it was complete.
  for (bool completo : {false, true}) {
    Qxe q(dir.Path(), "Nuovo");
    ASSERT_TRUE(q.e.ApriDocumento(0, 0));
    if (completo) q.e.ScriviDatiGenerali();
    q.e.AnnullaDocumento();
    q.e.ChiudiDocumento();
    EXPECT_FALSE(EsisteFile(dir.Path() + "Nuovo.qxe"));
  }
}

TEST(ExportQXE, FileThatCannotBeCreated) {
  CartellaTemporanea dir;
  SinkScriptato sink;
  Qxe q(dir.Path(), std::string(300, 'n'));  // longer than a file name may be
  EXPECT_FALSE(q.e.ApriDocumento(0, 0));
  q.e.ChiudiDocumento();
  ASSERT_EQ(sink.messaggi.size(), 1u);
  EXPECT_EQ(sink.messaggi[0].titolo, "ERRORE");
  EXPECT_EQ(sink.messaggi[0].testo.rfind("Errore imprevisto\r\nImpossibile creare il file", 0), 0u)
      << sink.messaggi[0].testo;
  EXPECT_TRUE(ElencoCartella(dir.Path()).empty());
}

// The run asks every exporter to save: a QXE file whose general data never
// came is not there, and the user hears of it.
TEST(ExportQXE, SaveWithoutGeneralDataIsAnError) {
  CartellaTemporanea dir;
  SinkScriptato sink;
  Qxe q(dir.Path());
  ASSERT_TRUE(q.e.ApriDocumento(0, 0));
  q.e.ScriviVoceEP(q.e.RecEP);
  EXPECT_FALSE(q.e.SalvaDocumento());
  q.e.ChiudiDocumento();
  ASSERT_EQ(sink.messaggi.size(), 1u);
  EXPECT_EQ(sink.messaggi[0].testo, "Salvataggio del file \"" + dir.Path() + "Prova.qxe\" non riuscito.");
  EXPECT_EQ(sink.messaggi[0].titolo, "ERRORE");
  EXPECT_EQ(sink.messaggi[0].flags & 0xF0u, 0x10u);
  EXPECT_TRUE(ElencoCartella(dir.Path()).empty());
}

TEST(ExportQXE, SecondGeneralDataWritesNothingMore) {
  CartellaTemporanea dir;
  Qxe q(dir.Path());
  ASSERT_TRUE(q.e.ApriDocumento(0, 0));
  q.e.AggiungiCapitolo("C");
  q.e.ScriviDatiGenerali();
  q.e.ScriviDatiGenerali();
  q.e.ChiudiDocumento();
  EXPECT_EQ(LeggiFile(dir.Path() + "Prova.qxe"), kIntestazione + "@kC\r\n@m13|10|0\r\n@9keuro\r\n");
}

// Every write of a conversion made to fail in turn: the failure is reported
// (by the open's message, or by an error that the run shows), the earlier file
// keeps its bytes and no temporary is left.
TEST(ExportQXE, FailedWriteAtEveryPoint) {
  CartellaTemporanea dir;
  SinkScriptato sink;
  test::ScriviFile(dir.Path() + "Listino.qxe", "vecchio");
  std::string completo;
  bool riuscito = false;
  for (long n = 1; !riuscito && n < 200; ++n) {
    sink.messaggi.clear();
    sink.risposte = {id::OK};  // the overwrite question
    std::string errore;
    {
      test::GuastoScrittura guasto(n);
      Qxe q(dir.Path(), "Listino");
      try {
        if (q.e.ApriDocumento(0, 0)) {
          test::LivelliFixture liv{
              [&](const std::string&, const std::string&, const std::string& s) {
                return q.e.AggiungiSuperCapitolo(s);
              },
              [&](const std::string&, const std::string&, const std::string& s) { return q.e.AggiungiCapitolo(s); }};
          test::RiempiListinoFixture(q.e, liv, false);
          q.e.ScriviDatiGenerali();
          riuscito = true;
        }
      } catch (const TarivoxError& e) {
        errore = e.Messaggio();
      }
      q.e.ChiudiDocumento();
    }
    if (riuscito) break;
    EXPECT_EQ(LeggiFile(dir.Path() + "Listino.qxe"), "vecchio") << "write " << n;
    EXPECT_EQ(ElencoCartella(dir.Path()), std::vector<std::string>{"Listino.qxe"}) << "write " << n;
    if (errore.empty()) {
      ASSERT_EQ(sink.messaggi.size(), 2u) << "write " << n;
      EXPECT_EQ(sink.messaggi[1].titolo, "ERRORE");
      EXPECT_EQ(sink.messaggi[1].testo.rfind("Errore imprevisto\r\n", 0), 0u);
    } else {
      EXPECT_EQ(errore.rfind("Salvataggio del file \"" + dir.Path() + "Listino.qxe\" non riuscito.", 0), 0u)
          << errore;
    }
  }
  EXPECT_TRUE(riuscito);
  EXPECT_NE(LeggiFile(dir.Path() + "Listino.qxe"), "vecchio");
}

}  // namespace
}  // namespace tarivox
