#include "IT/WCCIAABergamo95.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Platform/tarivoxerror.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

test::Lettore Lettore(const std::string& citta) {
  return [citta](const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
    LeggiPrezzarioCCIAABergamo95(OpzioniCCIAABergamo95{citta}, sorgente, exp, ctx);
  };
}

// A folder of ".dat" files written on the fly: name, lines.
std::string Cartella(const std::vector<std::pair<std::string, Righe>>& file) {
  std::string c = test::CartellaTemporanea("dat");
  for (const auto& [nome, righe] : file) {
    std::ofstream f(c + nome, std::ios::binary);
    for (const std::string& r : righe) f << r << "\r\n";
  }
  return c;
}

// The fixture walks the files' rules (see data/genera_listini_gruppo1.py).
TEST(CCIAABergamo95, LeggeLivelliPrezziEVociPerBergamo) {
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      // CODI 2, 2, 3, 0, 46: raw codes are cut into 2, 2 and 3 digits joined by ".".
      "SuperCapitolo 1 Codice=\"01\" DesSintetica=\"OPERE EDILI\" DesEstesa=\"OPERE EDILI\"",
      "Capitolo 1 Codice=\"01.02\" DesSintetica=\"Scavi\" DesEstesa=\"Scavi\"",
      "SubCapitolo 1 Codice=\"01.02.003\" DesSintetica=\"Scavi a mano\" DesEstesa=\"Scavi a mano\"",
      // Below the heading: its text in front; one price, the maximum.
      "VoceEP 2 Tariffa=\"01.02.003\" DesRidotta=\"senza_ridotta\" DesEstesa=\"Scavi in terra \\xD8 20\" "
      "UnMisura=\"m\\xB3\" Prezzo1=15000 IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 3 Tariffa=\"01.02.004\" DesRidotta=\"senza_ridotta\" DesEstesa=\"Oneri (Percentuale 8%)\" IDSpCap=1 "
      "IDCap=1",
      "VoceEP 4 Tariffa=\"01.02.005\" DesRidotta=\"senza_ridotta\" DesEstesa=\"Rinterro 10\\xB0\" UnMisura=\"m\" "
      "Prezzo1=12000 IDSpCap=1 IDCap=1",
      // No price record: no unit and no price, nothing of the item before.
      "VoceEP 5 Tariffa=\"01.02.006\" DesRidotta=\"senza_ridotta\" DesEstesa=\"Senza prezzo\" IDSpCap=1 IDCap=1",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario informativo Opere Edili C.C.I.A.A. Bergamo\"",
  };
  EXPECT_EQ(test::Traccia(Lettore("bergamo"), test::Dato("bergamo95")), attese);
}

TEST(CCIAABergamo95, LeAltreCittaScrivonoDuePrezziEIlLoroTitolo) {
  struct Caso {
    const char* citta;
    const char* primaVoce;
    const char* titolo;
  } casi[] = {
      {"verona", "VoceEP 2 Tariffa=\"01.02.003.003\"", "Prezzario informativo Opere Edili C.C.I.A.A. Verona"},
      {"mantova", "VoceEP 2 Tariffa=\"01.02.003.003\"", "Prezzario informativo Opere Edili C.C.I.A.A. Mantova"},
      {"", "VoceEP 2 Tariffa=\"01.02.003\"", "Prezzario informativo Opere Edili Treviso"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.citta);
    Righe t = test::Traccia(Lettore(c.citta), test::Dato("bergamo95"));
    Righe voci;
    for (const std::string& r : t)
      if (r.rfind("VoceEP", 0) == 0) voci.push_back(r);
    ASSERT_EQ(voci.size(), 4u);
    EXPECT_EQ(voci[0].rfind(c.primaVoce, 0), 0u) << voci[0];
    EXPECT_NE(voci[0].find("Prezzo1=12000 Prezzo2=15000"), std::string::npos) << voci[0];
    // "12000|": the missing maximum takes the minimum.
    EXPECT_NE(voci[2].find("Prezzo1=12000 Prezzo2=12000"), std::string::npos) << voci[2];
    EXPECT_EQ(t.back(), std::string("DatiGenerali DesTarif=\"") + c.titolo + "\"");
  }
}

TEST(CCIAABergamo95, CodiciSottoIlTitoloPerCitta) {
  // Dotted codes (no layout file); price codes found ignoring case.
  std::string c = Cartella({{"voci.dat", {"'01.02.003','P','Scavi'", "'01.02.003a','V','in terra'",
                                          "'01.02.003.1','V','in roccia'"}},
                            {"prez.dat", {"'01.02.003A','m3',,,'12000','15000'"}}});
  struct Caso {
    const char* citta;
    Righe codici;
  } casi[] = {
      {"bergamo", {"01.02.003.03a", "01.02.003"}},
      {"verona", {"01.02.003.003a", "01.02.003.003.1"}},
      {"mantova", {"01.02.003.03a", "01.02.003.3.1"}},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.citta);
    Righe codici;
    for (const std::string& r : test::Traccia(Lettore(k.citta), c, "VoceEP")) {
      size_t a = r.find("Tariffa=\"") + 9;
      codici.push_back(r.substr(a, r.find('"', a) - a));
    }
    EXPECT_EQ(codici, k.codici);
  }
  Righe voci = test::Traccia(Lettore("bergamo"), c, "VoceEP");
  EXPECT_NE(voci[0].find("DesEstesa=\"Scavi in terra\" UnMisura=\"m3\" Prezzo1=15000"), std::string::npos) << voci[0];
}

// Codes longer than the layout keep their last characters: codes that
// differ only there stay different, with no trailing separator.
TEST(CCIAABergamo95, CodiciPiuLunghiDellaStruttura) {
  std::string c = Cartella({{"codi.dat", {"2", "2", "3", "0", "46"}},
                            {"voci.dat", {"'0102040A','V','tipo A'", "'0102040B','V','tipo B'",
                                          "'01020401','V','tipo 1'", "'0102041','V','giusto'",
                                          "'0102050','P','Testata'", "'0102050a','V','con lettera'"}},
                            {"prez.dat", {"'0102040A','m',,,'1','1'", "'0102040B','m',,,'2','2'",
                                          "'01020401','m',,,'3','3'", "'0102041','m',,,'4','4'",
                                          "'0102050a','m',,,'6','6'"}}});
  Righe codici;
  for (const std::string& r : test::Traccia(Lettore("bergamo"), c, "VoceEP")) {
    size_t a = r.find("Tariffa=\"") + 9;
    codici.push_back(r.substr(a, r.find('"', a) - a));
  }
  EXPECT_EQ(codici, (Righe{"01.02.040A", "01.02.040B", "01.02.0401", "01.02.041", "01.02.050.50a"}));
}

TEST(CCIAABergamo95, CartelleEFileErrati) {
  struct Caso {
    const char* nome;
    std::vector<std::pair<std::string, Righe>> file;
    const char* messaggio;
  } casi[] = {
      {"senza VOCI", {{"prez.dat", {"'a','m',,,'1','2'"}}},
       "Non sono presenti tutti i files necesari alla conversione"},
      {"CAPI senza CODI", {{"voci.dat", {"'1','V','x'"}}, {"capi.dat", {"'1','Opere'"}}},
       "Il file dei capitoli richiede il file CODI con la struttura dei codici."},
      {"CODI non numerico", {{"voci.dat", {"'1','V','x'"}}, {"codi.dat", {"2", "x"}}},
       "La struttura dei codici contiene \"x\", che non \xE8 un numero intero."},
      {"CODI con una larghezza enorme", {{"voci.dat", {"'1','V','x'"}}, {"codi.dat", {"2000000000", "2", "0", "46"}}},
       "La struttura dei codici contiene \"2000000000\", che non \xE8 una larghezza valida."},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    try {
      test::Traccia(Lettore("bergamo"), Cartella(k.file));
      ADD_FAILURE() << "no error";
    } catch (const TarivoxError& e) {
      EXPECT_EQ(e.Messaggio(), k.messaggio);
    }
  }
}

TEST(CCIAABergamo95, CampiVuotiDopoUnByteNul) {
  // Empty fields are filled in one pass, whatever bytes come before them.
  std::string c = Cartella({{"voci.dat", {"'A','V','x'"}},
                            {"prez.dat", {std::string("'A\0','m',,,'1','2'", 18), "'A','m',,,'3','4'"}}});
  EXPECT_EQ(test::Traccia(Lettore("bergamo"), c, "VoceEP"),
            (Righe{"VoceEP 2 Tariffa=\"A\" DesRidotta=\"senza_ridotta\" DesEstesa=\"x\" UnMisura=\"m\" Prezzo1=4"}));
}

// The chamber's lists write prices with thousands points and a decimal
// comma; the percentage sign is dropped first.
TEST(CCIAABergamo95, PrezziConPuntiDelleMigliaiaEVirgola) {
  struct Caso {
    const char* citta;
    const char* minimo;
    const char* massimo;
    const char* prezzi;
  } casi[] = {
      {"bergamo", "12,50", "", "Prezzo1=12.5"},
      {"bergamo", "12.500", "15.000", "Prezzo1=15000"},
      {"bergamo", "1.234,50", "", "Prezzo1=1234.5"},
      {"bergamo", "12.50", "", "Prezzo1=12.5"},
      // The maximum is compared as a number: 9,50 is below 12,00.
      {"bergamo", "12,00", "9,50", "Prezzo1=12"},
      {"verona", "12,50", "14,75", "Prezzo1=12.5 Prezzo2=14.75"},
      {"verona", "12.500", "0", "Prezzo1=12500 Prezzo2=12500"},
      {"verona", "", "3,5%", "Prezzo1=3.5 Prezzo2=3.5"},
      {"verona", "-2,50", "1.250", "Prezzo1=-2.5 Prezzo2=1250"},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(std::string(k.citta) + " " + k.minimo + "|" + k.massimo);
    std::string c = Cartella({{"voci.dat", {"'A1','V','Scavo'"}},
                              {"prez.dat", {std::string("'A1','m3',,,'") + k.minimo + "','" + k.massimo + "'"}}});
    Righe voci = test::Traccia(Lettore(k.citta), c, "VoceEP");
    ASSERT_EQ(voci.size(), 1u);
    EXPECT_NE(voci[0].find(std::string("UnMisura=\"m3\" ") + k.prezzi), std::string::npos) << voci[0];
  }
}

// A price that is no number is 0 and named with its item, text and line; two
// items of one code take the code's price records in order; rows of one code
// beyond its price records continue the item's text; a price record of no
// item is named; two items whose codes give one code below a heading keep
// their own codes.
TEST(CCIAABergamo95, PrezziNonNumeriEPrezziSenzaVoce) {
  std::string c = Cartella({{"voci.dat", {"'A1','V','Scavo'", "'A2','V','Rinterro'", "'A1','V','Scavo bis'",
                                          "'A3','V','testo su'", "'A3','V','tre righe'", "'A3','V','e cinque'"}},
                            {"prez.dat", {"'A1','',,,'12,00',''", "'A2','m3',,,'n.d.','15,00'",
                                          "'A1','m3',,,'13,00',''", "'B9','m3',,,'9,00',''", "'A3','m',,,'10',''"}}});
  Righe avvisi;
  EXPECT_EQ(test::Traccia(Lettore("verona"), c, "VoceEP", &avvisi),
            (Righe{"VoceEP 2 Tariffa=\"A1\" DesRidotta=\"senza_ridotta\" DesEstesa=\"Scavo\" Prezzo1=12 Prezzo2=12",
                   // The minimum that is no number is 0, as the warning says.
                   "VoceEP 3 Tariffa=\"A2\" DesRidotta=\"senza_ridotta\" DesEstesa=\"Rinterro\" UnMisura=\"m3\" "
                   "Prezzo2=15",
                   "VoceEP 4 Tariffa=\"A1\" DesRidotta=\"senza_ridotta\" DesEstesa=\"Scavo bis\" UnMisura=\"m3\" "
                   "Prezzo1=13 Prezzo2=13",
                   "VoceEP 5 Tariffa=\"A3\" DesRidotta=\"senza_ridotta\" DesEstesa=\"testo su tre righe e cinque\" "
                   "UnMisura=\"m\" Prezzo1=10 Prezzo2=10"}));
  const std::string prez = c + "prez.dat";
  EXPECT_EQ(avvisi,
            (Righe{"Il prezzo \"n.d.\" della voce \"A2\" non \xE8 un numero: la voce \xE8 scritta con prezzo 0. (File: " +
                       prez + ", Riga: 2, Campo: prezzo minimo)",
                   "Il prezzo del codice \"B9\" non appartiene a nessuna voce dell'elenco: non \xE8 scritto. (File: " +
                       prez + ", Riga: 4)"}));

  // Bergamo: items without a letter at their end all take the heading's code.
  std::string t = Cartella({{"voci.dat", {"'01.02.003','P','Scavi'", "'01.02.003.1','V','in terra'",
                                          "'01.02.003.2','V','in roccia'"}}});
  Righe codici;
  for (const std::string& r : test::Traccia(Lettore("bergamo"), t, "VoceEP")) {
    size_t a = r.find("Tariffa=\"") + 9;
    codici.push_back(r.substr(a, r.find('"', a) - a));
  }
  EXPECT_EQ(codici, (Righe{"01.02.003", "01.02.003.2"}));
}

// The price of a record that is no number is written at 0 with its warning:
// the record's other price does not stand in for it, as it does for one left
// empty.
TEST(CCIAABergamo95, PrezzoNonNumeroAZeroSenzaLAltroPrezzo) {
  struct Caso {
    const char* citta;
    const char* minimo;
    const char* massimo;
    const char* voce;
    const char* campo;
  } casi[] = {
      {"bergamo", "12000", "n.d.", "VoceEP 2 Tariffa=\"A1\" DesRidotta=\"senza_ridotta\" DesEstesa=\"Scavo\" UnMisura=\"m3\"",
       "prezzo massimo"},
      {"bergamo", "n.d.", "", "VoceEP 2 Tariffa=\"A1\" DesRidotta=\"senza_ridotta\" DesEstesa=\"Scavo\" UnMisura=\"m3\"",
       "prezzo minimo"},
      {"verona", "12000", "n.d.",
       "VoceEP 2 Tariffa=\"A1\" DesRidotta=\"senza_ridotta\" DesEstesa=\"Scavo\" UnMisura=\"m3\" Prezzo1=12000",
       "prezzo massimo"},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(std::string(k.citta) + " " + k.minimo + "|" + k.massimo);
    std::string c = Cartella({{"voci.dat", {"'A1','V','Scavo'"}},
                              {"prez.dat", {std::string("'A1','m3',,,'") + k.minimo + "','" + k.massimo + "'"}}});
    Righe avvisi;
    EXPECT_EQ(test::Traccia(Lettore(k.citta), c, "VoceEP", &avvisi), Righe{k.voce});
    EXPECT_EQ(avvisi, (Righe{"Il prezzo \"n.d.\" della voce \"A1\" non \xE8 un numero: la voce \xE8 scritta con prezzo 0. "
                             "(File: " + c + "prez.dat, Riga: 1, Campo: " + k.campo + ")"}));
  }
}

// Bergamo writes the maximum alone: a minimum that is no number beside it is
// not written, and the warning says the price the item has (it once said 0
// beside an item at the maximum).
TEST(CCIAABergamo95, MinimoNonNumeroAccantoAlMassimo) {
  std::string c = Cartella({{"voci.dat", {"'A1','V','Scavo'"}}, {"prez.dat", {"'A1','m',,,'n.d.','1'"}}});
  Righe avvisi;
  EXPECT_EQ(test::Traccia(Lettore("bergamo"), c, "VoceEP", &avvisi),
            Righe{"VoceEP 2 Tariffa=\"A1\" DesRidotta=\"senza_ridotta\" DesEstesa=\"Scavo\" UnMisura=\"m\" Prezzo1=1"});
  EXPECT_EQ(avvisi, (Righe{"Il prezzo minimo \"n.d.\" della voce \"A1\" non \xE8 un numero e non \xE8 scritto: la voce "
                           "ha il prezzo massimo 1. (File: " + c + "prez.dat, Riga: 1, Campo: prezzo minimo)"}));
}

// The titles of the super-chapters come in the DOS code page: repaired
// first, then upper-cased.
TEST(CCIAABergamo95, TitoliDeiSuperCapitoliRiparatiPrimaDelMaiuscolo) {
  std::string c = Cartella({{"voci.dat", {"'0100001','V','Scavo'"}},
                            {"codi.dat", {"2", "2", "3", "0", "46"}},
                            {"capi.dat", {"'1','opere\xFE" "edili a 90\xF8 \x8A \x85'"}}});
  Righe t = test::Traccia(Lettore("bergamo"), c, "SuperCapitolo");
  EXPECT_EQ(t, (Righe{"SuperCapitolo 1 Codice=\"01\" DesSintetica=\"OPERE EDILI A 90\\xB0 \\xC8 \\xC0\" "
                      "DesEstesa=\"OPERE EDILI A 90\\xB0 \\xC8 \\xC0\""}));
}

TEST(CCIAABergamo95, CittaDallaDidascalia) {
  EXPECT_EQ(CittaCCIAABergamo95("Prezzi informativi opere edili C.C.I.A.A. MANTOVA"), "mantova");
  EXPECT_EQ(CittaCCIAABergamo95("Prezzi informativi opere edili C.C.I.A.A. VERONA"), "verona");
  EXPECT_EQ(CittaCCIAABergamo95("Prezzi informativi opere edili C.C.I.A.A. BERGAMO"), "bergamo");
  EXPECT_EQ(CittaCCIAABergamo95("Prezzi delle opere edili ed affini TREVISO"), "");
}

}  // namespace
}  // namespace tarivox
