/*
 * Paints every picture with QPainter at run time. One routine draws the mark, a sheet with ruled
 * lines and a band, scaled to any rectangle. The splash and both logos reuse that mark, and
 * Immagine picks a picture by name. IconaNodo draws the tree's 16-pixel node icons case by case.
 */
#include "Shared/core/shell/pictures.h"

#include <cmath>

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tarivox {

namespace {

const QColor kBlu(0x1F, 0x4E, 0x8C);
const QColor kAzzurro(0xD6, 0xE4, 0xF5);
const QColor kArancio(0xE8, 0x7A, 0x1E);

void DisegnaMarchio(QPainter& p, const QRectF& r) {
  // A price-list sheet with a ribbon: the program's mark.
  p.setRenderHint(QPainter::Antialiasing);
  // Pen widths and corner radii follow the rectangle's width, so the mark keeps its look at 110 or
  // 80 pixels wide.
  p.setPen(QPen(kBlu, r.width() / 28));
  p.setBrush(Qt::white);
  const QRectF foglio = r.adjusted(r.width() * 0.18, r.height() * 0.08, -r.width() * 0.18, -r.height() * 0.08);
  p.drawRoundedRect(foglio, r.width() / 16, r.width() / 16);
  p.setPen(QPen(kAzzurro.darker(130), r.width() / 40));
  for (int i = 1; i <= 4; ++i) {
    // The lines fall at 35, 48, 61 and 74 percent of the sheet's height (0.22 plus 0.13 per line).
    // The band drawn last covers 8 to 22 percent, above the first line.
    const double y = foglio.top() + foglio.height() * (0.22 + i * 0.13);
    p.drawLine(QPointF(foglio.left() + foglio.width() * 0.15, y), QPointF(foglio.right() - foglio.width() * 0.15, y));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(kArancio);
  p.drawRect(QRectF(foglio.left(), foglio.top() + foglio.height() * 0.08, foglio.width(), foglio.height() * 0.14));
}

QPixmap Splash(const QString& edizione) {
  QPixmap pm(400, 236);
  QPainter p(&pm);
  QLinearGradient g(0, 0, 0, 236);
  g.setColorAt(0, Qt::white);
  g.setColorAt(1, kAzzurro);
  p.fillRect(pm.rect(), g);
  p.setPen(QPen(kBlu, 2));
  p.drawRect(pm.rect().adjusted(1, 1, -2, -2));
  DisegnaMarchio(p, QRectF(24, 40, 110, 130));
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(44);
  f.setBold(true);
  p.setFont(f);
  p.setPen(kBlu);
  p.drawText(QRectF(150, 80, 230, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tarivox"));
  f.setPixelSize(14);
  f.setBold(false);
  p.setFont(f);
  p.setPen(Qt::darkGray);
  p.drawText(QRectF(152, 140, 230, 24), Qt::AlignLeft | Qt::AlignVCenter, edizione);
  p.drawText(QRectF(0, 200, 390, 24), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Kavro"));
  return pm;
}

QPixmap Logo(bool italiano) {
  QPixmap pm(80, 85);
  // A new pixmap's content is undefined, so it is cleared to transparent before painting.
  // IconaNodo does the same.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  DisegnaMarchio(p, QRectF(0, 0, 80, 85));
  if (!italiano) {
    p.setPen(QPen(kBlu, 2));
    p.setBrush(kAzzurro);
    // The badge's lines cross at its centre, (63, 68): 50 and 55 each plus half of 26.
    p.drawEllipse(QRectF(50, 55, 26, 26));
    p.drawLine(QPointF(63, 55), QPointF(63, 81));
    p.drawLine(QPointF(50, 68), QPointF(76, 68));
  }
  return pm;
}

}  // namespace

QPixmap Immagine(const std::string& nome) {
  if (nome == "ABOUT_IT") return Splash(QStringLiteral("Edizione italiana"));
  if (nome == "ABOUT_FR") return Splash(QStringLiteral("\u00C9dition fran\u00E7aise"));
  if (nome == "ABOUT_EN") return Splash(QStringLiteral("English edition"));
  if (nome == "ABOUT_ES") return Splash(QStringLiteral("Edici\u00F3n espa\u00F1ola"));
  if (nome == "ABOUT_PTB") return Splash(QStringLiteral("Edi\u00E7\u00E3o brasileira"));
  if (nome == "LOGOQX_IT") return Logo(true);
  if (nome == "LOGOQX_I18N") return Logo(false);
  return QPixmap();
}

QIcon IconaNodo(int indice) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  switch (indice) {
    case 0:  // a group: a folder
      p.setPen(QPen(kBlu.darker(120), 1));
      p.setBrush(QColor(0xF2, 0xC1, 0x4E));
      // Half-pixel coordinates put 1-pixel strokes on whole pixels, so antialiasing does not blur
      // them.
      p.drawRect(QRectF(1.5, 4.5, 13, 9));
      p.drawRect(QRectF(1.5, 2.5, 6, 2));
      break;
    case 1:  // a procedure: a sheet
      p.setPen(QPen(kBlu, 1));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(3.5, 1.5, 9, 13));
      p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 5.5));
      p.drawLine(QPointF(5.5, 8.5), QPointF(10.5, 8.5));
      p.drawLine(QPointF(5.5, 11.5), QPointF(10.5, 11.5));
      break;
    case 2:  // a marked procedure: an orange sheet
      p.setPen(QPen(kArancio.darker(130), 1));
      p.setBrush(kArancio.lighter(150));
      p.drawRect(QRectF(3.5, 1.5, 9, 13));
      p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 5.5));
      p.drawLine(QPointF(5.5, 8.5), QPointF(10.5, 8.5));
      break;
    // Any index other than 0, 1 and 2, negative ones too, gets the star.
    default:  // the other mark: a star
    {
      QPainterPath stella;
      for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, starting straight up, alternate between radius 7 and 3
        // around (8, 8.5). The first point is (8, 1.5).
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 ? 3.0 : 7.0;
        const QPointF q(8 + r * std::cos(a), 8.5 + r * std::sin(a));
        if (i == 0) stella.moveTo(q);
        else stella.lineTo(q);
      }
      stella.closeSubpath();
      p.setPen(QPen(kArancio.darker(140), 1));
      p.setBrush(kArancio);
      p.drawPath(stella);
      break;
    }
  }
  return QIcon(pm);
}

}  // namespace tarivox
