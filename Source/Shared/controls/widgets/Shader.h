// TShader: a band of colour running from one colour towards another in a
// fixed number of steps, for the thin strips above and below the forms'
// content.
#pragma once

#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

#include "Shared/controls/widgets/VsColori.h"

namespace tarivox {

class TShader : public QWidget {
  Q_OBJECT
 public:
  explicit TShader(QWidget* parent = nullptr);

  ColoreWin FromColor() const { return fromColor_; }
  ColoreWin ToColor() const { return toColor_; }
  unsigned short Steps() const { return steps_; }
  bool Direction() const { return direction_; }
  void SetFromColor(ColoreWin c);
  void SetToColor(ColoreWin c);
  void SetSteps(unsigned short s);
  void SetDirection(bool d);

  virtual unsigned GetVersionNumber() const { return 0x01010000; }
  QString Version() const;

  struct Banda {
    ColoreWin colore;
    QRect rettangolo;
  };
  // The bands the next paint draws for a client area of size `area`; Steps 0
  // becomes 1, as painting does.
  QVector<Banda> Bande(QSize area);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  ColoreWin fromColor_ = 0xFF0000;
  ColoreWin toColor_ = 0x000000;
  unsigned short steps_ = 20;
  bool direction_ = false;
};

}  // namespace tarivox
