/*
 * Shows message boxes for the core by translating Windows message-box flags into a QMessageBox.
 * MostraMessageBoxQt decodes Windows-1252 text, then picks the icon, the button set and the
 * default button from separate bit fields of the flags. It runs the box modally and maps the
 * button pressed back to a Windows answer id. InstallaSinkMessaggiQt registers that function as
 * the message sink. The cursor pair pushes and pops the application's override cursor.
 */
#include "Platform/qt/qtmessagesink.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QPushButton>

#include "Platform/codepage.h"
#include "Platform/messagesink.h"

namespace tarivox {

namespace {
// Bit fields of the flags: the low nibble selects the button set, the next nibble the icon, and
// the third nibble the index of the default button.
constexpr unsigned kTipoPulsanti = 0x0F;
constexpr unsigned kTipoIcona = 0xF0;
constexpr unsigned kPulsanteDefault = 0xF00;
constexpr unsigned ABORTRETRYIGNORE = 0x2;
constexpr unsigned RETRYCANCEL = 0x5;
constexpr int ID_ABORT = 3, ID_RETRY = 4, ID_IGNORE = 5;

// CRLF is replaced before lone CR; doing it the other way round would turn each CRLF into two line
// breaks.
QString DaCp1252(const std::string& s) {
  std::u16string u = Cp1252ToUtf16(s);
  QString q = QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size()));
  q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  q.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return q;
}
}  // namespace

int MostraMessageBoxQt(const std::string& testo, const std::string& titolo, unsigned flags) {
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(DaCp1252(titolo));
  box.setText(DaCp1252(testo));
  box.setTextFormat(Qt::PlainText);
  switch (flags & kTipoIcona) {
    case mb::ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case mb::ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case mb::ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case mb::ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
  }
  // The buttons in the Windows order, each with the id it answers.
  std::vector<std::pair<QMessageBox::StandardButton, int>> pulsanti;
  switch (flags & kTipoPulsanti) {
    case mb::OKCANCEL: pulsanti = {{QMessageBox::Ok, id::OK}, {QMessageBox::Cancel, id::CANCEL}}; break;
    case ABORTRETRYIGNORE:
      pulsanti = {{QMessageBox::Abort, ID_ABORT}, {QMessageBox::Retry, ID_RETRY}, {QMessageBox::Ignore, ID_IGNORE}};
      break;
    case mb::YESNOCANCEL:
      pulsanti = {{QMessageBox::Yes, id::YES}, {QMessageBox::No, id::NO}, {QMessageBox::Cancel, id::CANCEL}};
      break;
    case mb::YESNO: pulsanti = {{QMessageBox::Yes, id::YES}, {QMessageBox::No, id::NO}}; break;
    case RETRYCANCEL: pulsanti = {{QMessageBox::Retry, ID_RETRY}, {QMessageBox::Cancel, id::CANCEL}}; break;
    default: pulsanti = {{QMessageBox::Ok, id::OK}}; break;
  }
  QMessageBox::StandardButtons insieme;
  for (const auto& p : pulsanti) insieme |= p.first;
  box.setStandardButtons(insieme);
  // For example, flags 0x100 give index 1, the second button, and 0x200 the third. An index past
  // the last button leaves Qt's own default in place.
  const std::size_t predefinito = (flags & kPulsanteDefault) >> 8;
  if (predefinito < pulsanti.size()) box.setDefaultButton(pulsanti[predefinito].first);
  // The whole caption stays readable: the box is at least as wide as the
  // caption and the title bar's buttons.
  if (auto* griglia = qobject_cast<QGridLayout*>(box.layout())) {
    // The width is half again the title's advance plus 140 pixels: a title 200 pixels wide gives a
    // 440-pixel spacer. It sits in a new bottom row spanning every column.
    const int larghezza = QFontMetrics(QApplication::font()).horizontalAdvance(box.windowTitle()) * 3 / 2 + 140;
    griglia->addItem(new QSpacerItem(larghezza, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), griglia->rowCount(),
                     0, 1, griglia->columnCount());
  }
  // A task-modal box blocks every window of the program.
  box.setWindowModality((flags & mb::TASKMODAL) || !box.parentWidget() ? Qt::ApplicationModal : Qt::WindowModal);
  // exec returns the StandardButton value of the button clicked, which the loop below looks up.
  const auto premuto = static_cast<QMessageBox::StandardButton>(box.exec());
  for (const auto& p : pulsanti) {
    if (p.first == premuto) return p.second;
  }
  // Closed without a button: Windows answers Cancel when the box has one, else OK.
  for (const auto& p : pulsanti) {
    if (p.second == id::CANCEL) return id::CANCEL;
  }
  // This is reached only for sets without Cancel. A single-button set answers its own id, while
  // Yes/No and Abort/Retry/Ignore closed without a button answer id::CANCEL.
  return pulsanti.size() == 1 ? pulsanti.front().second : id::CANCEL;
}

// Every later message goes through MostraMessageBoxQt until another sink is set.
void InstallaSinkMessaggiQt() { SetMessageSink(&MostraMessageBoxQt); }

void CursoreAttesaQt() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void RipristinaCursoreQt() {
  // Restores only while an override cursor is set, so an extra call after all waits have ended
  // does nothing.
  if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

}  // namespace tarivox
