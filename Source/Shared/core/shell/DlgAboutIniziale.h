// The splash window of the start and of the about box.
#pragma once

#include <QPixmap>
#include <QWidget>

namespace tarivox {

class TDlgAboutInit : public QWidget {
  Q_OBJECT
 public:
  TDlgAboutInit();
  // Draws "v." and the version on the picture (once: it stays on it).
  void ScriviVersione(const QString& versione);
  const QPixmap& Immagine() const { return immagine_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  bool event(QEvent* e) override;

 private:
  QPixmap immagine_;
};

// Shown without waiting, unless the program was started with "/noCtrlEsec"
// or is ending because another instance answered; reuses an open splash.
void MostraSplash();
// Closes the splash (it goes after the current event).
void ChiudiSplash();
// When a splash is open: the version on it, then a pause of a second when
// the program was started with an argument other than "calcora".
void ScriviVersioneSplash();
// The open splash, or nullptr.
TDlgAboutInit* DlgAboutInit();

}  // namespace tarivox
