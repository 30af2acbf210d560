// Every registered converter form, built by the factory for every tree node
// that opens it, opens offscreen and closes; the factory and the GUI-free
// registry know the same form classes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <memory>

#include "App/formfactory.h"
#include "Platform/codepage.h"
#include "IT/forms/WUnionCamereLiguri.h"
#include "Shared/core/forms/WTarivox.h"
#include "Shared/core/forms/winconvertitore.h"
#include "registro/registrotest.h"
#include "support/qtapp.h"
#include "support/testsupport.h"

namespace tarivox::test::registro {
namespace {

TEST(RegistroForm, FabbricaETabellaHannoLeStesseClassi) {
  std::vector<std::string> tabella;
  for (const DescrittoreConvertitore& d : Convertitori()) tabella.emplace_back(d.form);
  EXPECT_EQ(FormRegistrate(), tabella);
}

TEST(RegistroForm, OgniFormRegistrataSiApreESiChiude) {
  App();
  SinkRegistrato sink;
  const std::string ultima = LeggiUltimaCartella();
  ImpostaUltimaCartella("/scelta/prima/");
  int aperte = 0;
  for (const Procedura* p : ProcedureConvertitore()) {
    if (!TrovaConvertitore(p->form)) {
      EXPECT_EQ(CreaFormConvertitore(p->form, p->caption, nullptr), nullptr) << p->form;
      continue;
    }
    SCOPED_TRACE(p->form + " " + Cp1252ToUtf8(p->caption));
    std::unique_ptr<QDialog> f(CreaFormConvertitore(p->form, p->caption, nullptr));
    ASSERT_NE(f, nullptr);
    // A converter form finds its row by its class, and with it the filter
    // of its source's browse.
    const auto* form = dynamic_cast<const TWinTarivox*>(f.get());
    ASSERT_NE(form, nullptr);
    if (const auto* convertitore = dynamic_cast<const TWinConvertitore*>(f.get()))
      EXPECT_EQ(convertitore->Descrittore(), TrovaConvertitore(p->form));
    // The node's caption is the form's title: some forms choose their
    // edition from it.
    EXPECT_EQ(f->windowTitle().toStdString(), Cp1252ToUtf8(p->caption));
    f->show();
    QApplication::processEvents();
    EXPECT_TRUE(f->isVisible());
    if (const char* filtro = TrovaConvertitore(p->form)->filtro) {
      EXPECT_EQ(form->OpDlg.Filter, QTesto(filtro));
    }
    // The browse for the source starts where the row says: the last folder
    // chosen, or the dialog's own start.
    if (const auto* convertitore = dynamic_cast<const TWinConvertitore*>(f.get())) {
      const QString attesa = TrovaConvertitore(p->form)->cartellaIniziale == CartellaIniziale::Ultima
                                 ? QStringLiteral("/scelta/prima/")
                                 : QString();
      EXPECT_EQ(convertitore->CartellaInizialeSorgente(), attesa);
      EXPECT_EQ(form->OpDlg.InitialDir, attesa);
    }
    f->close();
    QApplication::processEvents();
    EXPECT_FALSE(f->isVisible());
    ++aperte;
  }
  ImpostaUltimaCartella(ultima);
  EXPECT_GE(aperte, static_cast<int>(Convertitori().size()));
  EXPECT_TRUE(sink.messaggi.empty()) << sink.messaggi.front().testo;
}

// The ticked tables of an Access list page reach the reader one by one, a
// name holding "," or "\\" included.
struct PaginaTabelle : TWinUnionCamereLiguri {
  using TWinUnionCamereLiguri::TWinUnionCamereLiguri;
  using TWinListiniMdb::OpzioniForm;
};

TEST(RegistroForm, TabelleSpuntateConVirgoleArrivanoIntere) {
  App();
  PaginaTabelle f(nullptr, "Prezzari dell'UNIONCAMERE LIGURI");
  for (const char* nome : {"Prezzi, Genova", "Prezzi", "C:\\listini"}) {
    auto* voce = new QListWidgetItem(QString::fromUtf8(nome), f.ChListBox);
    voce->setCheckState(std::string(nome) == "Prezzi" ? Qt::Unchecked : Qt::Checked);
  }
  const DescrittoreConvertitore* riga = TrovaConvertitore("TWinUnionCamereLiguri");
  ASSERT_NE(riga, nullptr);
  const RichiestaLettura r{"", "", CompletaOpzioni(*riga, f.OpzioniForm())};
  EXPECT_EQ(r.Lista("tabelle"), (std::vector<std::string>{"Prezzi, Genova", "C:\\listini"}));
}

}  // namespace
}  // namespace tarivox::test::registro
