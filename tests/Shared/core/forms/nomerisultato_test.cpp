// The form refuses the output names that the test driver refuses, through
// the same check, before anything is converted.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include "Platform/messagesink.h"
#include "Shared/core/forms/formtest.h"
#include "Shared/core/forms/winconvertitore.h"

namespace tarivox {
namespace {

class TWinNome : public TWinConvertitore {
 public:
  TWinNome() : TWinConvertitore(nullptr, "Prova") {}

 protected:
  void LeggiPrezzario(TExportLivelli&, ContestoConversione&) override { ADD_FAILURE() << "converted"; }
};

TEST(NomeRisultatoForm, NomiCheIlControlloRifiuta) {
  test::App();
  test::DialoghiFinti dialoghi;
  const std::string cartella = test::CartellaNuova("nomeform");
  const std::string sorgente = cartella + "sorgente.txt";
  test::ScriviFile(sorgente, "A1\r\n");
  // Characters the edit accepts, in an order it does not.
  for (const char* nome : {"-x", "--help"}) {
    TWinNome f;
    f.show();
    dialoghi.fileDaAprire = QString::fromStdString(sorgente);
    f.BtnSfoglia->click();
    dialoghi.esitoSalva = {1, QString::fromStdString(cartella), QString::fromUtf8(nome)};
    f.BtnSfogliaNew->click();
    ASSERT_EQ(f.EdtFileResult->text().toStdString(), nome);
    test::Sink sink;
    f.BtnAvanti->click();
    ASSERT_EQ(sink.messaggi.size(), 1u) << nome;
    EXPECT_EQ(sink.messaggi[0].testo.substr(0, 41), "Il nome del file/directory non \xE8 valido.\r") << nome;
    EXPECT_EQ(sink.messaggi[0].titolo, "Messaggio");
    EXPECT_EQ(f.PgcMain->currentWidget(), f.TbsImpostazioni) << nome;
  }
}

}  // namespace
}  // namespace tarivox
