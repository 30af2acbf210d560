// The record groups' reset and the owner form's text cleaning.
#include <gtest/gtest.h>

#include <string>

#include "Shared/core/WTarivox.h"
#include "Shared/core/traceexport.h"

namespace tarivox {
namespace {

// Every field set away from both its zero and its reset value.
void RiempiTutto(TExportSuper& e) {
  TRecEP& p = e.RecEP;
  p = {"T", "G", "S", "A", "DR", "DE", "m", 1, 2, 3, 4, 5, "Q", 7, true, 1, 2, 3, true, true, false, 40000, "DB",
       "U", 0.5, 0.25, 9};
  TRecVC& v = e.RecVC;
  v.ID = 3;
  v.IDEP = 44;
  v.RigoMis = {5, 6, "d", "pu", "lu", "la", "hp", 2, 1, 1, 1, 1, 7.5};
  v.Quantita = 2;
  v.DataMis = 40000;
  v.IDSpCat = v.IDCat = v.IDSbCat = 1;
  e.RecDGAN = {1, 2, 3, 4, 5, "13", "10", 6, "cq"};
  e.RecAN = {1, 2, 3, "d", "m", "2", "9.5", true, 1, 1, 1, 1, 8};
  TRecDG& d = e.RecDG;
  d = {"C", "P", "Cm", "O", "E", "I", "DT", "G", "H", "SC", "J", "K", "L", 1, 2, 3, 4, "pu", "lu", "la", "hp",
       "e", "f", "g", "h", "i", "j", "lire", "l"};
}

struct Gruppi {
  TRecEP ep;
  TRecVC vc;
  TRecDGAN dgan;
  TRecAN an;
  TRecDG dg;
};

Gruppi Copia(const TExportSuper& e) { return {e.RecEP, e.RecVC, e.RecDGAN, e.RecAN, e.RecDG}; }

TEST(AzzeraRecord, OtherKindsChangeNothing) {
  for (std::int16_t tipo : {-1, 4, 100}) {
    TExportTraccia e;
    RiempiTutto(e);
    const Gruppi prima = Copia(e);
    e.AzzeraRecord(tipo);
    const Gruppi dopo = Copia(e);
    EXPECT_TRUE(prima.ep == dopo.ep && prima.vc == dopo.vc && prima.dgan == dopo.dgan && prima.an == dopo.an &&
                prima.dg == dopo.dg)
        << "kind " << tipo;
  }
}

TEST(AzzeraRecord, EachKindResetsItsGroupOnly) {
  TExportTraccia e;
  RiempiTutto(e);
  const Gruppi prima = Copia(e);

  e.AzzeraRecord(0);
  TRecEP ep;
  ep.FlagBit9 = true;      // the one flag that starts True
  ep.TipoRisorsa = 9;      // kept from the previous item
  EXPECT_TRUE(e.RecEP == ep);
  EXPECT_TRUE(e.RecAN == prima.an && e.RecDG == prima.dg && e.RecVC == prima.vc);

  e.AzzeraRecord(1);
  TRecAN an;
  an.Prezzo = "0";
  EXPECT_TRUE(e.RecAN == an);
  // Texts "0", not empty; the five defaults of the header stay.
  EXPECT_EQ(e.RecDGAN.Spese, "0");
  EXPECT_EQ(e.RecDGAN.Utili, "0");
  EXPECT_EQ(e.RecDGAN.Oneri, 0);
  EXPECT_EQ(e.RecDGAN.CnfQT, "");
  EXPECT_EQ(e.RecDGAN.IDEP, 1);
  EXPECT_EQ(e.RecDGAN.SpeseDef, 2);
  EXPECT_EQ(e.RecDGAN.UtiliDef, 3);
  EXPECT_EQ(e.RecDGAN.OneriDef, 4);
  EXPECT_EQ(e.RecDGAN.CnfQTDef, 5);
  EXPECT_TRUE(e.RecDG == prima.dg);

  e.AzzeraRecord(2);
  TRecDG dg;
  dg.ParametroM1 = 13;
  dg.ParametroM2 = 10;
  dg.Valuta = "euro";
  EXPECT_TRUE(e.RecDG == dg);
  EXPECT_TRUE(e.RecVC == prima.vc);

  e.AzzeraRecord(3);
  TRecVC vc;
  vc.IDEP = 44;  // the last measured item
  vc.RigoMis.ID = 5;
  vc.RigoMis.IDVV = 6;
  EXPECT_TRUE(e.RecVC == vc);
}

TEST(ProprietarioExportStandard, GenericPairsFoldBlanksAndPoints) {
  ProprietarioExportStandard f;
  struct Caso {
    std::string in, out;
  } casi[] = {
      {"a" + std::string(11, ' ') + "b", "a  b"},  // the passes of four, three, two leave two
      {"a" + std::string(2, ' ') + "b", "a b"},   {"a" + std::string(3, ' ') + "b", "a b"},
      {"a" + std::string(5, ' ') + "b", "a b"},   {"a" + std::string(10, ' ') + "b", "a b"},
      {"a.......b", "a....b"},                    // seven points: four become one, three stay
      {"", ""},
      {"Scavo di sbancamento", "Scavo di sbancamento"},
  };
  for (const auto& c : casi) EXPECT_EQ(f.PulisciTesto(c.in), c.out) << "[" << c.in << "]";
}

// The texts are searched sixteen positions at a time, a short text whole: a
// pair of blanks or a run of points is found wherever it stands, across those
// steps and at the end. The variant for writers hands back the text itself
// when nothing changes and the cleaned text otherwise.
TEST(ProprietarioExportStandard, PatternsAreFoundAtEveryPosition) {
  ProprietarioExportStandard f;
  auto pulisci = [&](const std::string& s) {
    std::string copia;
    const std::string& r = f.PulisciTesto(s, copia);
    EXPECT_EQ(r, f.PulisciTesto(s));
    return r;
  };
  auto stesso = [&](const std::string& s) {
    std::string copia;
    return &f.PulisciTesto(s, copia) == &s;
  };
  for (std::size_t n = 0; n <= 40; ++n) {
    const std::string pulito(n, 'x');
    EXPECT_TRUE(stesso(pulito)) << n;
    for (std::size_t k = 0; k <= n; ++k) {
      const std::string prima(k, 'x'), dopo(n - k, 'y');
      EXPECT_EQ(pulisci(prima + "  " + dopo), prima + " " + dopo) << n << " " << k;
      EXPECT_EQ(pulisci(prima + "...." + dopo), prima + "." + dopo) << n << " " << k;
      EXPECT_TRUE(stesso(prima + ". ." + dopo)) << n << " " << k;
    }
  }
  // More pairs than are sought at once, and a one-byte pattern: still each
  // replaced, and a text with none of them still handed back as it is.
  f.TabSostituzioni0 = {{"ab", "1"}, {"cd", "2"}, {"ef", "3"}, {"gh", "4"}, {"ij", "5"},
                        {"kl", "6"}, {"mn", "7"}, {"op", "8"}, {"qr", "9"}};
  EXPECT_EQ(pulisci("zzzzzzzzzzqr"), "zzzzzzzzzz9");
  EXPECT_EQ(pulisci("zzzzzzzzzzzz"), "zzzzzzzzzzzz");
  f.TabSostituzioni0 = {{"\xDD", "\xD8"}};
  EXPECT_EQ(pulisci("Tubo \xDD 20  mm"), "Tubo \xD8 20 mm");
  EXPECT_EQ(pulisci("Tubo 20 mm"), "Tubo 20 mm");
}

TEST(ProprietarioExportStandard, ConverterPairsComeFirstEachOnce) {
  ProprietarioExportStandard f;
  f.TabSostituzioni0 = {{"a", "aa"}, {"", "x"}, {"\xE0", "a'"}};
  // "a" -> "aa" is applied once (no endless growth); the empty search does
  // nothing; the accent pair then sees the result of the first.
  EXPECT_EQ(f.PulisciTesto("a\xE0  b"), "aaa' b");
  f.CaricaTabSostituzioni();
  EXPECT_TRUE(f.TabSostituzioni0.empty());
  EXPECT_EQ(f.PulisciTesto("a\xE0"), "a\xE0");
}

TEST(ProprietarioExportStandard, ShortDescriptionRule) {
  ProprietarioExportStandard f;
  // Both forms give the same text; the writers' form hands back the text
  // itself when the rule leaves it as it is.
  auto ridotta = [&](const std::string& s) {
    std::string copia;
    const std::string& r = f.PulisciDesRidotta(s, copia);
    EXPECT_EQ(&r == &s, r == s) << "[" << s << "]";  // the base tables raise no false alarm here
    const std::string atteso = f.PulisciDesRidotta(s);
    EXPECT_EQ(r, atteso);
    return atteso;
  };
  std::string t121;
  for (int i = 0; i < 121; ++i) t121 += static_cast<char>('A' + i % 26);
  const std::string r = ridotta(t121);
  EXPECT_EQ(r.size(), 120u);
  EXPECT_EQ(r, t121.substr(0, 57) + " ... " + t121.substr(121 - 58));
  EXPECT_EQ(ridotta(t121.substr(0, 120)), t121.substr(0, 120));
  // Cleaning comes before the length test: 125 characters with a run of six
  // blanks fold to 120 and stay whole.
  const std::string lungo = std::string(60, 'x') + std::string(6, ' ') + std::string(59, 'y');
  EXPECT_EQ(ridotta(lungo), std::string(60, 'x') + " " + std::string(59, 'y'));
  // Byte ED becomes D8 in the short description only.
  EXPECT_EQ(ridotta("cam\xEDn"), "cam\xD8n");
  EXPECT_EQ(f.PulisciTesto("cam\xEDn"), "cam\xEDn");
  EXPECT_EQ(ridotta("Scavo  a mano"), "Scavo a mano");
}

// Only a path is where the estimating product wants the document: the
// switches "calcora" and "/noCtrlEsec" are no output file.
TEST(ProprietarioExportStandard, StartedByTheEstimatingProduct) {
  struct {
    const char* argomento;
    bool avviato;
  } casi[] = {
      {"", false},
      {"calcora", false},
      {"CalCora", false},
      {"/noCtrlEsec", false},
      {"/lavori/computo.qxe", true},
      {"computo.qxe", true},
      {"/noctrlesec", true},  // the switch is exact; anything else is a path
      {"calcora2", true},
  };
  for (const auto& c : casi) {
    ProprietarioExportStandard f;
    f.PrimoArgomento = c.argomento;
    EXPECT_EQ(f.AvviatoDaCalcora(), c.avviato) << c.argomento;
    EXPECT_EQ(ArgomentoPercorso(c.argomento), c.avviato) << c.argomento;
    EXPECT_EQ(f.ArgomentoAvvio(), c.argomento);
  }
}

}  // namespace
}  // namespace tarivox
