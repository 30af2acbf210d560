/*
 * Converts between 0xBBGGRR values and QColor, and mixes or interpolates their components,
 * rounding halves away from zero with std::lround.
 */
#include "Shared/controls/widgets/VsColori.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tarivox {
namespace {
int R(ColoreWin c) { return c & 0xFF; }
int G(ColoreWin c) { return (c >> 8) & 0xFF; }
int B(ColoreWin c) { return (c >> 16) & 0xFF; }
ColoreWin Rgb(int r, int g, int b) {
  return static_cast<ColoreWin>(r) | (static_cast<ColoreWin>(g) << 8) | (static_cast<ColoreWin>(b) << 16);
}
int Arrotonda(double x) { return static_cast<int>(std::lround(x)); }
}  // namespace

QColor ColoreQt(ColoreWin c) { return QColor(R(c), G(c), B(c)); }

ColoreWin DaColoreQt(const QColor& c) { return Rgb(c.red(), c.green(), c.blue()); }

ColoreWin MescolaColori(ColoreWin a, ColoreWin b, int p) {
  auto mix = [p](int x, int y) {
    // Both rounded shares can round up. Example: mixing 255 with 255 at p = 50 gives 128 + 128 =
    // 256, which the cap brings back to 255.
    int v = Arrotonda(x * p / 100.0) + Arrotonda(y * (100 - p) / 100.0);
    return std::min(v, 255);
  };
  return Rgb(mix(R(a), R(b)), mix(G(a), G(b)), mix(B(a), B(b)));
}

ColoreWin Schiarisci(ColoreWin a, int p) { return MescolaColori(a, 0xFFFFFF, p); }

void GradienteVerticale(QPainter& p, const QRect& r, ColoreWin a, ColoreWin z) {
  const int h = r.height();
  if (h <= 0) return;
  if (a == z) {
    p.fillRect(r, ColoreQt(a));
    return;
  }
  // Band i covers the rows rounded from h*i/n to h*(i+1)/n and takes the colour i/(n-1) of the way
  // from A to Z. With n = 1 the single band is A.
  const int n = std::min(h, 256);
  for (int i = 0; i < n; ++i) {
    int top = r.top() + Arrotonda(static_cast<double>(h) * i / n);
    int bottom = r.top() + Arrotonda(static_cast<double>(h) * (i + 1) / n);
    ColoreWin c = a;
    if (n > 1) {
      auto comp = [&](int x, int y) { return Arrotonda(x + (y - x) * static_cast<double>(i) / (n - 1)); };
      c = Rgb(comp(R(a), R(z)), comp(G(a), G(z)), comp(B(a), B(z)));
    }
    if (bottom > top) p.fillRect(QRect(r.left(), top, r.width(), bottom - top), ColoreQt(c));
  }
}

}  // namespace tarivox
