#include "Shared/controls/widgets/AnimazioneApertura.h"

#include <QGuiApplication>
#include <QFrame>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace tarivox {

QRect RettangoloInizialeAnimazione(QPoint posCursore) { return QRect(posCursore, QSize(40, 30)); }

QRect RettangoloFinaleAnimazione(QSize dialogo, QRect schermo) {
  // Halved toward zero, as integer division does.
  const int left = (schermo.width() - dialogo.width()) / 2;
  const int top = (schermo.height() - dialogo.height()) / 2;
  return QRect(QPoint(schermo.left() + left, schermo.top() + top), dialogo);
}

void AnimazioneApertura(QWidget* dialogo, QPoint posCursore) {
  if (!dialogo) return;
  QScreen* schermo = dialogo->screen() ? dialogo->screen() : QGuiApplication::primaryScreen();
  if (!schermo) return;
  // A window of its own, owned by the dialog, so it never outlives it.
  auto* rettangolo =
      new QFrame(dialogo, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
  rettangolo->setFrameShape(QFrame::Box);
  rettangolo->setLineWidth(2);
  rettangolo->setObjectName(QStringLiteral("AnimazioneApertura"));
  rettangolo->setAttribute(Qt::WA_TransparentForMouseEvents);
  const QRect inizio = RettangoloInizialeAnimazione(posCursore);
  rettangolo->setGeometry(inizio);
  rettangolo->show();
  // Ten steps of 20 ms, driven by a timer the rectangle owns: nothing of the
  // animation outlives the rectangle or the dialog.
  const QRect fine = RettangoloFinaleAnimazione(dialogo->size(), schermo->geometry());
  auto* timer = new QTimer(rettangolo);
  auto passo = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, rettangolo, [rettangolo, timer, inizio, fine, passo] {
    constexpr int kPassi = 10;
    const int i = ++*passo;
    if (i >= kPassi) {
      timer->stop();
      rettangolo->deleteLater();
      return;
    }
    auto tra = [i](int a, int b) { return a + (b - a) * i / kPassi; };
    rettangolo->setGeometry(tra(inizio.left(), fine.left()), tra(inizio.top(), fine.top()),
                            tra(inizio.width(), fine.width()), tra(inizio.height(), fine.height()));
  });
  timer->start(20);
}

}  // namespace tarivox
