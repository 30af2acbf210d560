// The messages the readers of the French, English and Portuguese editions,
// the BC3 browser of the Spanish one and the shared core can raise: each is a text of its edition's language
// file, with the same parts as the program's Italian text.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "EN/WEN_Spon.h"
#include "ES/bc3messaggi.h"
#include "FR/WFR_Batiprix.h"
#include "PTB/WPTB_Volare.h"
#include "Platform/fileutil.h"
#include "Shared/core/messaggi.h"
#include "driver_support.h"

namespace tarivox {
namespace {

std::string Risorse() { return std::string(TARIVOX_TESTS_DIR) + "/../Resources"; }

// The parts (%1 to %9) a text names.
std::set<char> Parti(const std::string& testo) {
  std::set<char> p;
  for (size_t i = 0; i + 1 < testo.size(); ++i)
    if (testo[i] == '%' && testo[i + 1] >= '1' && testo[i + 1] <= '9') p.insert(testo[i + 1]);
  return p;
}

std::vector<Messaggio> Con(std::vector<Messaggio> a, const std::vector<Messaggio>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(Messaggi, OgniMessaggioETestoDelFileDellaSuaLingua) {
  const struct {
    const char* codice;
    std::vector<Messaggio> messaggi;
  } edizioni[] = {
      {"IT", MessaggiComuni()},
      {"FR", Con(MessaggiComuni(), MessaggiFR_Batiprix())},
      {"EN", Con(MessaggiComuni(), MessaggiEN_Spon())},
      {"PTB", Con(MessaggiComuni(), MessaggiPTB_Volare())},
      {"ES", Con(MessaggiComuni(), MessaggiES_BC3())},
  };
  for (const auto& e : edizioni) {
    SCOPED_TRACE(e.codice);
    const auto lingua = LeggiFileLingua(
        LeggiFile(Risorse() + "/" + e.codice + "/Tarivox." + e.codice + ".LSYS"));
    ASSERT_TRUE(lingua.count("Messaggi"));
    const auto& testi = lingua.at("Messaggi");
    std::set<std::string> chiavi;
    for (const Messaggio& m : e.messaggi) {
      EXPECT_TRUE(chiavi.insert(m.chiave).second) << "two messages share the key " << m.chiave;
      const auto t = testi.find(m.chiave);
      ASSERT_NE(t, testi.end()) << m.chiave;
      EXPECT_FALSE(t->second.empty()) << m.chiave;
      EXPECT_EQ(Parti(t->second), Parti(m.italiano)) << m.chiave << ": " << t->second;
      // The Italian file holds the program's own words.
      if (std::string(e.codice) == "IT") EXPECT_EQ(t->second, m.italiano) << m.chiave;
    }
    // No key of the file is left over from a message that is gone.
    for (const auto& [chiave, testo] : testi) EXPECT_TRUE(chiavi.count(chiave)) << chiave;
  }
}

// The French, English and Brazilian readers and the BC3 browser build no
// message from a text of their own: every error, warning and question goes
// through the edition's messages.
TEST(Messaggi, ILettoriNonScrivonoTestiFissi) {
  for (const char* sorgente :
       {"/../Source/FR/WFR_Batiprix.cpp", "/../Source/EN/WEN_Spon.cpp", "/../Source/ES/bc3analisi.cpp",
        "/../Source/ES/bc3frammenti.cpp", "/../Source/ES/bc3interprete.cpp", "/../Source/ES/bc3loader.cpp",
        "/../Source/ES/bc3cache.cpp", "/../Source/ES/bc3database.cpp", "/../Source/ES/forms/WES_BC3.cpp",
        "/driver/modobc3.cpp", "/../Source/PTB/WPTB_Volare.cpp", "/../Source/PTB/V2K_DMProgramma.cpp",
        "/../Source/PTB/V2K_Funzioni.cpp", "/../Source/PTB/forms/WPTB_Volare.cpp"}) {
    std::ifstream f(std::string(TARIVOX_TESTS_DIR) + sorgente, std::ios::binary);
    const std::string testo{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(testo.empty()) << sorgente;
    for (const char* fisso : {"TarivoxError(\"", "Avviso(\"", "errore(\"", "Errore(\"", "ErroreLimite(\"", "UsoBC3(\"",
                              "Errore = \"", "MessaggioVolare(\"", "Rilancia(\"", "TestoErroreVolare(\"",
                              "errore = \""})
      EXPECT_EQ(testo.find(fisso), std::string::npos) << sorgente << ": " << fisso;
  }
}

// The driver's usage errors are the registry's and the driver's own
// messages: in the language of the procedure's edition, its usage lines
// included.
TEST(Messaggi, ErroriDUsoNellaLinguaDellEdizione) {
  using test::driver::Esegui;
  const std::string out = test::driver::Cartella("uso-lingua");
  const std::string cartella = test::driver::Cartella("uso-sorgente");
  const struct {
    const char* caption;
    const char* opzione;
    std::vector<std::string> attesi;
    std::vector<std::string> italiani;  // words that must not be there
  } casi[] = {
      {"Batiprix", "lotti=1",
       {"tarivox-run: option inconnue pour TWinFR_Batiprix : lotti (options : lotto|edizione|manifesti)\n",
        "usage : tarivox-run --caption", "une liste : \xC3\xA9l\xC3\xA9ments s\xC3\xA9par\xC3\xA9s par \",\""},
       {"opzione", "uso:", "lista"}},
      {"SPONS A&B PRICE LIBRARY (xml)", "valuta=lire",
       {"tarivox-run: unknown option for TWinEN_Spon: valuta (the form has no options)\n",
        "usage: tarivox-run --caption \"<caption>\" --source <source>",
        "a list: elements separated by \",\"; in an element \",\" is written \"\\,\" and \"\\\" is written \"\\\\\""},
       {"opzione", "uso:", "lista"}},
      {"Banco de Dados - Volare SQL v. 13 (release 46)", "porta=1", {"tarivox-run: op\xC3\xA7\xC3\xA3o desconhecida para TWinPTB_Volare: porta", "uso: tarivox-run"},
       {"opzione", "elementi", "non ammesso"}},
      {"Prezzario opere edili ed impiantistiche C.C.I.A.A.  CUNEO", "valuta=lire",
       {"tarivox-run: opzione sconosciuta per ", "uso: tarivox-run --caption \"<caption>\" --source <sorgente>",
        "una lista: elementi separati da \",\"; in un elemento \",\" si scrive \"\\,\" e \"\\\" si scrive \"\\\\\""},
       {}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caption);
    const test::driver::Uscita u =
        Esegui({"--caption", c.caption, "--source", cartella, "--output-dir", out, "--output-name", "u", c.opzione});
    EXPECT_EQ(u.codice, 2) << u.testo;
    for (const std::string& a : c.attesi) EXPECT_NE(u.testo.find(a), std::string::npos) << a << "\n" << u.testo;
    for (const std::string& i : c.italiani) EXPECT_EQ(u.testo.find(i), std::string::npos) << i << "\n" << u.testo;
  }
}

}  // namespace
}  // namespace tarivox
