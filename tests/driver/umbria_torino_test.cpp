// The last Italian price lists run through the driver as their forms run
// them: one source each, read back from the written document, and sources
// of the wrong shape giving an error and no document.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "Platform/fileutil.h"
#include "driver_support.h"

namespace {

namespace fs = std::filesystem;
using namespace tarivox::test::driver;
using Righe = std::vector<std::string>;

const char* const kUmbria = "Elenco prezzi della Regione UMBRIA";
const char* const kVeneziaMestre = "Listini VENEZIA/MESTRE 2008";
const char* const kPoste = "Elenco prezzi POSTE ITALIANE";
const char* const kTassinari = "Bollettino architetti TOSCANA - Ed. TASSINARI";
const char* const kTorino = "Listini CITTA' di TORINO";

TEST(UmbriaTorino, Umbria) {
  Documento d;
  Converti(d, "umbria", {"--caption", kUmbria, "--source", Dato("umbria")});
  Righe voci = Voci(d.doc);
  // The text before the second file's first tag is no item.
  ASSERT_EQ(voci.size(), 10u);
  EXPECT_EQ(voci[2], "4|01.02.0003|Muratura in mattoni pieni|m2|12500|1|1|0");
  EXPECT_EQ(voci[3], "5|01.02.0003.04.01|Intonaco civile su pareti interne|m2|850|1|1|0");
  EXPECT_EQ(voci.back(), "11|05.01|Cordoli in calcestruzzo prefabbricato|m|250|2|2|0");
  EXPECT_EQ(Livelli(d.doc, "QxeDGSuperCapitoli"), (Righe{"1|OPERE EDILI", "2|OPERE STRADALI"}));
}

TEST(UmbriaTorino, Tassinari) {
  // The two files as the form's edit holds them, joined by ";".
  Documento d;
  Converti(d, "tassinari",
           {"--caption", kTassinari, "--source", Dato("tassinari1.txt") + ";" + Dato("tassinari2.txt")});
  Righe voci = Voci(d.doc);
  // The code alone (12.3/01.08) is an item too.
  ASSERT_EQ(voci.size(), 7u);
  EXPECT_EQ(voci[1], "3|12.3/01.06|Intonaco|m2|12.5|1|1|0");
  EXPECT_EQ(voci[5], "7|12.3/01.09|Sabbia|m3|30|1|2|0");
  EXPECT_EQ(Livelli(d.doc, "QxeDGSuperCapitoli"), (Righe{"1|OPERE EDILI", "2|IMPIANTI"}));
}

TEST(UmbriaTorino, VeneziaMestre2008) {
  Documento d;
  Converti(d, "veneziamestre", {"--caption", kVeneziaMestre, "--source", Dato("veneziamestre")});
  EXPECT_NE(d.uscita.testo.find("che dovr"), std::string::npos) << d.uscita.testo;
  Righe voci = Voci(d.doc);
  // The rows of seven and nine fields are items too.
  ASSERT_EQ(voci.size(), 8u);
  EXPECT_EQ(voci[0], "2|F6.07.012.00a|Scavo di sbancamento in terreno di qualsiasi natura fino a 2 m|mc|12.5|1|1|1");
  EXPECT_EQ(voci[7], "9|0B.01.001|Tubo|m|10|2|0|0");
  EXPECT_STREQ(d.doc.select_node("//EPItem[@ID='2']/Prezzo2").node().child_value(), "13");
}

TEST(UmbriaTorino, Poste) {
  Documento d;
  Converti(d, "poste", {"--caption", kPoste, "--source", Dato("poste_prezzo.txt")});
  Righe voci = Voci(d.doc);
  ASSERT_EQ(voci.size(), 4u);
  EXPECT_EQ(voci[0], "2|A1001.a|Murature in mattoni spessore 12 cm compreso trasporto|m2|1234.5|1|1|0");
  EXPECT_EQ(voci[3], "5|A1.004|Ultima voce|cad|10|1|1|0");
}

// Turin writes two QXE files, the works and the materials ("-Mat"), the
// same as the reader tests' golden files; with materiali=no the works file
// alone, and it is the same.
TEST(UmbriaTorino, TorinoDueFileQxe) {
  const std::string golden = std::string(TARIVOX_TESTS_DIR) + "/IT/golden/";
  for (const char* materiali : {"si", "no"}) {
    SCOPED_TRACE(materiali);
    const std::string out = Cartella(std::string("torino-") + materiali);
    Uscita u = Esegui({"--caption", kTorino, "--source", Dato("torino/PREZZI.TO"), "--output-dir", out,
                       "--output-name", "torino", std::string("materiali=") + materiali});
    ASSERT_EQ(u.codice, 0) << u.testo;
    EXPECT_NE(u.testo.find("Ho creato il file "), std::string::npos) << u.testo;
    // The files named as written, not upper-cased.
    EXPECT_NE(u.testo.find(out + "/torino.qxe che dovr\xC3\xA0 essere aperto"), std::string::npos) << u.testo;
    EXPECT_EQ(tarivox::LeggiFile(out + "/torino.qxe"), tarivox::LeggiFile(golden + "torino.qxe"));
    if (std::string(materiali) == "si") {
      EXPECT_NE(u.testo.find(out + "/torino-Mat.qxe\r\n"), std::string::npos) << u.testo;
      EXPECT_EQ(tarivox::LeggiFile(out + "/torino-Mat.qxe"), tarivox::LeggiFile(golden + "torino-Mat.qxe"));
    } else {
      EXPECT_EQ(u.testo.find("torino-Mat"), std::string::npos) << u.testo;
      EXPECT_FALSE(fs::exists(out + "/torino-Mat.qxe"));
    }
    fs::remove_all(out);
  }
  // The materials box has two states only.
  EXPECT_EQ(Esegui({"--caption", kTorino, "--source", Dato("torino/PREZZI.TO"), "--output-dir", Cartella("torino-2"),
                    "--output-name", "torino", "materiali=forse"})
                .codice,
            2);
}

// Sources of the wrong shape: exit 1, the program's message, no document.
TEST(UmbriaTorino, SorgentiSbagliateNessunDocumento) {
  std::string out = Cartella("umbria-torino-errori");
  std::string vuota = Cartella("umbria-torino-vuota");
  struct Caso {
    const char* nome;
    const char* caption;
    std::string sorgente;
    std::string testo;
  };
  const std::vector<Caso> casi = {
      {"Umbria: cartella senza file CA", kUmbria, vuota, "Non sono presenti tutti i files necesari alla conversione"},
      {"Umbria: un file al posto della cartella", kUmbria, Dato("umbria/CA01.txt"), "non esiste"},
      {"Venezia/Mestre 2008: cartella senza file di testo", kVeneziaMestre, vuota,
       "Non sono presenti file validi per la conversione"},
      {"Venezia/Mestre 2008: file di testo senza righe di otto campi", kVeneziaMestre, Dato("umbria"), "nessuna voce"},
      {"Poste: intestazione senza CODICE e U.M.", kPoste, Dato("tassinari1.txt"), "\"CODICE\" e \"U.M.\""},
      {"Tassinari: nessun file scelto", kTassinari, "", "Impossibile aprire il file da convertire"},
      {"Tassinari: un file senza righe del bollettino", kTassinari, Dato("umbria/CA01.txt"), "nessuna voce"},
      {"Torino: un nome di file di nessuna edizione", kTorino, Dato("tassinari1.txt"),
       "Non sono presenti file validi per la conversione"},
      // No line of it is a code line: no record.
      {"Torino: un file di altra forma chiamato come un'edizione", kTorino, Dato("torino/tab-prezzi.txt"),
       "nessuna voce"},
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
  fs::remove_all(vuota);
}

// A price that is no number: exit 0, the item at 0, and a warning names
// its code, the text, the file and the line.
TEST(UmbriaTorino, PrezzoNonNumeroEUnAvviso) {
  struct Caso {
    const char* nome;
    const char* caption;
    std::string sorgente;
    std::string avviso;
  };
  const std::vector<Caso> casi = {
      {"Poste", kPoste, Dato("poste_prezzo_errato.txt"),
       "Il prezzo \"a corpo\" della voce \"A1.002\" non \u00e8 un numero: la voce \u00e8 scritta con prezzo 0. (File: " +
           Dato("poste_prezzo_errato.txt") + ", Riga: 6)"},
      {"Tassinari, nel secondo file", kTassinari, Dato("tassinari1.txt") + ";" + Dato("tassinari_errato.txt"),
       "Il prezzo \"a corpo\" della voce \"13.1/01.02\" non \u00e8 un numero: la voce \u00e8 scritta con prezzo 0. "
       "(File: " + Dato("tassinari_errato.txt") + ", Riga: 3)"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    Documento d;
    Converti(d, "prezzo", {"--caption", c.caption, "--source", c.sorgente});
    EXPECT_NE(d.uscita.testo.find(c.avviso), std::string::npos) << d.uscita.testo;
  }
}

}  // namespace
