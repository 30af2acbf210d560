/*
 * Builds the about box: a logo, the program's name in a large bold font, the version, and credit
 * and contact texts on a grid, with an OK button that accepts. The constructor creates, names and
 * places the widgets, then applies the form's translations. The texts and the logo are filled each
 * time the box is shown, picked by the localisation's language code. After that the box fixes its
 * size to what those texts need, runs the opening animation with the cursor position taken at
 * construction, and centres itself on its owner.
 */
#include "Shared/core/shell/DlgAbout.h"

#include <QCursor>
#include <QGridLayout>
#include <algorithm>
#include <QLabel>
#include <QPushButton>

#include "Shared/controls/widgets/AnimazioneApertura.h"
#include "Shared/core/shell/l10n.h"
#include "Shared/core/shell/pictures.h"
#include "Shared/core/shell/qtesto.h"
#include "Shared/core/shell/startup.h"

namespace tarivox {

TDlgAboutTarivox::TDlgAboutTarivox(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgAboutTarivox"));
  setWindowTitle(QStringLiteral("INFORMAZIONI"));
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  // 352 by 198 pixels, or what the edition's texts need.
  setMinimumSize(352, 198);
  // The position is taken at construction, not at showing, and is handed to the opening animation
  // in showEvent.
  PosCursore = QCursor::pos();
  ImgLogo = new QLabel(this);
  ImgLogo->setObjectName(QStringLiteral("ImgLogo"));
  ImgLogo->setFixedSize(77, 85);
  ImgLogo->setScaledContents(true);
  lblTarivox = new QLabel(this);
  lblTarivox->setObjectName(QStringLiteral("lblTarivox"));
  QFont grande = lblTarivox->font();
  grande.setPointSize(grande.pointSize() + 10);
  grande.setBold(true);
  lblTarivox->setFont(grande);
  auto* versione = new QLabel(QStringLiteral("Versione:"), this);
  versione->setObjectName(QStringLiteral("LblVersione"));
  LblVers = new QLabel(this);
  LblVers->setObjectName(QStringLiteral("LblVers"));
  LblCrediti = new QLabel(this);
  LblCrediti->setObjectName(QStringLiteral("LblCrediti"));
  LblCrediti->setWordWrap(true);
  LblInfo = new QLabel(this);
  LblInfo->setObjectName(QStringLiteral("LblInfo"));
  LblInfo->setWordWrap(true);
  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setObjectName(QStringLiteral("BtnOK"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* g = new QGridLayout(this);
  g->addWidget(ImgLogo, 0, 0, 3, 1, Qt::AlignTop);
  g->addWidget(lblTarivox, 0, 1, 1, 2);
  g->addWidget(versione, 1, 1);
  g->addWidget(LblVers, 1, 2);
  g->addWidget(LblCrediti, 2, 1, 1, 2);
  g->addWidget(LblInfo, 3, 0, 1, 3);
  g->addWidget(ok, 4, 2, Qt::AlignRight);
  g->setColumnStretch(2, 1);
  // Called after every child is created and named, so the form is translated as a whole.
  KVL10n().TraduciForm(this, "TDlgAboutTarivox");
}

void TDlgAboutTarivox::showEvent(QShowEvent* e) {
  const TKVL10n& l = KVL10n();
  // The texts are set here rather than in the constructor, so they are read again each time the
  // box is shown.
  LblVers->setText(QS(VersioneStr()));
  lblTarivox->setText(QStringLiteral("Tarivox"));
  LblCrediti->setText(QS(l.TestoForm("TDlgAboutTarivox", "LblCrediti.Caption",
                                     "Convertitore di prezzari per la famiglia Calcora")));
  // Only the code "IT" gets the Italian logo; any other code gets the international one, and the
  // same test picks the contact text below.
  ImgLogo->setPixmap(Immagine(l.Codice == "IT" ? "LOGOQX_IT" : "LOGOQX_I18N"));
  // The maker's contact text: one for the Italian edition, one for the others.
  LblInfo->setText(l.Codice == "IT"
                       ? QS(l.TestoForm("TDlgAboutTarivox", "LblInfo.Caption",
                                        "Kavro - assistenza tecnica: www.kavro.it"))
                       : QS(l.TestoForm("TDlgAboutTarivox", "LblInfoI18N.Caption",
                                        "Kavro - technical support: www.kavro.com")));
  // The box takes the room its texts need in this edition, and keeps it.
  layout()->activate();
  // The width is 352 or the layout's preferred width, whichever is larger, and the height is what
  // that width needs, at least 198. A preferred width of 300 gives 352; a heightForWidth of -1,
  // which QWidget returns when height does not depend on width, gives 198.
  setFixedSize(std::max(352, sizeHint().width()), std::max(198, heightForWidth(std::max(352, sizeHint().width()))));
  AnimazioneApertura(this, PosCursore);
  // Centres on the owner's geometry: an 800 by 600 owner at (100, 100) has its centre at (499,
  // 399), so a 352 by 198 box moves to (323, 300). Without an owner the box keeps the position it
  // already has.
  if (parentWidget()) {
    const QRect r = parentWidget()->geometry();
    move(r.center().x() - width() / 2, r.center().y() - height() / 2);
  }
  // The base handler runs last, once the size and the position are final.
  QDialog::showEvent(e);
}

}  // namespace tarivox
