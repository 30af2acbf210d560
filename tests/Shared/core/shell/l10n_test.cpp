/*
 * Checks KVL10n, the localization object the program reads through KVL10n(). The tests cover how
 * the language code is found in the settings files and how Inizializza loads each edition's
 * resources or fails with an ATTENTION message. They also cover translation of resource texts and
 * forms, and whether the shipped language files are complete. Each case creates its own
 * CartellaProgramma, so KVL10n() reads that folder's files, and SinkRegistrato records any message
 * shown.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "Platform/fileutil.h"
#include "Shared/core/TabellaProcedure.h"
#include "Shared/core/shell/l10n.h"
#include "Shared/core/shell/qtesto.h"
#include "Shared/core/shell/startup.h"
#include "qtapp.h"

namespace tarivox {
namespace {

using test::CartellaProgramma;
using test::SinkRegistrato;

// Smallest settings file that sets the language: a LANGUAGE section with CurLang, written with
// CRLF line ends.
std::string Ini(const std::string& codice) { return "[LANGUAGE]\r\nCurLang=" + codice + "\r\n"; }

TEST(KVL10n, LanguageComesFromTheFirstSettingsFileFound) {
  struct Caso {
    std::vector<std::pair<std::string, std::string>> file;
    std::string codice;
  };
  // The order of the cases gives the priority: Calcora.RSYS before Calcora-RZM.RSYS before
  // tarivox.RSYS, and IT when none exists. Section and key match ignoring case, and blanks around
  // the value are trimmed.
  const Caso casi[] = {
      {{}, "IT"},
      {{{"Calcora.RSYS", Ini("EN")}, {"Calcora-RZM.RSYS", Ini("FR")}}, "EN"},
      {{{"Calcora-RZM.RSYS", Ini("FR")}, {"tarivox.RSYS", Ini("ES")}}, "FR"},
      {{{"tarivox.RSYS", Ini("ES")}}, "ES"},
      // Found ignoring case, as the program's own file system would.
      {{{"CALCORA.rsys", Ini("PTB")}}, "PTB"},
      {{{"Calcora.RSYS", "[language]\r\ncurlang = EN \r\n"}}, "EN"},
      // A file without the key keeps the Italian edition.
      {{{"Calcora.RSYS", "[ALTRO]\r\nCurLang=FR\r\n"}}, "IT"},
  };
  for (const Caso& c : casi) {
    CartellaProgramma p;
    for (const auto& [nome, testo] : c.file) p.Scrivi(nome, testo);
    EXPECT_EQ(KVL10n().LeggiCurLang(), c.codice);
  }
}

TEST(KVL10n, EditionsFindTheirResources) {
  struct Caso {
    std::string curLang, codice, breve;
  };
  // ITA keeps its full code, while the short code, IT, is what decides that no extra resources are
  // needed.
  const Caso casi[] = {{"FR", "FR", "FR"}, {"PTB", "PTB", "PTB"}, {"EN", "EN", "EN"},
                       {"ES", "ES", "ES"}, {"IT", "IT", "IT"},
                       // Only the first two letters say whether resources are needed.
                       {"ITA", "ITA", "IT"}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.curLang);
    CartellaProgramma p;
    p.Scrivi("Calcora.RSYS", Ini(c.curLang));
    SinkRegistrato sink;
    // Success must come with no message at all.
    EXPECT_TRUE(KVL10n().Inizializza());
    EXPECT_TRUE(sink.messaggi.empty());
    EXPECT_EQ(KVL10n().Codice, c.codice);
    EXPECT_EQ(KVL10n().CodiceBreve, c.breve);
  }
}

TEST(KVL10n, MissingResourcesEndTheProgramWithAnAttentionMessage) {
  {
    // No Resources folder at all: the language file is the first missing.
    CartellaProgramma p(false);
    p.Scrivi("Calcora.RSYS", Ini("FR"));
    SinkRegistrato sink;
    EXPECT_FALSE(KVL10n().Inizializza());
    ASSERT_EQ(sink.messaggi.size(), 1u);
    EXPECT_EQ(sink.messaggi[0].titolo, "ATTENTION");
    // The message names the full path of the first missing file, after the program folder.
    EXPECT_EQ(sink.messaggi[0].testo, "L10n - File not found! \r\n" + p.Cartella() + "Resources/FR/tarivox.FR.LSYS");
    EXPECT_EQ(sink.messaggi[0].flags & 0xFF, 0u);  // only an OK button
    // The code is stored even though initialization failed.
    EXPECT_EQ(KVL10n().Codice, "FR");
  }
  {
    // The language file is there, one of the help files is not.
    CartellaProgramma p(false);
    p.Scrivi("Calcora.RSYS", Ini("FR"));
    // The language file and one help file exist; the missing one gets the generic message with the
    // edition in brackets.
    p.Scrivi("Resources/FR/Tarivox.FR.LSYS", "[Risorse]\n");
    p.Scrivi("Resources/FR/Tarivox.FR.rtf", "{\\rtf1}");
    SinkRegistrato sink;
    EXPECT_FALSE(KVL10n().Inizializza());
    ASSERT_EQ(sink.messaggi.size(), 1u);
    EXPECT_EQ(sink.messaggi[0].testo, "Localization resources are missing.(ver. FR)");
    EXPECT_EQ(sink.messaggi[0].titolo, "ATTENTION");
  }
}

// Lower-case "fr" still finds its resource files, but EdizioneDaCodice rejects it, so no procedure
// table matches it.
TEST(KVL10n, LowerCaseLanguageFindsItsFilesButNoEdition) {
  CartellaProgramma p;
  p.Scrivi("Calcora.RSYS", Ini("fr"));
  SinkRegistrato sink;
  EXPECT_TRUE(KVL10n().Inizializza());
  EXPECT_EQ(KVL10n().Codice, "fr");
  EXPECT_EQ(KVL10n().CodiceBreve, "fr");
  Edizione e;
  EXPECT_FALSE(EdizioneDaCodice(KVL10n().Codice, e));
}

// TraduciForm uses the form's section, here TDlgTrova, to set the window title and to translate
// each child found by object name.
TEST(KVL10n, TranslationsReachResourceTextsAndForms) {
  CartellaProgramma p;
  p.Edizione("FR");
  const TKVL10n& l = KVL10n();
  EXPECT_EQ(l.Testo(ris::RicercaTerminata), "Recherche termin\xE9" "e.");
  // The translated RichiestaConversione text equals the caption of row 3 of the French table.
  EXPECT_EQ(l.Testo(ris::RichiestaConversione), TabellaProcedure(Edizione::FR)[3].caption);
  QWidget form;
  auto* b = new QPushButton(QStringLiteral("&Successivo"), &form);
  b->setObjectName(QStringLiteral("BtnSuccessivo"));
  l.TraduciForm(&form, "TDlgTrova");
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Rechercher"));
  EXPECT_EQ(b->text(), QStringLiteral("&Suivant"));
}

// The Italian file must list every resource with exactly the built-in Italian text. Each other
// language must then have every Italian section and key, each with a non-empty value.
TEST(KVL10n, EveryLanguageFileTranslatesEveryText) {
  const auto italiano = LeggiFileLingua(LeggiFile(test::Risorse() + "/IT/Tarivox.IT.LSYS"));
  ASSERT_FALSE(italiano.empty());
  // The Italian file lists every resource text with the program's own words.
  for (const Risorsa& r : TutteLeRisorse()) {
    ASSERT_TRUE(italiano.at("Risorse").count(r.chiave)) << r.chiave;
    EXPECT_EQ(italiano.at("Risorse").at(r.chiave), r.italiano) << r.chiave;
  }
  for (const char* codice : {"FR", "EN", "ES", "PTB"}) {
    SCOPED_TRACE(codice);
    const auto lingua =
        LeggiFileLingua(LeggiFile(test::Risorse() + "/" + codice + "/Tarivox." + codice + ".LSYS"));
    for (const auto& [sezione, chiavi] : italiano) {
      for (const auto& [chiave, testo] : chiavi) {
        ASSERT_TRUE(lingua.count(sezione) && lingua.at(sezione).count(chiave)) << sezione << "." << chiave;
        EXPECT_FALSE(lingua.at(sezione).at(chiave).empty()) << sezione << "." << chiave;
      }
    }
    // The request node of the tree carries the edition's own text.
    Edizione e;
    ASSERT_TRUE(EdizioneDaCodice(codice, e));
    // The node that opens kPaginaRichiestaConversione must carry the same caption as the language
    // file's RichiestaConversione entry.
    for (const Procedura& p : TabellaProcedure(e)) {
      if (p.form == kPaginaRichiestaConversione) {
        EXPECT_EQ(lingua.at("Risorse").at("RichiestaConversione"), p.caption);
      }
    }
  }
}

TEST(KVL10n, LanguageFileValues) {
  // The parser strips the BOM, skips ";" comments and trims keys and values. It decodes UTF-8 to
  // Latin-1 (C3 A9 becomes E9), turns \n into CRLF and \s into a kept space, and drops a section
  // whose lines have no "=".
  const auto s = LeggiFileLingua("\xEF\xBB\xBF; comment\n[A]\nk = caf\xC3\xA9\\nlinea \n x=\\sdue\\s\n[B]\nsenza uguale\n");
  EXPECT_EQ(s.at("A").at("k"), "caf\xE9\r\nlinea");
  EXPECT_EQ(s.at("A").at("x"), " due ");
  EXPECT_FALSE(s.count("B"));
}

}  // namespace
}  // namespace tarivox
