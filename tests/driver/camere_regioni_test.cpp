// The price lists of the chambers of commerce and regions run through the
// driver as their forms run them: one source each, read back from the
// written document, and a source of the wrong shape giving an error and no
// document.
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

const char* const kFerrara2011 = "Prezzi dei materiali e delle opere edili in Ferrara 2011";
const char* const kFerrara = "Prezzi dei materiali e delle opere edili in Ferrara";
const char* const kSardegna = "Prezzario OO.PP. Regione SARDEGNA Secondo Aggiornamento";
const char* const kPiemonte = "Prezzario Regione Piemonte seconda Edizione";
const char* const kMilano = "Prezzi informativi opere edili C.C.I.A.A. MILANO";

TEST(CamereRegioni, Ferrara2011) {
  Documento d;
  Converti(d, "ferrara2011", {"--caption", kFerrara2011, "--source", Dato("ferrara2011.xls")});
  Righe voci = Voci(d.doc);
  ASSERT_EQ(voci.size(), 7u);
  EXPECT_EQ(voci.front(), "2|A.01.02.03.01|Scavo di sbancamento: fino a 2 m|m3|12.5|1|1|1");
  EXPECT_EQ(voci.back(), "8|A.02.01.01.01|dopo nove righe vuote|m|1|1|1|1");
  EXPECT_STREQ(d.doc.select_node("//QxeDGDatiGenerali/DesTarif").node().child_value(),
               "Prezzario C.C.I.A.A. Ferrara");
}

// An item whose text goes on in the next row keeps its words apart. Price
// texts are read the Italian way in every edition; one that is no number is
// written at 0 and quoted, as the cell holds it, by a warning.
TEST(CamereRegioni, Ferrara2011TestoCheSegueEPrezzoIlleggibile) {
  Documento d;
  Converti(d, "ferrara2011-seguito", {"--caption", kFerrara2011, "--source", Dato("ferrara2011_seguito.xls")});
  EXPECT_EQ(Voci(d.doc), (Righe{"2|C.05.01.02.01|Voce continua nella riga dopo|m|3|0|0|0",
                                "3|C.05.01.02.02|Voce seguente|m|4|0|0|0"}));
  const char* const kFerrara2013 = "Prezzi dei materiali e delle opere edili in Ferrara 2013";
  struct Caso {
    const char* caption;
    const char* file;
    Righe voci;
    std::string avviso;  // empty: no warning
  } casi[] = {
      {kFerrara2011, "ferrara2011_prezzo_migliaia.xls", {"2|A.01.01.01.01|Scavo|m3|1234.5|0|0|0"}, ""},
      {kFerrara2013, "ferrara2013_prezzo_errato.xls",
       {"2|A.01.01.01.01|Voce buona|m|1.5|0|0|0", "3|A.01.01.01.02|Voce cara|m|1234.5|0|0|0"}, ""},
      {kFerrara, "ferrara2008_prezzo_virgola.xls",
       {"2|A.01.01.01.01|Voce buona|m|1.5|0|0|0", "3|A.01.01.01.02|Voce con la virgola|m|3.2|0|0|0"}, ""},
      {kFerrara2011, "ferrara2011_prezzo_nd.xls", {"2|A.01.01.01.01|Scavo|m3|0|0|0|0"},
       "Il prezzo \"n.d. \u20ac\" della voce \"A.01.01.01.01\" non \u00e8 un numero: la voce \u00e8 scritta con prezzo "
       "0. (File: " + Dato("ferrara2011_prezzo_nd.xls") + ", Tabella: Prezzi, Riga: 3, Campo: D)"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.file);
    Documento p;
    Converti(p, "ferrara-prezzi", {"--caption", c.caption, "--source", Dato(c.file)});
    EXPECT_EQ(Voci(p.doc), c.voci);
    if (c.avviso.empty())
      EXPECT_EQ(p.uscita.testo.find("Il prezzo"), std::string::npos) << p.uscita.testo;
    else
      EXPECT_NE(p.uscita.testo.find(c.avviso), std::string::npos) << p.uscita.testo;
  }
}

TEST(CamereRegioni, Ferrara2008E2009) {
  Documento d8, d9;
  Converti(d8, "ferrara2008", {"--caption", kFerrara, "--source", Dato("ferrara2008.xls")});
  Converti(d9, "ferrara2009", {"--caption", kFerrara, "--source", Dato("ferrara2009.xls")});
  // The last sheet's name tells the edition: "D.07.02" is a sub-chapter in
  // 2008 only.
  EXPECT_EQ(Livelli(d8.doc, "QxeDGSubCapitoli").size(), 3u);
  EXPECT_EQ(Livelli(d9.doc, "QxeDGSubCapitoli").size(), 2u);
  EXPECT_EQ(Voci(d8.doc)[5], "7|A.01.04.12.03.01|Noli a caldo autocarro|ora|40|1|1|3");
  EXPECT_EQ(Voci(d9.doc)[5], "7|A.01.04.12.03.01|Noli autocarro|ora|40|1|1|2");
}

// The Sardinia folder: items, then analyses whose rows refer to them.
TEST(CamereRegioni, Sardegna2000) {
  Documento d;
  Converti(d, "sardegna", {"--caption", kSardegna, "--source", Dato("sardegna")});
  Righe voci = Voci(d.doc);
  ASSERT_EQ(voci.size(), 15u);
  EXPECT_EQ(voci[10], "12|B.02.1|Malta cementizia dosata a 300 kg|m3|75000|2|3|0");
  EXPECT_EQ(Livelli(d.doc, "QxeDGSuperCapitoli"),
            (Righe{"1|COSTI ELEMENTARI", "2|SEMILAVORATI", "3|LAVORAZIONI FINITE"}));
  // The reference row of the last analysis points at the B item's ID.
  pugi::xpath_node rigo = d.doc.select_node("//EPItem[@ID='16']//*[IDEP='12']");
  EXPECT_TRUE(rigo) << "no analysis row referring to item 12";
  EXPECT_STREQ(d.doc.select_node("//QxeDGAnalisi/SpeseGenerali").node().child_value(), "15");
}

// A Sardinia record whose price is "n.d.": every item written, that one at
// 0, and a warning naming its code, the text, the file and the line.
TEST(CamereRegioni, Sardegna2000PrezzoIlleggibile) {
  std::string sorgente = Cartella("sardegna-nd");
  {
    std::ofstream f(sorgente + "/A0101 NOLI.txt", std::ios::binary);
    f << "A.0101\xA7Operaio specializzato\xA7ora\xA7" "25.000\r\n"
         "A.0102\xA7Operaio comune\xA7ora\xA7n.d.\r\n"
         "A.0103\xA7Manovale\xA7ora\xA7" "20.000\r\n";
  }
  Documento d;
  Converti(d, "sardegna-nd", {"--caption", kSardegna, "--source", sorgente});
  Righe voci = Voci(d.doc);
  ASSERT_EQ(voci.size(), 4u);
  EXPECT_EQ(voci[2], "4|A.0102|Operaio comune|ora|0|1|1|0");
  EXPECT_NE(d.uscita.testo.find("\"n.d.\""), std::string::npos) << d.uscita.testo;
  EXPECT_NE(d.uscita.testo.find("\"A.0102\""), std::string::npos) << d.uscita.testo;
  EXPECT_NE(d.uscita.testo.find("A0101 NOLI.txt, Riga: 2"), std::string::npos) << d.uscita.testo;
  fs::remove_all(sorgente);
}

// The Piedmont folder in euro: the list's "Ý" written as "Ø".
TEST(CamereRegioni, Piemonte2001InEuro) {
  Documento d;
  Converti(d, "piemonte", {"--caption", kPiemonte, "--source", Dato("piemonte"), "valuta=euro"});
  Righe voci = Voci(d.doc);
  ASSERT_EQ(voci.size(), 20u);
  EXPECT_EQ(voci[3], "5|03.01.001.001.001|Muratura in mattoni pieni spessore 12 cm|m2|23.24|1|1|1");
  // The heading still pending at the end of its file is written; it has no euro price.
  EXPECT_EQ(voci[11], "13|03.01.002.001|Tavolati|m2|0|1|1|1");
  EXPECT_EQ(voci[14], "16|15.01.001.001.001|Tubi in PVC serie pesante diametro 110 con giunto \u00d8 110|m|4.65|2|2|0");
  EXPECT_STREQ(d.doc.select_node("//QxeDGDatiGenerali/DesTarif").node().child_value(), "Prezzario Regione Piemonte");
  // A currency the form cannot express is a usage error.
  Uscita u = Esegui({"--caption", kPiemonte, "--source", Dato("piemonte"), "--output-dir", Cartella("piemonte-uso"),
                     "--output-name", "x", "valuta=dollari"});
  EXPECT_EQ(u.codice, 2) << u.testo;
  fs::remove_all(Cartella("piemonte-uso"));
}

// The Milan folder with every chapter and two price columns.
TEST(CamereRegioni, Milano2004) {
  Documento d;
  Converti(d, "milano",
           {"--caption", kMilano, "--source", Dato("milano"), "capitoli=tutti", "prezzi=PMIN_1,PMAX_1"});
  Righe voci = Voci(d.doc);
  // "tutti" takes the third chapter too.
  ASSERT_EQ(voci.size(), 7u);
  EXPECT_EQ(voci[0], "2|A010101A|Scavo a sezione aperta: fino a 2 m|m\u00b2|12.5|1|1|1");
  EXPECT_EQ(voci[3], "5|C0101001|Altro capitolo Voce di un capitolo non scelto||0|3|4|0");
  EXPECT_EQ(voci[6], "8|B010101C|Tubi in metallo: Ultima voce|cad|0|2|3|2");
  EXPECT_EQ(Livelli(d.doc, "QxeDGSubCapitoli"), (Righe{"1|SCAVI e movimenti di terra", "2|TUBAZIONI"}));
  EXPECT_STREQ(d.doc.select_node("//QxeDGDatiGenerali/DesTarif").node().child_value(),
               "Prezzario  C.C.I.A.A. Milano");
}

// Items right under a heading, and a table that ends with a heading: every
// item once, the last heading a sub-chapter.
TEST(CamereRegioni, Milano2004VociSottoIntestazioneEFineTabella) {
  Documento d;
  Converti(d, "milano-intestazione", {"--caption", kMilano, "--source", Dato("milano_casi/voci_sotto_intestazione"),
                                      "capitoli=tutti", "prezzi=PMIN_1"});
  EXPECT_EQ(Voci(d.doc), (Righe{"2|A0101001|Scavo a mano|m3|9|1|1|1", "3|A0101002|Scavo con mezzi|m3|10|1|1|1",
                                "4|A0101003|Scavo in roccia|m3|11|1|1|1"}));
  Documento f;
  Converti(f, "milano-fine", {"--caption", kMilano, "--source", Dato("milano_casi/intestazione_ultima"),
                              "capitoli=tutti", "prezzi=PMIN_1"});
  EXPECT_EQ(Voci(f.doc), (Righe{"2|A0102001|Muratura in mattoni di spessore 12 cm||0|1|2|0"}));
  EXPECT_EQ(Livelli(f.doc, "QxeDGSubCapitoli"), (Righe{"1|SCAVI"}));
}

// The choices of the Milan form: refused ones exit 1 with its message, a
// column it does not have is a usage error.
TEST(CamereRegioni, Milano2004Scelte) {
  std::string out = Cartella("milano-scelte");
  struct Caso {
    std::vector<std::string> opzioni;
    int codice;
    const char* testo;
  };
  const std::vector<Caso> casi = {
      {{"capitoli=tutti"}, 1, "Selezionare almeno un PREZZO da convertire"},
      {{"prezzi=PMIN_1"}, 1, "Selezionare almeno un CAPITOLO da convertire"},
      {{"capitoli=A01", "prezzi=PMIN_1,PMAX_1,PMIN_2,PMAX_2,PMIN_3,PMAX_3"}, 1, "Sono stati gi\u00e0 indicati 5 prezzi"},
      {{"capitoli=A01", "prezzi=PREZZO"}, 2, "PREZZO"},
  };
  int n = 0;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.testo);
    std::vector<std::string> a = {"--caption", kMilano, "--source", Dato("milano"), "--output-dir", out,
                                  "--output-name", "m" + std::to_string(n++)};
    a.insert(a.end(), c.opzioni.begin(), c.opzioni.end());
    Uscita u = Esegui(a);
    EXPECT_EQ(u.codice, c.codice) << u.testo;
    EXPECT_NE(u.testo.find(c.testo), std::string::npos) << u.testo;
  }
  EXPECT_TRUE(fs::is_empty(out));
  fs::remove_all(out);
}

// Sources of the wrong shape: exit 1, the program's message, no document.
TEST(CamereRegioni, SorgentiSbagliateNessunDocumento) {
  std::string out = Cartella("camere-errori");
  std::string sorgenti = Cartella("camere-sorgenti");
  std::string spazzatura = sorgenti + "/spazzatura.xls";
  {
    std::ofstream f(spazzatura, std::ios::binary);
    for (int i = 0; i < 8192; ++i) f.put(static_cast<char>((i * 7919) % 251));
  }
  struct Caso {
    const char* nome;
    const char* caption;
    std::string sorgente;
    const char* testo;
  };
  std::string vuota = Cartella("camere-vuota");
  const std::vector<Caso> casi = {
      {"Sardegna: cartella senza file di testo", kSardegna, vuota, "Non sono presenti tutti i files necesari"},
      {"Piemonte: cartella senza file di testo", kPiemonte, vuota, "nessuna voce"},
      {"Piemonte: un file al posto della cartella", kPiemonte, Dato("ferrara2011.xls"), "non esiste"},
      {"Milano: cartella senza le quattro tabelle", kMilano, Dato("piemonte"),
       "Non sono presenti tutti i files necesari alla conversione"},
      {"Ferrara 2011: byte senza senso", kFerrara2011, spazzatura, "ERRORE"},
      {"Ferrara 2011: dieci descrizioni vuote in testa", kFerrara2011, Dato("ferrara2011_vuoto.xls"),
       "nessuna voce"},
      {"Ferrara: byte senza senso", kFerrara, spazzatura, "ERRORE"},
  };
  int n = 0;
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    Uscita u = Esegui({"--caption", c.caption, "--source", c.sorgente, "--output-dir", out, "--output-name",
                       "x" + std::to_string(n++)});
    EXPECT_EQ(u.codice, 1) << u.testo;
    EXPECT_NE(u.testo.find(c.testo), std::string::npos) << u.testo;
  }
  EXPECT_TRUE(fs::is_empty(out));
  fs::remove_all(out);
  fs::remove_all(sorgenti);
  fs::remove_all(vuota);
}

}  // namespace
