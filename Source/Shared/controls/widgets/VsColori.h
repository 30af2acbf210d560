// Colours as the forms store them: red in the low byte, green in the next,
// blue in the third (0xBBGGRR), and the two colour routines the painted
// controls share.
#pragma once

#include <QColor>
#include <QRect>
#include <cstdint>

class QPainter;

namespace tarivox {

using ColoreWin = std::uint32_t;

QColor ColoreQt(ColoreWin c);
ColoreWin DaColoreQt(const QColor& c);

// Each component: A's times p/100 plus B's times (100 - p)/100, each product
// rounded, the sum capped at 255.
ColoreWin MescolaColori(ColoreWin a, ColoreWin b, int p);
// A mixed with white: A lightened by p.
ColoreWin Schiarisci(ColoreWin a, int p);

// Vertical gradient from A (top) to Z (bottom) in at most 256 bands; the last
// band has exactly Z.
void GradienteVerticale(QPainter& p, const QRect& r, ColoreWin a, ColoreWin z);

}  // namespace tarivox
