/*
 * Paints a stepped colour band. Bande splits the client area into steps_ equal strips and gives
 * each strip a colour stepped from fromColor_ towards toColor_, and paintEvent fills the strips in
 * order. Every setter stores its value and schedules a repaint, and colours keep only their low 24
 * bits.
 */
#include "Shared/controls/widgets/Shader.h"

#include <QPainter>
#include <cmath>

namespace tarivox {
namespace {
// Round to nearest, halves to the even neighbour.
int ArrotondaPari(double x) { return static_cast<int>(std::nearbyint(x)); }
}  // namespace

TShader::TShader(QWidget* parent) : QWidget(parent) {}

void TShader::SetFromColor(ColoreWin c) { fromColor_ = c & 0xFFFFFF; update(); }
void TShader::SetToColor(ColoreWin c) { toColor_ = c & 0xFFFFFF; update(); }
void TShader::SetSteps(unsigned short s) { steps_ = s; update(); }
void TShader::SetDirection(bool d) { direction_ = d; update(); }

QString TShader::Version() const {
  unsigned v = GetVersionNumber();
  return QStringLiteral("%1.%2.%3.%4").arg(v >> 24).arg((v >> 16) & 0xFF).arg((v >> 8) & 0xFF).arg(v & 0xFF);
}

QVector<TShader::Banda> TShader::Bande(QSize area) {
  // A step count of 0 is written back into the member as 1, so the divisions below never see zero.
  if (steps_ == 0) steps_ = 1;
  auto comp = [](ColoreWin c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
  double delta[3];
  for (int k = 0; k < 3; ++k) delta[k] = (comp(toColor_, 8 * k) - comp(fromColor_, 8 * k)) / static_cast<double>(steps_);
  const double h = (direction_ ? area.width() : area.height()) / static_cast<double>(steps_);
  QVector<Banda> bande;
  bande.reserve(steps_);
  for (int i = 0; i < steps_; ++i) {
    ColoreWin c = 0;
    for (int k = 0; k < 3; ++k) {
      // Example: a component going from 255 to 0 in 20 steps has delta -12.75. At i = 2 the offset
      // -25.5 rounds to the even -26, which gives 229. The last band stops one step short of
      // toColor_.
      int v = comp(fromColor_, 8 * k) + ArrotondaPari(i * delta[k]);
      c |= static_cast<ColoreWin>(v & 0xFF) << (8 * k);
    }
    // Example: height 50 in 20 steps gives h = 2.5. Band 0 covers rows 0..2, and band 1 starts at
    // 2 (2.5 rounds to even) and covers 2..4. The extra pixel can overlap the next band, which is
    // painted later and so covers it.
    int inizio = ArrotondaPari(i * h);
    int fine = inizio + ArrotondaPari(h) + 1;
    QRect r = direction_ ? QRect(QPoint(inizio, 0), QPoint(fine - 1, area.height() - 1))
                         : QRect(QPoint(0, inizio), QPoint(area.width() - 1, fine - 1));
    bande.push_back({c, r});
  }
  return bande;
}

void TShader::paintEvent(QPaintEvent*) {
  QPainter p(this);
  for (const Banda& b : Bande(size())) p.fillRect(b.rettangolo, ColoreQt(b.colore));
}

}  // namespace tarivox
