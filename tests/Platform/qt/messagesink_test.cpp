/*
 * Checks that the Qt message sink turns Windows-style message box flags into a QMessageBox with
 * the matching icon, buttons, title and text, and turns the pressed button back into a Windows
 * answer id. Mostra arms a zero-delay timer before calling ShowMessage. The timer fires inside the
 * box's modal event loop, records what the box shows, then presses the requested button or closes
 * the box. The sink is then cleared so later tests do not use the Qt one.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "Platform/messagesink.h"
#include "Platform/qt/qtmessagesink.h"
#include "support/qtapp.h"

namespace tarivox {
namespace {

// Shows a box through the program's sink, presses `pulsante` and gives back
// what the box showed and answered.
struct Esito {
  int risposta = 0;
  QString titolo, testo;
  QMessageBox::Icon icona = QMessageBox::NoIcon;
  QList<QMessageBox::StandardButton> pulsanti;
  int larghezza = 0;
};

Esito Mostra(const std::string& testo, unsigned flags, QMessageBox::StandardButton pulsante) {
  tarivox::test::App();
  Esito e;
  // Queued before ShowMessage blocks, so it runs once the box's own event loop is turning.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    e.titolo = box->windowTitle();
    e.testo = box->text();
    e.icona = box->icon();
    e.larghezza = box->width();
    for (QAbstractButton* b : box->buttons()) e.pulsanti.push_back(box->standardButton(b));
    // NoButton stands for closing the box without a button, and the table expects the answer that
    // closing gives.
    if (pulsante == QMessageBox::NoButton) box->reject();
    else box->button(pulsante)->click();
  });
  InstallaSinkMessaggiQt();
  e.risposta = ShowMessage(testo, "ATTENZIONE!!!", flags);
  // Clears the sink that InstallaSinkMessaggiQt set.
  SetMessageSink({});
  return e;
}

TEST(MessaggiQt, WindowsFlagsGiveIconsButtonsAndAnswers) {
  struct Caso {
    unsigned flags;
    QMessageBox::StandardButton premuto;
    int risposta;
    QMessageBox::Icon icona;
    std::size_t pulsanti;
  };
  const Caso casi[] = {
      {mb::ICONERROR | mb::TASKMODAL, QMessageBox::Ok, id::OK, QMessageBox::Critical, 1},
      {65, QMessageBox::Ok, id::OK, QMessageBox::Information, 2},
      {65, QMessageBox::Cancel, id::CANCEL, QMessageBox::Information, 2},
      {65, QMessageBox::NoButton, id::CANCEL, QMessageBox::Information, 2},  // closed: Cancel
      {mb::YESNO | mb::ICONQUESTION, QMessageBox::No, id::NO, QMessageBox::Question, 2},
      {mb::YESNOCANCEL | mb::ICONWARNING, QMessageBox::Yes, id::YES, QMessageBox::Warning, 3},
      {0, QMessageBox::NoButton, id::OK, QMessageBox::NoIcon, 1},  // closed: OK, the only button
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.flags);
    // The "\r\n" in the text must reach the box as a plain "\n".
    const Esito e = Mostra("Il File \"x\" gia esiste \r\ncancello e riscrivo?", c.flags, c.premuto);
    EXPECT_EQ(e.risposta, c.risposta);
    EXPECT_EQ(e.icona, c.icona);
    EXPECT_EQ(e.pulsanti.size(), c.pulsanti);
    EXPECT_EQ(e.titolo, QStringLiteral("ATTENZIONE!!!"));
    // Wide enough for its whole caption beside the title bar's buttons.
    EXPECT_GE(e.larghezza, QFontMetrics(QApplication::font()).horizontalAdvance(e.titolo) + 120);
    EXPECT_EQ(e.testo, QStringLiteral("Il File \"x\" gia esiste \ncancello e riscrivo?"));
  }
  EXPECT_EQ(Mostra("citt\xE0", 0, QMessageBox::Ok).testo, QStringLiteral("citt\u00E0"));
}

}  // namespace
}  // namespace tarivox
