/*
 * Builds the end-of-conversion box: a 6-pixel colour band above a panel with the logo, the
 * program's name, the version, a read-only result text and an OK button. ImpostaEsito loads the
 * result text. ImpostaColori sets an explicit band gradient and panel colour. AdattaColori derives
 * the band from the palette and clears the panel's style sheet. changeEvent keeps the band
 * following palette changes only while that style sheet stays empty.
 */
#include "Shared/core/shell/DlgResultConv.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Shared/core/shell/l10n.h"
#include "Shared/core/shell/pictures.h"
#include "Shared/core/shell/qtesto.h"
#include "Shared/core/shell/startup.h"

namespace tarivox {

namespace {
// Builds a left-to-right gradient style sheet from da to a. QColor::name() gives #rrggbb, so any
// transparency is dropped.
QString Gradiente(const QColor& da, const QColor& a) {
  return QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1, stop:1 %2);")
      .arg(da.name(), a.name());
}
}  // namespace

TAboutBox::TAboutBox(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("FINE CONVERSIONE"));
  setFixedSize(459, 279);
  ShdTopResultConv = new QFrame(this);
  ShdTopResultConv->setObjectName(QStringLiteral("ShdTopResultConv"));
  ShdTopResultConv->setFixedHeight(6);
  PnlResultConv = new QFrame(this);
  PnlResultConv->setObjectName(QStringLiteral("PnlResultConv"));
  PnlResultConv->setFrameShape(QFrame::StyledPanel);
  ImgPgm = new QLabel(PnlResultConv);
  ImgPgm->setObjectName(QStringLiteral("ImgPgm"));
  ImgPgm->setFixedSize(59, 56);
  ImgPgm->setScaledContents(true);
  LblProgramName = new QLabel(PnlResultConv);
  LblProgramName->setObjectName(QStringLiteral("LblProgramName"));
  QFont grande = LblProgramName->font();
  grande.setPointSize(grande.pointSize() + 6);
  grande.setBold(true);
  LblProgramName->setFont(grande);
  LblVers = new QLabel(PnlResultConv);
  LblVers->setObjectName(QStringLiteral("LblVers"));
  MmResult = new QPlainTextEdit(PnlResultConv);
  MmResult->setObjectName(QStringLiteral("MmResult"));
  MmResult->setReadOnly(true);
  // The vertical scroll bar is shown even when the text fits.
  MmResult->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont f = MmResult->font();
  f.setPixelSize(13);
  MmResult->setFont(f);
  MmResult->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #D3D3D3; }"));
  OKButton = new QPushButton(QStringLiteral("&OK"), PnlResultConv);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
  auto* griglia = new QGridLayout(PnlResultConv);
  griglia->addWidget(ImgPgm, 0, 0, 2, 1);
  griglia->addWidget(LblProgramName, 0, 1);
  griglia->addWidget(LblVers, 1, 1);
  griglia->addWidget(MmResult, 2, 0, 1, 3);
  griglia->addWidget(OKButton, 3, 2);
  griglia->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ShdTopResultConv);
  layout->addWidget(PnlResultConv);
  // What the form's creation fills in.
  LblVers->setText(QS(VersioneStr()));
  LblProgramName->setText(QStringLiteral("Tarivox"));
  // Only the language code "IT" gets the Italian logo.
  ImgPgm->setPixmap(Immagine(KVL10n().Codice == "IT" ? "LOGOQX_IT" : "LOGOQX_I18N"));
  // Called before the translations, so the box starts with colours taken from the palette.
  AdattaColori();
  KVL10n().TraduciForm(this, "TAboutBox");
}

void TAboutBox::ImpostaEsito(const std::string& testo) {
  QString t = QS(testo);
  // Each Windows line end becomes a single "\n"; a lone "\r" is left as it is.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  MmResult->setPlainText(t);
}

void TAboutBox::ImpostaColori(const QColor& bandaDa, const QColor& bandaA, const QColor& pannello) {
  ShdTopResultConv->setStyleSheet(Gradiente(bandaDa, bandaA));
  // The #PnlResultConv selector keeps the background on the panel itself. MmResult is also a
  // QFrame, so a plain QFrame rule would colour the result text as well.
  PnlResultConv->setStyleSheet(QStringLiteral("QFrame#PnlResultConv { background: %1; }").arg(pannello.name()));
}

void TAboutBox::AdattaColori() {
  const QColor sfondo = palette().color(QPalette::Window);
  // An empty panel style sheet is what changeEvent checks to tell that palette colours are in use.
  PnlResultConv->setStyleSheet(QString());
  // lighter(130) raises brightness by 30%: a window colour of #646464 gives a band from #828282 to
  // #646464.
  ShdTopResultConv->setStyleSheet(Gradiente(sfondo.lighter(130), sfondo));
}

void TAboutBox::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  // A change of the system's theme: the band follows the new colours.
  if (e->type() == QEvent::PaletteChange && ShdTopResultConv && PnlResultConv &&
      PnlResultConv->styleSheet().isEmpty()) {
    const QColor sfondo = palette().color(QPalette::Window);
    ShdTopResultConv->setStyleSheet(Gradiente(sfondo.lighter(130), sfondo));
  }
}

}  // namespace tarivox
