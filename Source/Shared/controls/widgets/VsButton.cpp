/*
 * Draws a button from per-state pictures and fonts and turns left-button releases into a clicked
 * signal. Mouse events move stato_ between Normale, Hot and Premuto. PicturaCorrente and
 * FontCorrente choose from that state, from down_ and from the enabled state, and paintEvent
 * places the picture and the caption with PosizioneAllineata. SetAction ties down_ and the enabled
 * state to a QAction and routes clicked to the action's trigger.
 */
#include "Shared/controls/widgets/VsButton.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tarivox {

QPoint PosizioneAllineata(QSize client, QSize item, TVsPictureAlign align, int margin) {
  // Integer division truncates towards zero, also when the item is larger.
  int x = (client.width() - item.width()) / 2;
  int y = (client.height() - item.height()) / 2;
  switch (align) {
    case TVsPictureAlign::vspaTop: y = margin; break;
    case TVsPictureAlign::vspaLeft: x = margin; break;
    // Bottom and right mirror the centred offset, so y becomes 2y - margin. Example: client height
    // 105, item 32 and margin 4 give y = 36, then 68, so the item spans rows 68 to 99.
    case TVsPictureAlign::vspaBottom: y += y - margin; break;
    case TVsPictureAlign::vspaRight: x += x - margin; break;
  }
  return {x, y};
}

TVsButton::TVsButton(QWidget* parent) : QWidget(parent) {
  // This matches sizeHint. Mouse tracking and WA_Hover let the widget receive the hover events
  // behind the hot state.
  resize(105, 105);
  setMouseTracking(true);
  setAttribute(Qt::WA_Hover);
}

void TVsButton::SetPicture(const QPixmap& p) { picture_ = p; update(); }
void TVsButton::SetPictureHot(const QPixmap& p) { pictureHot_ = p; update(); }
void TVsButton::SetPictureDown(const QPixmap& p) { pictureDown_ = p; update(); }
void TVsButton::SetPictureDis(const QPixmap& p) { pictureDis_ = p; update(); }

void TVsButton::SetTransparent(bool v) {
  if (v == transparent_) return;
  transparent_ = v;
  // An opaque button fills its whole rect in paintEvent, so Qt may skip painting what lies behind
  // it. A transparent button needs that background.
  setAttribute(Qt::WA_OpaquePaintEvent, !v);
  update();
}

void TVsButton::SetPictureAlign(TVsPictureAlign a) { if (a != pictureAlign_) { pictureAlign_ = a; update(); } }
void TVsButton::SetPictureMargin(int m) { if (m != pictureMargin_) { pictureMargin_ = m; update(); } }
void TVsButton::SetCaptionAlign(TVsCaptionAlign a) { if (a != captionAlign_) { captionAlign_ = a; update(); } }
void TVsButton::SetCaptionMargin(int m) { if (m != captionMargin_) { captionMargin_ = m; update(); } }
void TVsButton::SetFont(const QFont& f) { font_ = f; update(); }
void TVsButton::SetFontHot(const QFont& f) { fontHot_ = f; update(); }
void TVsButton::SetFontDown(const QFont& f) { fontDown_ = f; update(); }
void TVsButton::SetFontDis(const QFont& f) { fontDis_ = f; update(); }
void TVsButton::SetDown(bool d) { if (d != down_) { down_ = d; update(); } }
void TVsButton::SetCaption(const QString& c) { caption_ = c; update(); }

void TVsButton::SetAction(QAction* a) {
  // Every connection from the previous action to this button is dropped first. action_ is a
  // QPointer, so it becomes null once its action is destroyed.
  if (action_) disconnect(action_, nullptr, this, nullptr);
  action_ = a;
  if (!a) return;
  // When first assigned the action only presses a button that is not down.
  if (!down_) SetDown(a->isChecked());
  // accordoAzione_ records whether down_ matches the action's checked state. toggled moves down_
  // only while the two agree and then recomputes the agreement, so a button set down separately
  // keeps its state until changed fires.
  accordoAzione_ = down_ == a->isChecked();
  connect(a, &QAction::changed, this, &TVsButton::AzioneCambiata);
  connect(a, &QAction::toggled, this, [this](bool checked) {
    if (accordoAzione_) SetDown(checked);
    accordoAzione_ = down_ == checked;
  });
  connect(this, &TVsButton::clicked, a, &QAction::trigger);
}

void TVsButton::AzioneCambiata() {
  if (!action_) return;
  setEnabled(action_->isEnabled());
  SetDown(action_->isChecked());
  // changed copies the enabled and checked states from the action and restores agreement.
  accordoAzione_ = true;
}

const QPixmap& TVsButton::PicturaCorrente() const {
  const QPixmap* scelta;
  if (!isEnabled())
    scelta = &pictureDis_;
  else if (down_)
    scelta = &pictureDown_;
  else if (stato_ == StatoMouse::Hot)
    scelta = &pictureHot_;
  else if (stato_ == StatoMouse::Premuto)
    scelta = &pictureDown_;
  else
    scelta = &picture_;
  // The order of priority is disabled, down, hot, pressed, normal. An empty chosen picture falls
  // back to the normal one.
  return scelta->isNull() ? picture_ : *scelta;
}

const QFont& TVsButton::FontCorrente() const {
  // Unlike the picture, the font ignores down_ and does not fall back to font_ when unset.
  if (!isEnabled()) return fontDis_;
  if (stato_ == StatoMouse::Hot) return fontHot_;
  if (stato_ == StatoMouse::Premuto) return fontDown_;
  return font_;
}

void TVsButton::CambiaStato(StatoMouse s) {
  stato_ = s;
  update();
}

void TVsButton::enterEvent(QEnterEvent*) { CambiaStato(StatoMouse::Hot); }
void TVsButton::leaveEvent(QEvent*) { CambiaStato(StatoMouse::Normale); }

void TVsButton::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) CambiaStato(StatoMouse::Premuto);
}

void TVsButton::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  bool sopra = rect().contains(e->position().toPoint());
  CambiaStato(StatoMouse::Normale);
  // clicked fires only when the left button is released inside the rect of an enabled button. The
  // state returns to Normale either way.
  if (sopra && isEnabled()) emit clicked();
}

void TVsButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!transparent_) p.fillRect(rect(), palette().color(backgroundRole()));
  const QPixmap& pic = PicturaCorrente();
  if (!pic.isNull()) p.drawPixmap(PosizioneAllineata(size(), pic.size(), pictureAlign_, pictureMargin_), pic);
  if (!caption_.isEmpty()) {
    const QFont& f = FontCorrente();
    QFontMetrics fm(f);
    QSize misura(fm.horizontalAdvance(caption_), fm.height());
    // Caption and picture alignments both list Top, Bottom, Left, Right in the same order, so the
    // integer cast maps each caption side to the same picture side.
    auto align = static_cast<TVsPictureAlign>(static_cast<int>(captionAlign_));
    QRect r(PosizioneAllineata(size(), misura, align, captionMargin_), misura);
    p.setFont(f);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, caption_);
  }
}

}  // namespace tarivox
