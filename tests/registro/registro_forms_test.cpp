// Every registered converter form, built by the factory for every tree node
// that opens it, opens offscreen and closes; the factory and the GUI-free
// registry know the same form classes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <memory>

#include "App/formfactory.h"
#include "Platform/codepage.h"
#include "Shared/core/forms/WTarivox.h"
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
  int aperte = 0;
  for (const Procedura* p : ProcedureConvertitore()) {
    if (!TrovaConvertitore(p->form)) {
      EXPECT_EQ(CreaFormConvertitore(p->form, p->caption, nullptr), nullptr) << p->form;
      continue;
    }
    SCOPED_TRACE(p->form + " " + Cp1252ToUtf8(p->caption));
    std::unique_ptr<QDialog> f(CreaFormConvertitore(p->form, p->caption, nullptr));
    ASSERT_NE(f, nullptr);
    // The form gets its row from the factory, and with it the filter of its
    // source's browse.
    const auto* form = dynamic_cast<const TWinTarivox*>(f.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Riga(), TrovaConvertitore(p->form));
    // The node's caption is the form's title: some forms choose their
    // edition from it.
    EXPECT_EQ(f->windowTitle().toStdString(), Cp1252ToUtf8(p->caption));
    f->show();
    QApplication::processEvents();
    EXPECT_TRUE(f->isVisible());
    if (const char* filtro = TrovaConvertitore(p->form)->filtro) EXPECT_EQ(form->OpDlg.Filter, QTesto(filtro));
    f->close();
    QApplication::processEvents();
    EXPECT_FALSE(f->isVisible());
    ++aperte;
  }
  EXPECT_GE(aperte, static_cast<int>(Convertitori().size()));
  EXPECT_TRUE(sink.messaggi.empty()) << sink.messaggi.front().testo;
}

}  // namespace
}  // namespace tarivox::test::registro
