// A read-only window with the database text of the selected item.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QLabel;

namespace tarivox {

class TWDLgBC3VoceEP : public QDialog {
  Q_OBJECT

 public:
  explicit TWDLgBC3VoceEP(QWidget* owner);
  QLabel* VsPnlBC3VoceEP;
  QPlainTextEdit* MmBC3VoceEP;
  QPushButton* BtnChiudi;
};

}  // namespace tarivox
