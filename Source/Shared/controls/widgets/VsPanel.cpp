/*
 * Paints a themed panel. It first draws a background gradient, then, when drowPanel_ is set, an
 * optional shadow, a bordered rounded card with a two-tone header, corner highlights, a body, an
 * optional icon and a title. Each setter stores its value through Imposta and repaints.
 * ApplicaSchema replaces the six scheme colours, taking them from a process-wide scheme number or,
 * outside 1..3, from the widget palette. changeEvent reruns ApplicaSchema on palette or style
 * changes while autoThemeAdapt_ is set.
 */
#include "Shared/controls/widgets/VsPanel.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPalette>
#include <atomic>

namespace tarivox {
namespace {

// This value is shared by every panel and is set through the static ImpostaSchemaDesktop.
std::atomic<int> g_schema{0};

struct Schema {
  ColoreWin back, backTo, shadow, border, header, headerTo;
};

// The table is indexed by scheme number minus one. Each row lists back, backTo, shadow, border,
// header and headerTo.
constexpr Schema kSchemi[3] = {
    {0xD9AB94, 0xFEF1EB, 0xE1B9A5, 0x774835, 0xAA745C, 0xA2674D},  // blue
    {0x94DAD4, 0xEBFFFC, 0x85D8D3, 0x35776D, 0x5CAAA0, 0x4EA297},  // olive green
    {0xCDB6B3, 0xFCF1F0, 0xD0B4A8, 0x927777, 0xA59091, 0x9E8A8B},  // silver
};

QRect Rientra(const QRect& r, const TVsPadding& p) {
  // The rect is built from corner points, so each padding moves an inclusive edge. Example: a 100
  // x 50 rect at the origin with padding 10 all round becomes 80 x 30.
  return QRect(QPoint(r.left() + p.Left, r.top() + p.Top), QPoint(r.right() - p.Right, r.bottom() - p.Bottom));
}

void RettangoloArrotondato(QPainter& p, const QRect& r, int d, ColoreWin bordo, ColoreWin riempimento) {
  p.setPen(ColoreQt(bordo));
  p.setBrush(ColoreQt(riempimento));
  // The half-pixel inset puts the one-pixel pen on pixel centres inside r, and the corner radius
  // is half of d.
  QRectF rf = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
  if (d <= 0)
    p.drawRect(rf);
  else
    p.drawRoundedRect(rf, d / 2.0, d / 2.0);
}

// The quarter, towards the corner, of the circle inscribed in the d x d square
// whose outer corner is that corner.
void QuartoDiCerchio(QPainter& p, const QRect& r, int d, int angolo, ColoreWin colore) {
  if (d <= 0) return;
  p.setPen(ColoreQt(colore));
  p.setBrush(Qt::NoBrush);
  QRect q;
  int start = 0;
  switch (angolo) {
    case 0: q = QRect(r.left(), r.top(), d, d); start = 90; break;               // top left
    case 1: q = QRect(r.right() - d + 1, r.top(), d, d); start = 0; break;      // top right
    case 2: q = QRect(r.left(), r.bottom() - d + 1, d, d); start = 180; break;  // bottom left
    default: q = QRect(r.right() - d + 1, r.bottom() - d + 1, d, d); start = 270; break;
  }
  // Qt angles are in sixteenths of a degree, counter-clockwise from three o'clock, so each case
  // starts the 90-degree sweep at the quadrant of its corner.
  p.drawArc(q, start * 16, 90 * 16);
}

}  // namespace

TVsPanel::TVsPanel(QWidget* parent) : QWidget(parent) {
  fontTitle_.setBold(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TVsPanel::SetColor(ColoreWin v) { Imposta(color_, v); }
void TVsPanel::SetBackColor(ColoreWin v) { Imposta(backColor_, v); }
void TVsPanel::SetBackColorTo(ColoreWin v) { Imposta(backColorTo_, v); }
void TVsPanel::SetBackGradientSize(int v) { Imposta(backGradientSize_, v); }
void TVsPanel::SetShadowColor(ColoreWin v) { Imposta(shadowColor_, v); }
void TVsPanel::SetBorderColor(ColoreWin v) { Imposta(borderColor_, v); }
void TVsPanel::SetBorderSize(int v) { Imposta(borderSize_, v); }
void TVsPanel::SetHeaderColor(ColoreWin v) { Imposta(headerColor_, v); }
void TVsPanel::SetHeaderColorTo(ColoreWin v) { Imposta(headerColorTo_, v); }
void TVsPanel::SetHeaderSize(int v) { Imposta(headerSize_, v); }
void TVsPanel::SetFooterSize(int v) { Imposta(footerSize_, v); }
void TVsPanel::SetFontTitle(const QFont& f, const QColor& colore) {
  fontTitle_ = f;
  fontTitleColor_ = colore;
  update();
}
void TVsPanel::SetPanelPadding(TVsPadding v) { Imposta(panelPadding_, v); }
void TVsPanel::SetShadowPadding(TVsPadding v) { Imposta(shadowPadding_, v); }
void TVsPanel::SetTitleLeft(int v) { Imposta(titleLeft_, v); }
void TVsPanel::SetTitleTop(int v) { Imposta(titleTop_, v); }
void TVsPanel::SetIconLeft(int v) { Imposta(iconLeft_, v); }
void TVsPanel::SetIconTop(int v) { Imposta(iconTop_, v); }
void TVsPanel::SetRoundSize(int v) { Imposta(roundSize_, v); }
void TVsPanel::SetImages(const QVector<QImage>& images) { Imposta(images_, images); }
void TVsPanel::SetImageIndex(int v) { Imposta(imageIndex_, v); }
void TVsPanel::SetDrowPanel(bool v) { Imposta(drowPanel_, v); }
void TVsPanel::SetDrawShadow(bool v) { Imposta(drawShadow_, v); }
void TVsPanel::SetCaption(const QString& c) { Imposta(caption_, c); }

void TVsPanel::SetAutoThemeAdapt(bool v) {
  autoThemeAdapt_ = v;
  // Turning the flag off leaves the current colours as they are.
  if (v) ApplicaSchema();
}

void TVsPanel::CopiaColori(const TVsPanel& a) {
  color_ = a.color_;
  backColor_ = a.backColor_;
  backColorTo_ = a.backColorTo_;
  shadowColor_ = a.shadowColor_;
  borderColor_ = a.borderColor_;
  headerColor_ = a.headerColor_;
  headerColorTo_ = a.headerColorTo_;
  update();
}

void TVsPanel::ImpostaSchemaDesktop(int schema) { g_schema = schema; }
int TVsPanel::SchemaDesktop() { return g_schema; }

void TVsPanel::ApplicaSchema() {
  int s = SchemaDesktop();
  if (s >= 1 && s <= 3) {
    const Schema& k = kSchemi[s - 1];
    backColor_ = k.back;
    backColorTo_ = k.backTo;
    shadowColor_ = k.shadow;
    borderColor_ = k.border;
    headerColor_ = k.header;
    headerColorTo_ = k.headerTo;
  } else {
    // Here Schiarisci keeps p percent of a colour and takes the rest from white. Example: a face
    // component of 240 gives a backColorTo_ component of round(48) + round(204) = 252.
    QPalette pal = palette();
    ColoreWin faccia = DaColoreQt(pal.color(QPalette::Button));
    ColoreWin ombra = DaColoreQt(pal.color(QPalette::Dark));
    backColor_ = faccia;
    backColorTo_ = Schiarisci(faccia, 20);
    shadowColor_ = Schiarisci(faccia, 10);
    // The border is 90 percent of the palette's dark colour and 10 percent black.
    borderColor_ = MescolaColori(ombra, 0x000000, 90);
    headerColor_ = Schiarisci(ombra, 95);
    headerColorTo_ = ombra;
  }
  update();
}

void TVsPanel::changeEvent(QEvent* e) {
  // ApplicaSchema changes only members, not the palette, so its repaint raises no further
  // PaletteChange here.
  if (autoThemeAdapt_ && (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)) ApplicaSchema();
  QWidget::changeEvent(e);
}

void TVsPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect c = rect();
  // The whole rect is filled first, as the WA_OpaquePaintEvent set in the constructor requires.
  // The gradient then covers only the top backGradientSize_ rows and ends in the fill colour.
  p.fillRect(c, ColoreQt(backColorTo_));
  if (backGradientSize_ > 0)
    GradienteVerticale(p, QRect(c.left(), c.top(), c.width(), backGradientSize_), backColor_, backColorTo_);
  if (!drowPanel_) return;

  p.setRenderHint(QPainter::Antialiasing, false);
  const QRect pr = Rientra(c, panelPadding_);
  const int b = borderSize_, r = roundSize_;
  if (drawShadow_) RettangoloArrotondato(p, Rientra(c, shadowPadding_), r, Schiarisci(shadowColor_, 80), shadowColor_);
  // Later layers cover earlier ones. The card is drawn in the border colour, the header colour
  // goes inside the border, headerColorTo_ runs from half the header height downwards, and the
  // body goes over its own band, so the footer strip keeps headerColorTo_.
  RettangoloArrotondato(p, pr, r, borderColor_, borderColor_);
  QRect interno = pr.adjusted(b, b, -b, -b);
  RettangoloArrotondato(p, interno, r, headerColor_, headerColor_);
  RettangoloArrotondato(p, interno.adjusted(0, headerSize_ / 2, 0, 0), r, headerColorTo_, headerColorTo_);
  p.setPen(ColoreQt(Schiarisci(headerColor_, 80)));
  p.drawLine(interno.left() + r / 2, interno.top(), interno.right() - r / 2, interno.top());
  // Each outer corner gets two arcs, of radius r and r - 1, in lighter border tones. Only the two
  // top inner corners get a header highlight.
  for (int k = 0; k < 4; ++k) {
    QuartoDiCerchio(p, pr, r, k, Schiarisci(borderColor_, 80));
    QuartoDiCerchio(p, pr, r - 1, k, Schiarisci(borderColor_, 55));
  }
  QuartoDiCerchio(p, interno, r + 2, 0, Schiarisci(headerColor_, 80));
  QuartoDiCerchio(p, interno, r + 2, 1, Schiarisci(headerColor_, 80));
  QRect corpo = interno.adjusted(0, headerSize_, 0, -footerSize_);
  // When headerSize_ plus footerSize_ is at least the inner height, no body is drawn.
  if (corpo.height() > 0) RettangoloArrotondato(p, corpo, r, MescolaColori(borderColor_, color_, 10), color_);

  // An index of -1 means no icon, and any other out-of-range index is skipped too. A disabled
  // panel draws a grayscale copy of the image.
  if (imageIndex_ != -1 && imageIndex_ >= 0 && imageIndex_ < images_.size()) {
    QImage img = images_[imageIndex_];
    if (!isEnabled()) img = img.convertToFormat(QImage::Format_Grayscale8);
    p.drawImage(pr.topLeft() + QPoint(iconLeft_, iconTop_), img);
  }
  if (!caption_.isEmpty()) {
    p.setFont(fontTitle_);
    p.setPen(fontTitleColor_);
    QFontMetrics fm(fontTitle_);
    // Adding the ascent puts the baseline below titleTop_, so titleTop_ marks the top of the text,
    // measured from the card's corner.
    p.drawText(pr.topLeft() + QPoint(titleLeft_, titleTop_ + fm.ascent()), caption_);
  }
}

}  // namespace tarivox
