// The opening animation of the wizard and of the small dialogs: a
// caption-style rectangle grows from a 40 by 30 rectangle at the mouse
// position to the dialog's size centred on the screen. The dialog keeps its
// own place; the rectangle is a transient window of its own.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace tarivox {

// Where the animation starts and ends.
QRect RettangoloInizialeAnimazione(QPoint posCursore);
QRect RettangoloFinaleAnimazione(QSize dialogo, QRect schermo);

// Plays the animation for `dialogo` without waiting for it.
void AnimazioneApertura(QWidget* dialogo, QPoint posCursore);

}  // namespace tarivox
