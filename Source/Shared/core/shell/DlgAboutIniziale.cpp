#include "Shared/core/shell/DlgAboutIniziale.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QThread>

#include "Shared/core/shell/l10n.h"
#include "Shared/core/shell/pictures.h"
#include "Shared/core/shell/qtesto.h"
#include "Shared/core/shell/startup.h"

namespace tarivox {

namespace {
QPointer<TDlgAboutInit>& Splash() {
  static QPointer<TDlgAboutInit> splash;
  return splash;
}
}  // namespace

TDlgAboutInit::TDlgAboutInit() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("DlgAboutInit"));
  setAttribute(Qt::WA_DeleteOnClose);
  immagine_ = tarivox::Immagine("ABOUT_" + KVL10n().Codice);
  if (!immagine_.isNull()) setFixedSize(immagine_.size());
  else setFixedSize(400, 236);
  // At the main window's centre, the screen's while there is none.
  QWidget* principale = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w != this && w->objectName() == QLatin1String("WinMain") && w->isVisible()) principale = w;
  }
  const QRect area = principale ? principale->geometry()
                                : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                                    : QRect(0, 0, 800, 600));
  move(area.center().x() - width() / 2, area.center().y() - height() / 2);
}

void TDlgAboutInit::ScriviVersione(const QString& versione) {
  if (immagine_.isNull()) {
    immagine_ = QPixmap(size());
    immagine_.fill(Qt::white);
  }
  QPainter p(&immagine_);
  QFont f(QStringLiteral("Arial"));
  f.setPointSize(8);
  p.setFont(f);
  p.setPen(Qt::black);
  const QString testo = QStringLiteral("v.") + versione;
  const QFontMetrics m(f);
  // Right end 15 pixels from the right edge, baseline at 60 plus the
  // font's character height: the size of the type in pixels, without the
  // leading that the line height adds.
  const int x = immagine_.width() - 15 - m.horizontalAdvance(testo);
  p.drawText(QPoint(x, 60 + QFontInfo(f).pixelSize()), testo);
  p.end();
  update();
}

void TDlgAboutInit::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!immagine_.isNull()) p.drawPixmap(0, 0, immagine_);
}

bool TDlgAboutInit::event(QEvent* e) {
  // The splash goes when it loses the focus or is clicked.
  if (e->type() == QEvent::WindowDeactivate || e->type() == QEvent::MouseButtonPress) ChiudiSplash();
  return QWidget::event(e);
}

void MostraSplash() {
  if (AvviatoNoCtrlEsec() || AltraIstanzaAttiva()) return;
  if (!Splash()) Splash() = new TDlgAboutInit();
  Splash()->show();
  Splash()->raise();
  Splash()->repaint();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ChiudiSplash() {
  // Hiding the splash deactivates it, which closes it again: it is
  // forgotten first, so that the second call finds nothing to close.
  QPointer<TDlgAboutInit> splash = Splash();
  Splash() = nullptr;
  if (splash) {
    splash->hide();
    splash->deleteLater();
  }
}

void ScriviVersioneSplash() {
  if (!Splash()) return;
  Splash()->ScriviVersione(QS(VersioneStr()));
  Splash()->repaint();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  if (!ArgomentoVuotoOCalcora()) QThread::msleep(1000);
}

TDlgAboutInit* DlgAboutInit() { return Splash(); }

}  // namespace tarivox
