// Spon's wizard offscreen: the folder chosen through the program's folder
// dialog, the English edition's texts, and a run from the folder of books
// to the document.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <pugixml.hpp>

#include "EN/forms/WEN_Spon.h"
#include "Shared/core/forms/formtest.h"
#include "Shared/core/shell/l10n.h"

namespace tarivox {
namespace {

namespace fs = std::filesystem;

const char* const kSpon = "SPONS A&B PRICE LIBRARY (xml)";
// The folder keeps its trailing "/", and LaSorgenteEUnaCartella expects exactly this text back as
// the last folder used.
const std::string kLibri = std::string(TARIVOX_EN_DATA) + "/spon/";

class EN_SponFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    uscita = test::CartellaNuova("spon");
  }
  // TearDown runs after every test, including the one that loads the English translations, so the
  // next test starts from a new output folder.
  void TearDown() override {
    fs::remove_all(uscita);
    LiberaKVL10n();
  }
  // esitoSalva is read by the dialog the click opens, so it must be set before the click; an empty
  // folder gives outcome 2, which the form treats as cancelled.
  void ScegliCartella(TWinEN_Spon& f, const std::string& cartella) {
    dialoghi.esitoSalva = {cartella.empty() ? 2 : 1, QString::fromStdString(cartella), QString()};
    f.BtnSfoglia->click();
  }
  // The fake dialogs record each folder or file request in salvataggi and each final message in
  // risultati.
  test::DialoghiFinti dialoghi;
  std::string uscita;
};

TEST_F(EN_SponFormTest, LaSorgenteEUnaCartella) {
  TWinEN_Spon f(nullptr, kSpon);
  f.show();
  ScegliCartella(f, "");
  // One click makes exactly one dialog request, even when it is cancelled.
  ASSERT_EQ(dialoghi.salvataggi.size(), 1u);
  EXPECT_EQ(dialoghi.salvataggi[0].Caption, "select directory");
  EXPECT_EQ(dialoghi.salvataggi[0].DialogMode, OpzioniDlgOpenSave::Modo::OnlyDir);
  EXPECT_EQ(dialoghi.salvataggi[0].Filter, "File di testo (*.xml)|*.xml|Tutti i Files (*.*)|*.*");
  // Cancelled: nothing changes.
  EXPECT_TRUE(f.EdtFileToConv->text().isEmpty());
  EXPECT_FALSE(f.BtnAvanti->isEnabled());

  // A chosen folder fills the field, enables Avanti and is stored as the last folder used.
  ScegliCartella(f, kLibri);
  EXPECT_EQ(f.EdtFileToConv->text(), QString::fromStdString(kLibri));
  EXPECT_TRUE(f.BtnAvanti->isEnabled());
  EXPECT_EQ(LeggiUltimaCartella(), kLibri);
}

TEST_F(EN_SponFormTest, TestiDellEdizioneInglese) {
  KVL10n().CaricaTraduzioni(std::string(TARIVOX_RESOURCES) + "/EN/Tarivox.EN.LSYS");
  TWinEN_Spon f(nullptr, kSpon);
  EXPECT_EQ(f.windowTitle(), kSpon);
  EXPECT_EQ(f.GroupBox1->title(), "Folder of the XML price books");
  EXPECT_EQ(f.BtnSfoglia->text(), "&Browse...");
  EXPECT_EQ(f.GroupBox3->title(), "Path and name of the converted file");
}

TEST_F(EN_SponFormTest, DallaCartellaAlDocumento) {
  TWinEN_Spon f(nullptr, kSpon);
  f.show();
  ScegliCartella(f, kLibri);
  // This second result answers the output-file dialog; the document is then written to uscita +
  // "spon.XQXE", joined with no separator.
  dialoghi.esitoSalva = {1, QString::fromStdString(uscita), QStringLiteral("spon")};
  f.BtnSfogliaNew->click();
  // The Sink must exist before the clicks so that it catches any message box they raise.
  test::Sink sink;
  // The first Avanti moves to the next page and the second runs the conversion.
  f.BtnAvanti->click();
  f.BtnAvanti->click();
  EXPECT_TRUE(sink.messaggi.empty());
  ASSERT_EQ(dialoghi.risultati.size(), 1u);
  // The item whose rates are all dashes is named by a warning ahead of the end text.
  EXPECT_TRUE(dialoghi.risultati[0].contains("Ho creato il file\r\n")) << dialoghi.risultati[0].toStdString();
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((uscita + "spon.XQXE").c_str()));
  EXPECT_EQ(doc.select_nodes("//QxeElencoPrezzi/EPItem").size(), 9u);
}

// A folder with no price books shows exactly one error and leaves no output file.
TEST_F(EN_SponFormTest, CartellaSenzaLibriNonScriveNulla) {
  const std::string vuota = test::CartellaNuova("spon-vuota");
  TWinEN_Spon f(nullptr, kSpon);
  f.show();
  ScegliCartella(f, vuota);
  dialoghi.esitoSalva = {1, QString::fromStdString(uscita), QStringLiteral("spon")};
  f.BtnSfogliaNew->click();
  test::Sink sink;
  f.BtnAvanti->click();
  f.BtnAvanti->click();
  ASSERT_EQ(sink.messaggi.size(), 1u);
  EXPECT_EQ(sink.messaggi[0].titolo, "ERRORE");
  EXPECT_EQ(sink.messaggi[0].testo, "Non sono presenti file validi per la conversione");
  EXPECT_FALSE(fs::exists(uscita + "spon.XQXE"));
  fs::remove_all(vuota);
}

}  // namespace
}  // namespace tarivox
