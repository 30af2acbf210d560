// The box that ends a conversion ("FINE CONVERSIONE") with the outcome text.
#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QFrame;

namespace tarivox {

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutBox(QWidget* owner = nullptr);

  // The outcome text (Windows-1252; CR LF breaks lines).
  void ImpostaEsito(const std::string& testo);
  // The colours of the converter form's top band and panel, after a
  // completed conversion.
  void ImpostaColori(const QColor& bandaDa, const QColor& bandaA, const QColor& pannello);
  // Back to the colours of the system's theme.
  void AdattaColori();

  QLabel* LblProgramName = nullptr;
  QLabel* LblVers = nullptr;
  QLabel* ImgPgm = nullptr;
  QPlainTextEdit* MmResult = nullptr;
  QPushButton* OKButton = nullptr;
  QFrame* PnlResultConv = nullptr;
  QFrame* ShdTopResultConv = nullptr;

 protected:
  void changeEvent(QEvent* e) override;
};

}  // namespace tarivox
