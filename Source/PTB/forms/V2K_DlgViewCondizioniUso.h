// The conditions of use that the user accepts before a Volare import runs.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tarivox {

class TDlgCondUso : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgCondUso(QWidget* owner);

  QPlainTextEdit* MmInfo = nullptr;
  QLabel* LblAccettazioneCondizioni = nullptr;
  QPushButton* BtnAccetto = nullptr;
  QPushButton* BtnAnnulla = nullptr;
};

}  // namespace tarivox
