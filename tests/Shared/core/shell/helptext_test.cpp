#include <gtest/gtest.h>

#include <QTextDocument>

#include "Platform/fileutil.h"
#include "Shared/core/TabellaProcedure.h"
#include "Shared/core/shell/helptext.h"
#include "Shared/core/shell/qtesto.h"
#include "Shared/core/shell/rtfreader.h"
#include "qtapp.h"

namespace tarivox {
namespace {

// The visible text of a block.
std::string Visibile(const std::string& rtf) {
  QTextDocument d;
  CaricaRTF(rtf, &d);
  return CP(d.toPlainText());
}

// A block that stands before the general one, a caption that begins a
// longer one written after it, an escaped accent in a caption.
const char* const kFile =
    "{\\rtf1\\ansi{\\fonttbl{\\f1 Arial;}}\r\n"
    "\\pard\\fs28\\b PROCEDURA:Prezzario PAVIA 2012\\b0\\par \r\n"
    "Blocco del 2012.\\par \r\n"
    "INFORMAZIONI GENERALI\\par \r\n"
    "Testo generale.\\par \r\n"
    "\\pard\\fs28\\b PROCEDURA:Prezzario PAVIA\\b0\\par \r\n"
    "Blocco senza anno.\\par \r\n"
    "\\pard\\fs28\\b PROCEDURA:Bases de precios Formato Est\\'e1ndar BC3\\b0\\par \r\n"
    "Ultimo blocco.\\par \r\n"
    "}\r\n";

TEST(TestoAiuto, CaptionThatBeginsAnotherFindsItsOwnBlock) {
  TestoAiuto a;
  a.Carica(kFile);
  const auto breve = a.Blocco("IT", "PROCEDURA:Prezzario PAVIA");
  ASSERT_TRUE(breve);
  EXPECT_NE(Visibile(*breve).find("Blocco senza anno."), std::string::npos);
  EXPECT_EQ(Visibile(*breve).find("2012"), std::string::npos);
  const auto lungo = a.Blocco("IT", "PROCEDURA:Prezzario PAVIA 2012");
  ASSERT_TRUE(lungo);
  // The block stands before the general one and is shown whole.
  EXPECT_NE(Visibile(*lungo).find("Prezzario PAVIA 2012"), std::string::npos);
  EXPECT_NE(Visibile(*lungo).find("Blocco del 2012."), std::string::npos);
}

TEST(TestoAiuto, BlockIsCutAtTheNextMarkerBehindTheEditionsHeader) {
  TestoAiuto a;
  a.Carica(kFile);
  const auto b = a.Blocco("IT", "PROCEDURA:Prezzario PAVIA");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->rfind(IntestazioneRTF("IT") + "fs28\\b Prezzario PAVIA\\b0", 0), 0u);
  EXPECT_EQ(b->substr(b->size() - 2), "}}");
  EXPECT_EQ(b->find("PROCEDURA:"), std::string::npos);
  EXPECT_EQ(a.ChiaveCorrente(), "PROCEDURA:Prezzario PAVIA");
  // The same key again leaves the pane as it is; so does a key not in the text.
  EXPECT_FALSE(a.Blocco("IT", "PROCEDURA:Prezzario PAVIA"));
  EXPECT_FALSE(a.Blocco("IT", "PROCEDURA:Prezzario MANTOVA"));
  EXPECT_FALSE(a.Blocco("IT", "PROCEDURA:"));
  EXPECT_EQ(a.ChiaveCorrente(), "PROCEDURA:Prezzario PAVIA");
}

TEST(TestoAiuto, LastBlockKeepsTheFilesEndingAndAccentsAreMatched) {
  TestoAiuto a;
  a.Carica(kFile);
  const auto b = a.Blocco("ES", "PROCEDURA:Bases de precios Formato Est\xE1ndar BC3");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->substr(b->size() - 20), "Ultimo blocco.\\par }");
  EXPECT_NE(Visibile(*b).find("Est\xE1ndar"), std::string::npos);
}

TEST(TestoAiuto, GeneralBlockIsShownWithoutItsTitle) {
  TestoAiuto a;
  a.Carica(kFile);
  const auto b = a.Blocco("IT", "INFORMAZIONI GENERALI");
  ASSERT_TRUE(b);
  const std::string v = Visibile(*b);
  EXPECT_EQ(v.find("INFORMAZIONI GENERALI"), std::string::npos);
  EXPECT_NE(v.find("Testo generale."), std::string::npos);
  EXPECT_EQ(v.find("Blocco senza anno."), std::string::npos);
  EXPECT_EQ(a.ChiaveCorrente(), "INFORMAZIONI GENERALI\\par");
  // The Brazilian title key carries the size before its paragraph.
  TestoAiuto p;
  p.Carica("{\\rtf1 INFORMA\\'c7\\'c3O GERAL\\fs24\\par Geral.\\par PROCEDURA:X\\par Y}");
  const auto g = p.Blocco("PTB", "INFORMA\xC7\xC3O GERAL");
  ASSERT_TRUE(g);
  EXPECT_EQ(Visibile(*g).find("INFORMA"), std::string::npos);
  EXPECT_NE(Visibile(*g).find("Geral."), std::string::npos);
}

TEST(TestoAiuto, AccentTableReplacesOnlyItsLowerCaseEscapes) {
  EXPECT_EQ(SostituisciAccentiRTF("Est\\'e1ndar \\'E1 \\'9f \\'80 \\'c7"), "Est\xE1ndar \\'E1 \x9F \\'80 \xC7");
}

TEST(TestoAiuto, HeadersOfTheEditions) {
  EXPECT_EQ(IntestazioneRTF("IT").substr(IntestazioneRTF("IT").size() - 10), "\\plain\\f1\\");
  EXPECT_NE(IntestazioneRTF("ES").find("{\\title INFORMACIONES GENERALES}"), std::string::npos);
  EXPECT_NE(IntestazioneRTF("EN").find(";red0\\green0\\blue0 ;}"), std::string::npos);
  EXPECT_EQ(IntestazioneRTF("FR").rfind("{\\rtf1", 0), 0u);
  EXPECT_EQ(IntestazioneRTF("PTB").substr(IntestazioneRTF("PTB").size() - 4), "fs16");
  EXPECT_EQ(IntestazioneRTF("ITA"), "");
}

// Every node of every edition that is not a group finds, in both help files
// of its edition, a block that names it and says something more.
TEST(FileAiuto, EveryProcedureHasItsBlockInBothFiles) {
  for (Edizione e : {Edizione::IT, Edizione::FR, Edizione::EN, Edizione::ES, Edizione::PTB}) {
    const std::string codice = CodiceEdizione(e);
    for (const char* nome : {"Tarivox.", "TarivoxProgramma."}) {
      SCOPED_TRACE(codice + " " + nome);
      const std::string percorso = test::Risorse() + "/" + codice + "/" + nome + codice + ".rtf";
      ASSERT_TRUE(EsisteFile(percorso));
      TestoAiuto a;
      a.Carica(LeggiFile(percorso));
      const auto g = a.Blocco(codice, TitoloGenerale(codice));
      ASSERT_TRUE(g);
      EXPECT_GT(Visibile(*g).size(), 100u);
      for (const Procedura& p : TabellaProcedure(e)) {
        if (p.azione == AzioneProcedura::Generale) continue;
        const auto b = a.Blocco(codice, kMarcaProcedura + p.caption);
        ASSERT_TRUE(b) << p.caption;
        const std::string v = Visibile(*b);
        EXPECT_EQ(v.find(p.caption), 0u) << p.caption << "\n" << v;
        EXPECT_GT(v.size(), p.caption.size() + 60) << p.caption;
      }
    }
  }
}

}  // namespace
}  // namespace tarivox
