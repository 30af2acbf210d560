/*
 * Implements the integer entry fields and their up/down buttons. A TSpinIntEdit owns a TSpinBtn,
 * which holds two TTimerSpeedBtn arrows. Each arrow's Click reaches the edit through OnUpClick or
 * OnDownClick, and the edit then steps its value with SetValue(Value() ± increment). TIntEditBase
 * filters keystrokes and bounds the value through Limita. It reads text with Value(), which writes
 * the minimum back into the field when the text is not a plain integer.
 */
#include "Shared/controls/widgets/EditKavro.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <charconv>

namespace tarivox {

// ---- TTimerSpeedBtn ----

TTimerSpeedBtn::TTimerSpeedBtn(QWidget* parent) : QToolButton(parent) {
  setAutoRaise(true);
  // The arrows never take keyboard focus themselves; TSpinBtn::eventFilter decides where focus
  // goes on a press.
  setFocusPolicy(Qt::NoFocus);
}

void TTimerSpeedBtn::SetFocusRect(bool f) {
  focusRect_ = f;
  update();
}

// With repeat on, the first repeated Click comes after 400 ms. A press shorter than that yields
// only the Click emitted on release.
void TTimerSpeedBtn::mousePressEvent(QMouseEvent* e) {
  QToolButton::mousePressEvent(e);
  if (e->button() != Qt::LeftButton) return;
  premuto_ = true;
  if (repeat_) {
    if (!timer_) {
      // The timer is created on first need and parented to the button, so it is deleted along with
      // the button.
      timer_ = new QTimer(this);
      connect(timer_, &QTimer::timeout, this, &TTimerSpeedBtn::Scaduto);
    }
    timer_->start(400);
  }
}

// After the first 400 ms wait, the interval becomes 100 ms. A repeat fires only while the button
// is still held and still drawn down, so dragging the pointer off the arrow pauses the repeating.
void TTimerSpeedBtn::Scaduto() {
  timer_->setInterval(100);
  if (premuto_ && isDown()) {
    // If a Click handler throws, the timer is stopped first so the repeat does not continue, and
    // the exception is rethrown.
    try {
      emit Click();
    } catch (...) {
      timer_->stop();
      throw;
    }
  }
}

void TTimerSpeedBtn::mouseReleaseEvent(QMouseEvent* e) {
  // Measured before the base handler runs, so the final Click depends only on where the button was
  // released.
  bool sopra = rect().contains(e->position().toPoint());
  premuto_ = false;
  if (timer_) timer_->stop();
  QToolButton::mouseReleaseEvent(e);
  if (e->button() == Qt::LeftButton && sopra && isEnabled()) emit Click();
}

void TTimerSpeedBtn::paintEvent(QPaintEvent* e) {
  QToolButton::paintEvent(e);
  if (!focusRect_) return;
  QPainter p(this);
  // The focus rectangle sits 3 px inside the edges and moves 1 px down-right while pressed,
  // following the pressed look.
  QRect r = rect().adjusted(3, 3, -3, -3);
  if (isDown()) r.translate(1, 1);
  QStyleOptionFocusRect opt;
  opt.initFrom(this);
  opt.rect = r;
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, this);
}

// ---- TSpinBtn ----

TSpinBtn::TSpinBtn(QWidget* parent) : QWidget(parent) {
  up_ = new TTimerSpeedBtn(this);
  down_ = new TTimerSpeedBtn(this);
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  up_->SetRepeat(true);
  down_->SetRepeat(true);
  // The up arrow starts as the keyboard target used by Space.
  focused_ = up_;
  up_->installEventFilter(this);
  down_->installEventFilter(this);
  connect(up_, &TTimerSpeedBtn::Click, this, &TSpinBtn::OnUpClick);
  connect(down_, &TTimerSpeedBtn::Click, this, &TSpinBtn::OnDownClick);
  resize(20, 25);
}

// The two halves overlap by one pixel. For example, with h = 25 the up arrow covers 0 to 12 and
// the down arrow covers 11 to 25. The width is never allowed below 15 px.
void TSpinBtn::Disponi() {
  if (width() < 15) resize(15, height());
  int w = width(), h = height();
  up_->setGeometry(0, 0, w, h / 2);
  down_->setGeometry(0, h / 2 - 1, w, h - h / 2 + 1);
}

void TSpinBtn::resizeEvent(QResizeEvent*) { Disponi(); }

// The focus rectangle moves to the new arrow only if it was showing on the old one.
void TSpinBtn::SpostaFocus(TTimerSpeedBtn* b) {
  if (focused_ == b) return;
  bool rettangolo = focused_->FocusRect();
  focused_->SetFocusRect(false);
  focused_ = b;
  focused_->SetFocusRect(rettangolo);
}

void TSpinBtn::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Space: emit focused_->Click(); break;
    case Qt::Key_Up: SpostaFocus(up_); emit up_->Click(); break;
    case Qt::Key_Down: SpostaFocus(down_); emit down_->Click(); break;
    default: QWidget::keyPressEvent(e);
  }
}

void TSpinBtn::focusInEvent(QFocusEvent*) { focused_->SetFocusRect(true); }
void TSpinBtn::focusOutEvent(QFocusEvent*) { focused_->SetFocusRect(false); }

void TSpinBtn::changeEvent(QEvent* e) {
  if (e->type() == QEvent::EnabledChange) {
    up_->setEnabled(isEnabled());
    down_->setEnabled(isEnabled());
  }
  QWidget::changeEvent(e);
}

// On a left press on either arrow, keyboard focus goes to the linked control (the edit) if it can
// take focus. Otherwise it goes to this widget when tabbing is allowed. The event is not consumed,
// so the arrow still presses.
bool TSpinBtn::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
    auto* b = o == up_ ? up_ : down_;
    if (focusPolicy() & Qt::TabFocus) SpostaFocus(b);
    if (focusControl_ && focusControl_->focusPolicy() != Qt::NoFocus && !focusControl_->hasFocus())
      focusControl_->setFocus(Qt::MouseFocusReason);
    else if (focusPolicy() & Qt::TabFocus)
      setFocus(Qt::MouseFocusReason);
  }
  return QWidget::eventFilter(o, e);
}

// ---- TIntEditBase ----

TIntEditBase::TIntEditBase(QWidget* parent) : QLineEdit(parent) { setText(QStringLiteral("0")); }

// When min and max are equal (both 0 by default), there are no limits. For example, with min 1 and
// max 10, 15 becomes 10 and -3 becomes 1.
int TIntEditBase::Limita(int v) const {
  if (min_ == max_) return v;
  if (v < min_) return min_;
  if (v > max_) return max_;
  return v;
}

// A valid number outside the limits is returned as it is; focusOutEvent clamps it. Text such as
// "12 ", "++5" or an empty string rewrites the field with the minimum.
int TIntEditBase::Value() {
  // The platform's integer reading: leading blanks and a sign are allowed.
  QByteArray t = text().toLatin1();
  const char* b = t.constData();
  const char* e = b + t.size();
  while (b < e && *b == ' ') ++b;
  if (b < e && *b == '+') ++b;
  int v = 0;
  auto [p, ec] = std::from_chars(b, e, v);
  if (b == e || ec != std::errc() || p != e) {
    SetValue(min_);
    return Limita(min_);
  }
  return v;
}

void TIntEditBase::SetValue(int v) { setText(QString::number(Limita(v))); }

// Control characters other than CR are accepted, along with signs and digits. With the editor
// switched off, only control characters other than backspace and CR pass.
bool TIntEditBase::IsValidKey(QChar key, int tasto) {
  ushort c = key.unicode();
  bool ok = (c <= 31 && c != 13) || c == '+' || c == '-' || (c >= '0' && c <= '9');
  if (!editorEnabled_ && (c == 8 || c >= 32)) ok = false;
  return ok;
}

void TIntEditBase::keyPressEvent(QKeyEvent* e) {
  // Paste and cut are not filtered character by character. Text that is not an integer is later
  // turned into the minimum by Value().
  bool incolla = e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut);
  if (incolla) {
    if (editorEnabled_ && !isReadOnly()) QLineEdit::keyPressEvent(e);
    return;
  }
  // Enter is no character of the number: it goes on to the dialog, whose
  // default button takes the user forward.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    QLineEdit::keyPressEvent(e);
    // The line edit handles Enter first, then the event is ignored so the parent receives it too.
    e->ignore();
    return;
  }
  QString t = e->text();
  // Keys without text (arrows, Home, etc.) move the cursor and are always allowed.
  bool navigazione = t.isEmpty() && e->key() != Qt::Key_Backspace && e->key() != Qt::Key_Delete;
  if (navigazione || e->matches(QKeySequence::Copy) || e->matches(QKeySequence::SelectAll)) {
    QLineEdit::keyPressEvent(e);
    return;
  }
  // The Delete key is an editing key, not a character: only the editor switch decides.
  if (e->key() == Qt::Key_Delete) {
    if (editorEnabled_) QLineEdit::keyPressEvent(e);
    else QApplication::beep();
    return;
  }
  // A textless key that gets here is Backspace, checked as character 8.
  QChar k = t.isEmpty() ? QChar(8) : t.at(0);
  if (!IsValidKey(k, e->key())) {
    QApplication::beep();
    return;
  }
  QLineEdit::keyPressEvent(e);
}

// Auto-select happens only when focus arrives without the mouse, so a click can still place the
// cursor.
void TIntEditBase::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  if (autoSelect_ && e->reason() != Qt::MouseFocusReason && !(QApplication::mouseButtons() & Qt::LeftButton))
    selectAll();
}

void TIntEditBase::focusOutEvent(QFocusEvent* e) {
  int v = Value();
  if (Limita(v) != v) SetValue(v);
  QLineEdit::focusOutEvent(e);
}

// For example, with a frame width of 1, font height 16 and application font height 13: 4 + 16 + 3
// + 2 = 25.
int TIntEditBase::AltezzaMinima() const {
  QFontMetrics fm(font());
  QFontMetrics fs(QApplication::font());
  int bordo = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
  if (bordo < 1) bordo = 1;
  return 4 * bordo + fm.height() + std::min(fm.height(), fs.height()) / 4 + 2;
}

void TIntEditBase::resizeEvent(QResizeEvent* e) {
  QLineEdit::resizeEvent(e);
  int m = AltezzaMinima();
  if (height() < m) resize(width(), m);
}

// Paste and cut entries are matched by their English texts.
void TIntEditBase::contextMenuEvent(QContextMenuEvent* e) {
  QMenu* menu = createStandardContextMenu();
  for (QAction* a : menu->actions()) {
    // Paste and cut only while the text may be edited.
    if (a->text().contains(QStringLiteral("Paste")) || a->text().contains(QStringLiteral("Cu")))
      if (!editorEnabled_ || isReadOnly()) a->setEnabled(false);
  }
  menu->exec(e->globalPos());
  delete menu;
}

// ---- TSpinIntEdit ----

TSpinIntEdit::TSpinIntEdit(QWidget* parent) : TIntEditBase(parent) {
  button_ = new TSpinBtn(this);
  button_->resize(15, 17);
  // Clicking an arrow moves keyboard focus into this edit.
  button_->SetFocusControl(this);
  connect(button_, &TSpinBtn::OnUpClick, this, &TSpinIntEdit::UpClick);
  connect(button_, &TSpinBtn::OnDownClick, this, &TSpinIntEdit::DownClick);
}

// Read-only only blocks stepping; SetValue clamps the stepped value to the limits.
void TSpinIntEdit::UpClick() {
  if (isReadOnly()) {
    QApplication::beep();
    return;
  }
  SetValue(Value() + increment_);
}

void TSpinIntEdit::DownClick() {
  if (isReadOnly()) {
    QApplication::beep();
    return;
  }
  SetValue(Value() - increment_);
}

void TSpinIntEdit::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Up) {
    UpClick();
    return;
  }
  if (e->key() == Qt::Key_Down) {
    DownClick();
    return;
  }
  TIntEditBase::keyPressEvent(e);
}

void TSpinIntEdit::resizeEvent(QResizeEvent* e) {
  TIntEditBase::resizeEvent(e);
  int bw = button_->width();
  // The button sits inside the 1 px frame on the right. For example, width 80 with a 15 px button
  // gives x = 64, and the text margin becomes 17.
  button_->setGeometry(width() - 1 - bw, 1, bw, height() - 1);
  // The text never runs under the button.
  setTextMargins(0, 0, bw + 2, 0);
}

void TSpinIntEdit::changeEvent(QEvent* e) {
  if (e->type() == QEvent::EnabledChange) button_->setEnabled(isEnabled());
  TIntEditBase::changeEvent(e);
}

// A 2 px right margin, matching the spacing TSpinIntEdit keeps beside its button.
TIntEdit::TIntEdit(QWidget* parent) : TIntEditBase(parent) { setTextMargins(0, 0, 2, 0); }

}  // namespace tarivox
