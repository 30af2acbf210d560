// The Cuneo and DEI 2000 wizards end to end, offscreen: a source chosen, an
// output named, the two clicks, and the document read back; a cancel in the
// middle of a run, a declined overwrite, the start by the estimating product,
// and the factory that the main window calls.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <filesystem>
#include <pugixml.hpp>

#include "App/formfactory.h"
#include "IT/forms/WCCIAACuneo.h"
#include "IT/forms/WDEI2000.h"
#include "Shared/core/TabellaProcedure.h"
#include "Shared/core/forms/formtest.h"
#include "convertitoretest.h"

namespace tarivox {
namespace {

namespace fs = std::filesystem;
using test::App;

// Captions passed to each form's constructor; the Cuneo one keeps its two spaces after
// "C.C.I.A.A." as written.
const char* const kCuneo = "Prezzario opere edili ed impiantistiche C.C.I.A.A.  CUNEO";
const char* const kDei = "Prezzari per l'edilizia - DEI - 2000";

using test::Dato;

// Code and long text of every item, and the level IDs.
std::vector<std::string> Voci(const std::string& file) {
  // Five fields after the ID, so every expected line in this file reads ID|code|long
  // text|IDSpCap|IDCap|IDSbCap; units and prices are not compared here.
  return test::VociDocumento(file, {"Tariffa", "DesEstesa", "IDSpCap", "IDCap", "IDSbCap"});
}

// Each test writes into the fresh "it" folder made by SetUp, so checks such as
// fs::is_empty(uscita) see only what that test's own run left behind.
class ConvertitoriTest : public test::ConvertitoreFormTest {
 protected:
  const char* NomeCartella() const override { return "it"; }
};

TEST_F(ConvertitoriTest, CuneoDallaFormAlDocumento) {
  TWinCCIAACuneo f(nullptr, kCuneo);
  // The fake open dialog hands over the source and the output is named "cuneo" in uscita, so the
  // document is expected at uscita + "cuneo.XQXE".
  Prepara(f, Dato("cuneo.txt"), "cuneo");
  ASSERT_EQ(dialoghi.aperture.size(), 1u);
  EXPECT_EQ(dialoghi.aperture[0].Filter, "File di Testo(*.txt)|*.txt|Tutti i Files (*.*)|*.*");
  test::Sink sink;
  // As in the other wizards, the first click leaves the settings page and the second runs the
  // conversion.
  f.BtnAvanti->click();
  f.BtnAvanti->click();
  EXPECT_TRUE(sink.messaggi.empty());
  ASSERT_EQ(dialoghi.risultati.size(), 1u);
  EXPECT_TRUE(dialoghi.risultati[0].startsWith("Ho creato il file\r\n"));
  EXPECT_EQ(f.result(), QDialog::Accepted);
  // IDs start at 2 and rise by one per item. For example, "Ritorno" (02.A.01.04) follows the 02.B
  // items with IDSpCap 1 but IDCap 2, and the percentage texts keep their wording inside the long
  // text.
  EXPECT_EQ(Voci(uscita + "cuneo.XQXE"),
            (std::vector<std::string>{
                "2|01.A.01.01|Scavo a sezione aperta|1|1|0",
                "3|01.A.02.01.a|Scavo a mano in terreno di qualsiasi natura fino a 2 m|1|1|1",
                "4|01.A.02.01.b|Scavo a mano in terreno di qualsiasi natura oltre 2 m (in percentuale 2.5%)|1|1|1",
                "5|02.B.01.01|Tubo in rame|2|2|0",
                "6|02.B.01.02|Oneri sicurezza|2|2|0",
                "7|02.B.01.03|Maggiorazione (in percentuale 10%)|2|2|0",
                "8|02.A.01.04|Ritorno|1|2|0",
                "9|02.A.01.05|Voce corta|1|2|0",
            }));
}

TEST_F(ConvertitoriTest, Dei2000DallaFormAlDocumento) {
  TWinDei2000 f(nullptr, kDei);
  Prepara(f, Dato("dei2000.txt"), "dei");
  f.BtnAvanti->click();
  f.BtnAvanti->click();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  std::vector<std::string> voci = Voci(uscita + "dei.XQXE");
  // Eight items, of which only the first and the last are compared in full.
  ASSERT_EQ(voci.size(), 8u);
  EXPECT_EQ(voci[0], "2|A01001|Scavo generico|0|0|0");
  // The form's own substitution pair reaches the document.
  EXPECT_EQ(voci[7], "9|Z00099|Altre opere Tubo \xC3\x98 20|0|0|0");
}

// A converter whose progress step clicks the forward button, as the user
// does while the run reads: the click reaches the form's handler while the
// button reads "Annulla".
class TWinCuneoInterrotto : public TWinCCIAACuneo {
 public:
  using TWinCCIAACuneo::TWinCCIAACuneo;
  // Counts progress steps; the click is sent on the third, so it falls inside the run rather than
  // before or after it.
  int passi = 0;
  // Caption of the forward button at the moment of the click; "Annulla" there proves the click
  // arrived mid-run.
  QString didascaliaAlClic;
  void AvanzaProgresso() override {
    // The base step runs first, then the simulated click, so the form's own progress keeps
    // advancing up to the cancel.
    TWinCCIAACuneo::AvanzaProgresso();
    if (++passi == 3) {
      didascaliaAlClic = BtnAvanti->text();
      BtnAvanti->click();
    }
  }
};

TEST_F(ConvertitoriTest, AnnullaDuranteLaConversione) {
  TWinCuneoInterrotto f(nullptr, kCuneo);
  Prepara(f, Dato("cuneo.txt"), "interrotto");
  test::Sink sink;
  f.BtnAvanti->click();
  f.BtnAvanti->click();
  EXPECT_EQ(f.didascaliaAlClic, "Annulla");
  EXPECT_TRUE(sink.messaggi.empty());
  ASSERT_EQ(dialoghi.risultati.size(), 1u);
  EXPECT_EQ(dialoghi.risultati[0], "ATTENZIONE!!!\r\nConversione interrotta!!!");
  // An empty folder shows that the cancel removed the document and any temporary file the run had
  // begun.
  EXPECT_TRUE(fs::is_empty(uscita)) << "no document, no temporary file";
  EXPECT_FALSE(f.isVisible());
  // A cancelled run leaves the dialog Rejected, unlike the Accepted result of a completed run.
  EXPECT_EQ(f.result(), QDialog::Rejected);
}

TEST_F(ConvertitoriTest, SovrascritturaRifiutataLasciaIlFileComEra) {
  std::string esistente = uscita + "dei.XQXE";
  test::ScriviFile(esistente, "documento di prima");
  TWinDei2000 f(nullptr, kDei);
  Prepara(f, Dato("dei2000.txt"), "dei");
  // The sink answers the overwrite question with CANCEL, so the run stops at that question.
  test::Sink sink({id::CANCEL});
  f.BtnAvanti->click();
  f.BtnAvanti->click();
  ASSERT_EQ(sink.messaggi.size(), 1u);
  EXPECT_EQ(sink.messaggi[0].testo, "Il File \"" + esistente + "\" gia esiste \r\ncancello e riscrivo?");
  EXPECT_EQ(sink.messaggi[0].titolo, "ATTENZIONE!!!");
  // The contents are unchanged: the refusal takes effect before anything is written.
  EXPECT_EQ(test::LeggiTutto(esistente), "documento di prima");
  ASSERT_EQ(dialoghi.risultati.size(), 1u);
  EXPECT_EQ(dialoghi.risultati[0], "ATTENZIONE!!!\r\nConversione interrotta!!!");
  EXPECT_FALSE(f.isVisible());
}

TEST_F(ConvertitoriTest, AvviatoDalProgrammaDiComputoScriveDoveGliEDetto) {
  std::string richiesto = uscita + "dalprogramma.tmp";
  test::ScriviFile(uscita + "dalprogramma.XQXE", "vecchio");
  // Argomento supplies the output path as the estimating program would. The requested name ends in
  // .tmp, yet the document appears as "dalprogramma.XQXE" beside it, replacing the old one without
  // a question.
  test::Argomento arg(richiesto);
  TWinCCIAACuneo f(nullptr, kCuneo);
  f.show();
  // With the output given from outside, the export settings group is hidden, so only the source is
  // browsed.
  EXPECT_TRUE(f.GrpImpostExport->isHidden());
  dialoghi.fileDaAprire = QString::fromStdString(Dato("cuneo.txt"));
  f.BtnSfoglia->click();
  test::Sink sink;
  f.BtnAvanti->click();
  f.BtnAvanti->click();
  // No question, not even about the existing document.
  EXPECT_TRUE(sink.messaggi.empty());
  ASSERT_EQ(dialoghi.risultati.size(), 1u);
  // This kind of start ends with a different text from the "Ho creato il file" of a normal run.
  EXPECT_TRUE(dialoghi.risultati[0].startsWith("Ho convertito il file . "));
  EXPECT_EQ(Voci(uscita + "dalprogramma.XQXE").size(), 8u);
}

TEST_F(ConvertitoriTest, LaFabbricaCreaLeFormDellaTabella) {
  // Every converter entry of the Italian table goes through the factory, but the checks below
  // apply only to the two forms this file covers.
  for (const Procedura& p : TabellaProcedure(Edizione::IT)) {
    if (p.azione != AzioneProcedura::Convertitore) continue;
    std::unique_ptr<QDialog> dlg(CreaFormConvertitore(p.form, p.caption, nullptr));
    if (p.form != "TWinCCIAACuneo" && p.form != "TWinDei2000") continue;
    SCOPED_TRACE(p.form);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->windowTitle(), QTesto(p.caption));
    // Shown before the cast check, so each of the two forms must also open offscreen.
    dlg->show();
    EXPECT_NE(dynamic_cast<TWinConvertitore*>(dlg.get()), nullptr);
  }
  // An unknown form name yields null rather than a dialog.
  EXPECT_EQ(CreaFormConvertitore("TWinNessuna", "x", nullptr), nullptr);
  std::unique_ptr<QDialog> cuneo(CreaFormConvertitore("TWinCCIAACuneo", kCuneo, nullptr));
  EXPECT_NE(dynamic_cast<TWinCCIAACuneo*>(cuneo.get()), nullptr);
  std::unique_ptr<QDialog> dei(CreaFormConvertitore("TWinDei2000", kDei, nullptr));
  EXPECT_NE(dynamic_cast<TWinDei2000*>(dei.get()), nullptr);
}

}  // namespace
}  // namespace tarivox
