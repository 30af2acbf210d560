/*
 * A read-only dialog that shows a text, reloading it each time the dialog is shown: as RTF when it
 * starts with "{\rtf", otherwise as plain text.
 */
#include "FR/forms/DlgCommentarie.h"

#include <QTextEdit>
#include <QVBoxLayout>

#include "Shared/core/forms/WTarivox.h"
#include "Shared/core/shell/rtfreader.h"

namespace tarivox {

TWinDlgCommentarie::TWinDlgCommentarie(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TWinDlgCommentarie"));
  setWindowTitle(QStringLiteral("Informations"));
  setMinimumSize(480, 288);
  auto* l = new QVBoxLayout(this);
  RichEdtInformazioni = new QTextEdit(this);
  RichEdtInformazioni->setObjectName(QStringLiteral("RichEdtInformazioni"));
  RichEdtInformazioni->setReadOnly(true);
  RichEdtInformazioni->setLineWrapMode(QTextEdit::NoWrap);
  RichEdtInformazioni->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdtInformazioni->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  l->addWidget(RichEdtInformazioni);
}

// Testo is read here, not in the constructor, so a text set after construction still appears; the
// editor is filled before the base handler shows the dialog.
void TWinDlgCommentarie::showEvent(QShowEvent* e) {
  CaricaTestoRichEdit(Testo, RichEdtInformazioni);
  QDialog::showEvent(e);
}

void CaricaTestoRichEdit(const std::string& testo, QTextEdit* richEdit) {
  // rfind at position 0 tests only the prefix: "{\rtf1 ..." goes to the RTF reader, while any
  // other text, empty included, is set as plain text.
  if (testo.rfind("{\\rtf", 0) == 0) CaricaRTF(testo, richEdit->document());
  else richEdit->setPlainText(QTesto(testo));
}

}  // namespace tarivox
