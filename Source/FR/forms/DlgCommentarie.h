// The comment of a Batiprix edition, rich text or plain lines.
#pragma once

#include <QDialog>
#include <string>

class QTextEdit;

namespace tarivox {

class TWinDlgCommentarie : public QDialog {
  Q_OBJECT

 public:
  explicit TWinDlgCommentarie(QWidget* parent = nullptr);
  QTextEdit* RichEdtInformazioni = nullptr;
  std::string Testo;

 protected:
  void showEvent(QShowEvent* e) override;
};

// Rich text ("{\rtf") is shown formatted, any other text as plain lines.
void CaricaTestoRichEdit(const std::string& testo, QTextEdit* richEdit);

}  // namespace tarivox
