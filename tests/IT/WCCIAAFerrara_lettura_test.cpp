// A workbook that the .xls reader cannot read, given to each Ferrara
// edition: the error names the file in the program's words, with the
// reader's reason after it, and nothing is read.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "IT/WCCIAAFerrara.h"
#include "IT/WCCIAAFerrara2011.h"
#include "IT/WCCIAAFerrara2013.h"
#include "Platform/tarivoxerror.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

std::string Scrivi(const std::string& percorso, const std::string& byte) {
  std::ofstream(percorso, std::ios::binary) << byte;
  return percorso;
}

std::string Primi(const std::string& file, size_t n) {
  std::ifstream f(file, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str().substr(0, n);
}

TEST(CCIAAFerraraLettura, ErroreDelLettoreXlsConIlNomeDelFile) {
  const std::string cartella = test::CartellaTemporanea("ferrara_lettura");
  struct Edizione {
    const char* nome;
    test::Lettore leggi;
    const char* fixture;
  } edizioni[] = {
      {"2008", [](const std::string& s, TExportLivelli& e,
                  ContestoConversione& c) { LeggiPrezzarioCCIAAFerrara(OpzioniCCIAAFerrara{}, s, e, c); },
       "ferrara2008.xls"},
      {"2011", [](const std::string& s, TExportLivelli& e,
                  ContestoConversione& c) { LeggiPrezzarioCCIAAFerrara2011(OpzioniCCIAAFerrara2011{}, s, e, c); },
       "ferrara2011.xls"},
      {"2013", [](const std::string& s, TExportLivelli& e,
                  ContestoConversione& c) { LeggiPrezzarioCCIAAFerrara2013(OpzioniCCIAAFerrara2013{}, s, e, c); },
       "ferrara2013.xls"},
  };
  for (const auto& ed : edizioni) {
    struct Caso {
      std::string file;
      std::string motivo;
    } casi[] = {
        {Scrivi(cartella + ed.nome + "_testo.xls", "non sono un foglio"),
         "il file non \xE8 una cartella di lavoro Excel (.xls)."},
        {Scrivi(cartella + ed.nome + "_troncato.xls", Primi(test::Dato(ed.fixture), 5000)),
         // The reader says which part of the file is missing.
         "il file Excel \xE8 danneggiato o non \xE8 un file .xls valido ("},
    };
    for (const auto& c : casi) {
      try {
        test::Traccia(ed.leggi, c.file);
        ADD_FAILURE() << ed.nome << " read " << c.file;
      } catch (const TarivoxError& e) {
        const std::string atteso = "Impossibile leggere il file \"" + c.file + "\": " + c.motivo;
        EXPECT_EQ(e.TestoCompleto().substr(0, atteso.size()), atteso) << ed.nome;
        EXPECT_EQ(e.TestoCompleto().back(), '.') << ed.nome;
        EXPECT_EQ(e.Resa(), Forma::Proprio) << ed.nome;  // not an "Errore imprevisto"
      }
    }
  }
}

}  // namespace
}  // namespace tarivox
