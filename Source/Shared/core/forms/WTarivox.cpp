#include "Shared/core/forms/WTarivox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <vector>
#include <algorithm>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <memory>

#include "Shared/controls/widgets/AnimazioneApertura.h"
#include "Platform/codepage.h"
#include "Platform/fileutil.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/argomentoavvio.h"
#include "Shared/core/conversione.h"
#include "Shared/core/exportxqxe.h"
#include "Shared/controls/widgets/Shader.h"
#include "Shared/controls/widgets/VsPanel.h"
#include "Shared/core/forms/dialoghiconvertitore.h"
#include "Shared/core/risorse.h"
#include "Shared/core/routines.h"

namespace tarivox {

QString QTesto(const std::string& cp1252) { return QString::fromStdU16String(Cp1252ToUtf16(cp1252)); }
std::string TestoCp1252(const QString& testo) { return Utf16ToCp1252(testo.toStdU16String()); }

std::string PercorsoDiSistema(const QString& percorso) { return QFile::encodeName(percorso).toStdString(); }
QString QPercorso(const std::string& percorso) { return QFile::decodeName(QByteArray::fromStdString(percorso)); }

namespace {

std::string& UltimaCartella() {
  static std::string c;
  return c;
}

// The form's own questions; everything else it says goes through the
// run's edge (MostraErrore, MostraAvviso).
int Chiedi(const std::string& testo, Didascalia didascalia, unsigned flags) {
  return MostraMessaggio(testo, TestoDidascalia(didascalia), static_cast<uint16_t>(flags));
}

bool CarattereAmmesso(unsigned char c) {
  if (c == ' ' || c == '(' || c == ')' || c == '-' || c == '_') return true;
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The pages of the wizard: the window grows with them as far as the screen
// allows, and a page that would make it taller (or wider) than the screen
// scrolls instead, so that the buttons below it stay on the screen.
class PagineScorrevoli : public QScrollArea {
 public:
  explicit PagineScorrevoli(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
  }
  void ImpostaPagine(QWidget* pagine) {
    pagine->setAutoFillBackground(false);
    setWidget(pagine);
    pagine->installEventFilter(this);
  }
  QSize sizeHint() const override { return Limita(widget() ? widget()->sizeHint() : QSize()); }
  QSize minimumSizeHint() const override { return Limita(widget() ? widget()->minimumSizeHint() : QSize()); }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    // Panels shown or filled on a page change what the window needs; a
    // panel just shown is scrolled into view.
    if (o == widget() && e->type() == QEvent::LayoutRequest) {
      updateGeometry();
      QTimer::singleShot(0, this, [this] { MostraPannelloNuovo(); });
    }
    return QScrollArea::eventFilter(o, e);
  }

 private:
  // The panels of the current page that a person sees now.
  std::vector<QPointer<QWidget>> PannelliVisibili() const {
    std::vector<QPointer<QWidget>> r;
    auto* pagine = qobject_cast<QStackedWidget*>(widget());
    if (!pagine || !pagine->currentWidget()) return r;
    for (QWidget* c : pagine->currentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (c->isVisibleTo(pagine->currentWidget()) && !c->isWindow()) r.emplace_back(c);
    return r;
  }
  void MostraPannelloNuovo() {
    auto ora = PannelliVisibili();
    QWidget* nuovo = nullptr;
    for (const auto& c : ora)
      if (c && std::find(visibili_.begin(), visibili_.end(), c) == visibili_.end()) nuovo = c;
    const bool stessaPagina = pagina_ == (widget() ? qobject_cast<QStackedWidget*>(widget())->currentWidget() : nullptr);
    if (nuovo && stessaPagina && !visibili_.empty()) ensureWidgetVisible(nuovo, 0, 0);
    visibili_ = std::move(ora);
    pagina_ = widget() ? qobject_cast<QStackedWidget*>(widget())->currentWidget() : nullptr;
  }
  std::vector<QPointer<QWidget>> visibili_;
  QPointer<QWidget> pagina_;

 public:
  // A page that follows another starts at its top.
  void PaginaCambiata() {
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    visibili_ = PannelliVisibili();
    pagina_ = widget() ? qobject_cast<QStackedWidget*>(widget())->currentWidget() : nullptr;
  }

 private:
  // What the pages ask for, within what the screen leaves once the
  // window's frame, bands and button bar are counted; the scroll bar's
  // room is added when the pages do not fit.
  QSize Limita(QSize desiderata) const {
    const QScreen* s = screen();
    const QRect area = s ? s->availableGeometry() : QRect(0, 0, 1366, 768);
    // Title bar, top band, panel header and footer, button bar.
    constexpr int kCornice = 220;
    constexpr int kBordi = 60;
    const int altezza = std::max(160, std::min(area.height(), 768) - kCornice);
    const int larghezza = std::max(300, std::min(area.width(), 1366) - kBordi);
    const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QSize r = desiderata;
    if (r.height() > altezza) {
      r.setHeight(altezza);
      r.setWidth(r.width() + barra);
    }
    if (r.width() > larghezza) {
      r.setWidth(larghezza);
      r.setHeight(std::min(altezza, r.height() + barra));
    }
    return r;
  }
};

}  // namespace

void ImpostaUltimaCartella(const std::string& cartella) { UltimaCartella() = cartella; }
std::string LeggiUltimaCartella() { return UltimaCartella(); }

TWinTarivox::TWinTarivox(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("WinTarivox"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setModal(true);
  resize(474, 260);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);

  auto* principale = new QVBoxLayout(this);
  principale->setContentsMargins(0, 0, 0, 0);
  principale->setSpacing(0);

  // Colours are Windows BGR values, as the rest of the program's look.
  ShdTopWTarivox = new TShader(this);
  ShdTopWTarivox->setObjectName(QStringLiteral("ShdTopWTarivox"));
  ShdTopWTarivox->setFixedHeight(10);
  ShdTopWTarivox->SetFromColor(0xFFFFFF);
  ShdTopWTarivox->SetToColor(8421440);
  ShdTopWTarivox->SetSteps(100);
  principale->addWidget(ShdTopWTarivox);

  PnlWTarivox = new TVsPanel(this);
  PnlWTarivox->setObjectName(QStringLiteral("PnlWTarivox"));
  PnlWTarivox->SetBackColor(8421440);
  PnlWTarivox->SetBackColorTo(13619104);
  PnlWTarivox->SetBorderColor(9474192);
  PnlWTarivox->SetHeaderColor(10855845);
  PnlWTarivox->SetHeaderColorTo(10526880);
  PnlWTarivox->SetShadowColor(0x808080);
  principale->addWidget(PnlWTarivox, 1);
  auto* pannello = new QVBoxLayout(PnlWTarivox);
  // The pages sit in the panel's body, below its header band.
  pannello->setContentsMargins(10, PnlWTarivox->HeaderSize() + 6, 10, PnlWTarivox->FooterSize() + 4);

  auto* scorrevoli = new PagineScorrevoli(PnlWTarivox);
  PgcMain = new QStackedWidget(scorrevoli);
  scorrevoli->ImpostaPagine(PgcMain);
  connect(PgcMain, &QStackedWidget::currentChanged, scorrevoli, [scorrevoli] { scorrevoli->PaginaCambiata(); });
  pannello->addWidget(scorrevoli, 1);

  // Settings page.
  TbsImpostazioni = new QWidget(PgcMain);
  auto* imp = new QVBoxLayout(TbsImpostazioni);
  LblAttenzione = new QLabel(TbsImpostazioni);
  LblAttenzione->setObjectName(QStringLiteral("LblAttenzione"));
  LblAttenzione->setWordWrap(true);
  LblAttenzione->setStyleSheet(QStringLiteral("color:#800000;"));
  imp->addWidget(LblAttenzione);

  GroupBox1 = new QGroupBox(QStringLiteral("File da convertire"), TbsImpostazioni);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* g1 = new QHBoxLayout(GroupBox1);
  EdtFileToConv = new QLineEdit(GroupBox1);
  EdtFileToConv->setObjectName(QStringLiteral("EdtFileToConv"));
  BtnSfoglia = new QPushButton(QStringLiteral("&Sfoglia..."), GroupBox1);
  BtnSfoglia->setObjectName(QStringLiteral("BtnSfoglia"));
  g1->addWidget(EdtFileToConv, 1);
  g1->addWidget(BtnSfoglia);
  imp->addWidget(GroupBox1);

  GrpImpostExport = new QGroupBox(QStringLiteral("Impostazioni di esportazione"), TbsImpostazioni);
  GrpImpostExport->setObjectName(QStringLiteral("GrpImpostExport"));
  auto* ge = new QVBoxLayout(GrpImpostExport);
  auto* riga = new QHBoxLayout();
  Label8 = new QLabel(QStringLiteral("Tipo esportazione:"), GrpImpostExport);
  Label8->setObjectName(QStringLiteral("Label8"));
  CmBoxExport = new QComboBox(GrpImpostExport);
  Label8->hide();
  CmBoxExport->hide();
  riga->addWidget(Label8);
  riga->addWidget(CmBoxExport, 1);
  ge->addLayout(riga);
  GroupBox3 = new QGroupBox(QStringLiteral("Path e nome del file convertito"), GrpImpostExport);
  GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
  auto* g3 = new QVBoxLayout(GroupBox3);
  auto* rigaPath = new QHBoxLayout();
  auto* lblPath = new QLabel(QStringLiteral("Path:"), GroupBox3);
  lblPath->setObjectName(QStringLiteral("LblPath"));
  rigaPath->addWidget(lblPath);
  EdtPathCalcora = new QLineEdit(GroupBox3);
  EdtPathCalcora->setObjectName(QStringLiteral("EdtPathCalcora"));
  EdtPathCalcora->setReadOnly(true);
  rigaPath->addWidget(EdtPathCalcora, 1);
  BtnSfogliaNew = new QPushButton(QStringLiteral("&Sfoglia..."), GroupBox3);
  BtnSfogliaNew->setObjectName(QStringLiteral("BtnSfogliaNew"));
  rigaPath->addWidget(BtnSfogliaNew);
  g3->addLayout(rigaPath);
  auto* rigaNome = new QHBoxLayout();
  auto* lblNome = new QLabel(QStringLiteral("Nome:"), GroupBox3);
  lblNome->setObjectName(QStringLiteral("LblNome"));
  rigaNome->addWidget(lblNome);
  EdtFileResult = new QLineEdit(GroupBox3);
  EdtFileResult->setObjectName(QStringLiteral("EdtFileResult"));
  rigaNome->addWidget(EdtFileResult, 1);
  g3->addLayout(rigaNome);
  ge->addWidget(GroupBox3);
  imp->addWidget(GrpImpostExport);
  imp->addStretch(1);
  PgcMain->addWidget(TbsImpostazioni);

  // Conversion page.
  TbsConversione = new QWidget(PgcMain);
  auto* conv = new QVBoxLayout(TbsConversione);
  LblAvvertenze = new QLabel(TbsConversione);
  LblAvvertenze->setObjectName(QStringLiteral("LblAvvertenze"));
  LblAvvertenze->setWordWrap(true);
  LblAvvertenze->setStyleSheet(QStringLiteral("color:#800000;"));
  conv->addWidget(LblAvvertenze);
  conv->addStretch(1);
  auto* rigaVoce = new QHBoxLayout();
  LblVoce = new QLabel(QStringLiteral("Voce: "), TbsConversione);
  LblVoce->setObjectName(QStringLiteral("LblVoce"));
  LblVoce->hide();
  LblValCod = new QLabel(TbsConversione);
  LblValCod->setObjectName(QStringLiteral("LblValCod"));
  rigaVoce->addWidget(LblVoce);
  rigaVoce->addWidget(LblValCod, 1);
  conv->addLayout(rigaVoce);
  PgbConversione = new QProgressBar(TbsConversione);
  PgbConversione->setObjectName(QStringLiteral("PgbConversione"));
  PgbConversione->setRange(0, 100);
  PgbConversione->setValue(0);
  PgbConversione->hide();
  conv->addWidget(PgbConversione);
  PgcMain->addWidget(TbsConversione);
  PgcMain->setCurrentWidget(TbsImpostazioni);

  // Bottom bar, between its two bands.
  auto bandaBarra = [this](ColoreWin da, ColoreWin a) {
    auto* banda = new TShader(PnlWTarivox);
    banda->setFixedHeight(3);
    banda->SetFromColor(da);
    banda->SetToColor(a);
    banda->SetSteps(256);
    return banda;
  };
  pannello->addWidget(bandaBarra(15263973, 8747604));
  auto* barra = new QHBoxLayout();
  // The buttons keep clear of the panel's drawn border ("Esci" was cut by it).
  barra->setContentsMargins(6, 4, 8, 4);
  Chb_FgsRicANA = new QCheckBox(QStringLiteral("Ricalcola Analisi"), PnlWTarivox);
  Chb_FgsRicANA->setObjectName(QStringLiteral("Chb_FgsRicANA"));
  barra->addWidget(Chb_FgsRicANA);
  barra->addStretch(1);
  BtnIndietro = new QPushButton(QStringLiteral("< &Indietro"), PnlWTarivox);
  BtnIndietro->setObjectName(QStringLiteral("BtnIndietro"));
  BtnAvanti = new QPushButton(QStringLiteral("&Avanti >"), PnlWTarivox);
  BtnAvanti->setObjectName(QStringLiteral("BtnAvanti"));
  BtnClose = new QPushButton(QStringLiteral("&Esci"), PnlWTarivox);
  BtnClose->setObjectName(QStringLiteral("BtnClose"));
  BtnIndietro->setEnabled(false);
  BtnAvanti->setEnabled(false);
  BtnAvanti->setAutoDefault(false);
  BtnIndietro->setAutoDefault(false);
  BtnClose->setAutoDefault(false);
  // Enter goes forward: the forward button is the page's default, and the
  // browse buttons never become it (Enter would open a file dialog).
  BtnAvanti->setDefault(true);
  BtnSfoglia->setAutoDefault(false);
  BtnSfogliaNew->setAutoDefault(false);
  barra->addWidget(BtnIndietro);
  barra->addWidget(BtnAvanti);
  barra->addWidget(BtnClose);
  pannello->addLayout(barra);
  pannello->addWidget(bandaBarra(8747604, 16250870));

  // Handlers are virtual: a converter's redeclared handler is the one reached.
  connect(BtnAvanti, &QPushButton::clicked, this, [this] { BtnAvantiClick(); });
  connect(BtnIndietro, &QPushButton::clicked, this, [this] { BtnIndietroClick(); });
  connect(BtnClose, &QPushButton::clicked, this, [this] { BtnCloseClick(); });
  connect(BtnSfoglia, &QPushButton::clicked, this, [this] { BtnSfoglia_Click(); });
  connect(BtnSfogliaNew, &QPushButton::clicked, this, [this] { BtnSfogliaNew_Click(); });
  connect(EdtFileResult, &QLineEdit::textChanged, this, [this] { EdtFileResultChange(); });
  connect(EdtPathCalcora, &QLineEdit::textChanged, this, [this] { EdtPathCalcoraChange(); });
  // A path typed or pasted counts as one chosen with the browse button.
  connect(EdtFileToConv, &QLineEdit::textChanged, this, [this] {
    if (PgcMain->currentWidget() == TbsImpostazioni && !inConversione_)
      BtnAvanti->setEnabled(SorgenteEsistente(EdtFileToConv->text()));
  });
  connect(Chb_FgsRicANA, &QCheckBox::toggled, this, [this] { Chb_FgsRicANAPropertiesChange(); });

  // The design-time output folder: the last folder chosen, else home.
  std::string cartella = LeggiUltimaCartella();
  ImpostaTestoSenzaControllo(EdtPathCalcora, cartella.empty()
                                                 ? QPercorso(CartellaConBarra(PercorsoDiSistema(QDir::homePath())))
                                                 : QTesto(cartella));
  cartellaAccettata_ = EdtPathCalcora->text();

  FormCreate();
}

TWinTarivox::~TWinTarivox() = default;

std::string TWinTarivox::ArgomentoAvvio() const { return tarivox::ArgomentoAvvio(); }

bool TWinTarivox::SorgenteEsistente(const QString& testo) const {
  return !testo.isEmpty() && EsisteFile(PercorsoDiSistema(testo));
}

bool TWinTarivox::CartellaScrivibile(const QString& cartella) {
  const std::string motivo = MotivoCartellaNonScrivibile(PercorsoDiSistema(cartella));
  if (motivo.empty()) return true;
  MostraAvviso("Impossibile salvare il documento nella cartella \"" + TestoCp1252(cartella) + "\": " + motivo + ".",
            Didascalia::Attenzione, mb::ICONWARNING);
  return false;
}

void TWinTarivox::ImpostaTestoSenzaControllo(QLineEdit* edit, const QString& testo) {
  bool prima = edit->blockSignals(true);
  edit->setText(testo);
  edit->blockSignals(prima);
}

void TWinTarivox::FormCreate() {
  LblAttenzione->hide();
  LblAttenzione->setText(QTesto(TestoRisorsa(ris::AttenzioneCalcora)));
  TastoPremuto = false;
  LblValCod->clear();
  AvviatoDaCalcoraForm = tarivox::AvviatoDaCalcora();
  if (AvviatoDaCalcoraForm) {
    LblAttenzione->show();
    GrpImpostExport->hide();
  }
  PosCursore = QCursor::pos();
  Chb_FgsRicANA->hide();
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

bool TWinTarivox::eventFilter(QObject* oggetto, QEvent* evento) {
  if (evento->type() == QEvent::KeyPress) TastoPremuto = true;
  return QDialog::eventFilter(oggetto, evento);
}

namespace {
void TogliEstensione(QStringList& testi, QLatin1String estensione) {
  // Only a name that has the extension loses it.
  if (!testi.isEmpty() && testi[0].endsWith(estensione, Qt::CaseInsensitive)) testi[0].chop(estensione.size());
}
}  // namespace

void TWinTarivox::NascondiEstensioneXQXE(const QString&, QStringList& testi) {
  TogliEstensione(testi, QLatin1String(".XQXE"));
}

void TWinTarivox::NascondiEstensioneQXE(const QString&, QStringList& testi) {
  TogliEstensione(testi, QLatin1String(".qxe"));
}

void TWinTarivox::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!mostrata_) {
    mostrata_ = true;
    FormShow();
    AdattaAlloSchermo();
  }
}

void TWinTarivox::AdattaAlloSchermo() {
  // The window takes the room its pages ask for, as far as the screen
  // allows (the pages scroll beyond it), and stays on the screen.
  const QScreen* s = screen();
  if (!s) return;
  const QRect area = s->availableGeometry();
  const QSize cornice = frameGeometry().size() - size();
  const QSize voluta = sizeHint().expandedTo(size()).boundedTo(area.size() - cornice);
  if (voluta != size()) resize(voluta);
  TieniSulloSchermo();
}

void TWinTarivox::TieniSulloSchermo() {
  const QScreen* s = screen();
  if (!s || !isVisible() || isMaximized() || isMinimized()) return;
  const QRect area = s->availableGeometry();
  const QSize cornice = frameGeometry().size() - size();
  const QSize massima = area.size() - cornice;
  if (size().width() > massima.width() || size().height() > massima.height()) resize(size().boundedTo(massima));
  const QSize dimensione = size();
  QPoint p = pos();
  p.setX(std::max(area.left(), std::min(p.x(), area.right() + 1 - dimensione.width() - cornice.width())));
  p.setY(std::max(area.top(), std::min(p.y(), area.bottom() + 1 - dimensione.height() - cornice.height())));
  if (p != pos()) move(p);
}

void TWinTarivox::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  // The new frame is known once the window system has taken the size.
  if (mostrata_) QTimer::singleShot(0, this, [this] { TieniSulloSchermo(); });
}

void TWinTarivox::FormShow() {
  LblAvvertenze->setText(QTesto(TestoRisorsa(ris::Avvertenze)));
  CmBoxExport->clear();
  CmBoxExport->addItems({QStringLiteral("formato Calcora"), QStringLiteral("formato Calcora-P"),
                         QStringLiteral("formato Calcora-B"), QStringLiteral("formato Calcora-EP")});
  CmBoxExport->setCurrentIndex(0);
  AnimazioneApertura(this, PosCursore);
  if (QWidget* principale = parentWidget()) {
    QPoint alto = principale->window()->geometry().topLeft();
    move(alto.x() + 150, alto.y() + 150);
  }
}

void TWinTarivox::closeEvent(QCloseEvent* e) {
  if (inConversione_) {
    // The window's close box during a run stops the run; the form closes
    // when the run has ended.
    RichiestaAnnullamento();
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

void TWinTarivox::reject() {
  if (inConversione_) {
    RichiestaAnnullamento();
    return;
  }
  QDialog::reject();
}

RisultatoConversione TWinTarivox::EseguiConversione() {
  FgsRicalcolo = Chb_FgsRicANA->isChecked() ? RicalcoloAnalisi : 0;
  CaricaTabUnitaMisura();
  CaricaTabSostituzioni();
  return {};
}

std::string TWinTarivox::TestoConversioneRiuscita(const RisultatoConversione&) {
  return TestoConversioneRiuscitaXQXE(AvviatoDaCalcoraForm, NomeFileRisultato);
}

std::string TWinTarivox::TestoConversioneInterrotta() { return TestoConversioneInterrottaStandard(); }

QString TWinTarivox::CartellaInizialeSorgente() const { return QTesto(LeggiUltimaCartella()); }

void TWinTarivox::SfogliaFileDaConvertire() {
  OpDlg.InitialDir = CartellaInizialeSorgente();
  QString scelto;
  OpzioniApriFile opzioni{OpDlg.InitialDir, OpDlg.Filter, OpDlg.FileName};
  if (EseguiApriFile(this, opzioni, scelto)) {
    OpDlg.FileName = scelto;
  } else if (EdtFileToConv->text().trimmed().isEmpty()) {
    BtnAvanti->setEnabled(false);
    return;
  }
  // Cancelled with a source already chosen: that choice stands.
  if (OpDlg.FileName.isEmpty()) return;
  QFileInfo info(OpDlg.FileName);
  ImpostaUltimaCartella(CartellaConBarra(TestoCp1252(info.absolutePath())));
  EdtFileToConv->setText(OpDlg.FileName);
  if (EsisteFile(PercorsoDiSistema(OpDlg.FileName)))
    BtnAvanti->setEnabled(true);
  else
    MostraAvviso(TestoRisorsa(ris::FileNonEsiste), Didascalia::Attenzione, mb::ICONINFORMATION);
}

void TWinTarivox::CaricaTabUnitaMisura() {
  // No output depends on the unit tables; they stay one row of two empty texts.
  TabUnitaMisura = {{"", ""}};
  TabUnitaMisura2 = {{"", ""}};
}

void TWinTarivox::AvanzaProgresso() { ImpostaPosizioneProgresso(posizioneProgresso_ + 1); }

void TWinTarivox::ImpostaPosizioneProgresso(int posizione, bool contatore) {
  posizioneProgresso_ = posizione;
  if (!contatore) {
    // A jump of the bar (the end of a source): the counter stays.
    PgbConversione->show();
    PgbConversione->setValue(std::min(posizione, PgbConversione->maximum()));
    return;
  }
  // The bar and the item counter are redrawn a few times a second, and at
  // the last step: a run of hundreds of thousands of items is not slowed
  // down by drawing each one of them.
  constexpr qint64 kIntervalloMs = 50;
  if (!PgbConversione->isHidden() && orologioProgresso_.isValid() && orologioProgresso_.elapsed() < kIntervalloMs &&
      posizione < PgbConversione->maximum())
    return;
  orologioProgresso_.start();
  PgbConversione->show();
  LblValCod->setText(QString::number(posizione));
  PgbConversione->setValue(std::min(posizione, PgbConversione->maximum()));
}

bool TWinTarivox::UscitaIndicata(bool cartellaSempre) {
  const bool senzaCartella = TrimTesto(TestoCp1252(EdtPathCalcora->text())).empty();
  const bool senzaNome = TrimTesto(TestoCp1252(EdtFileResult->text())).empty();
  const bool manca = AvviatoDaCalcoraForm ? (cartellaSempre && senzaCartella) : (senzaCartella || senzaNome);
  if (manca) {
    MostraAvviso(TestoRisorsa(ris::InserirePathNome), Didascalia::Informazione, mb::ICONINFORMATION);
    return false;
  }
  // Started by the estimating product, the document's name is the one it gave.
  if (!AvviatoDaCalcoraForm) {
    try {
      ControllaNomeRisultato(PercorsoDiSistema(EdtFileResult->text()));
    } catch (const TarivoxError& e) {
      MostraErrore(e);
      return false;
    }
  }
  return true;
}

void TWinTarivox::BtnAvantiClick() {
  if (PgcMain->currentWidget() == TbsConversione) {
    BtnIndietro->setEnabled(false);
    BtnClose->setEnabled(false);
    LblValCod->show();
    LblVoce->show();
    inConversione_ = true;
    RisultatoConversione risultato;
    try {
      risultato = EseguiConversione();
    } catch (const std::exception& e) {
      risultato = {};
      MostraErrore(e);
    }
    inConversione_ = false;
    const bool riuscita = risultato.Riuscita();
    if (riuscita)
      MostraEsitoConversione(risultato);
    else
      MostraEsitoInterrotta(TestoConversioneInterrotta());
    if (chiudiAlTermine_) {
      chiudiAlTermine_ = false;
      done(riuscita ? QDialog::Accepted : QDialog::Rejected);
    } else {
      RipristinaImpostazioni();
    }
    return;
  }

  if (!UscitaIndicata()) return;
  std::string cartellaSistema = CartellaConBarra(PercorsoDiSistema(EdtPathCalcora->text()));
  ImpostaTestoSenzaControllo(EdtPathCalcora, QPercorso(cartellaSistema));
  cartellaAccettata_ = EdtPathCalcora->text();
  // Started by the estimating product with the document's path, the output
  // folder of the form is not used: nothing to check or ask about it.
  if (!AvviatoDaCalcoraForm) {
    // The first folder of the form (the home folder) passes the same check
    // as one chosen with the browse button.
    if (!CartellaScrivibile(EdtPathCalcora->text())) return;
    if (!EsisteCartella(cartellaSistema)) {
      std::string cartella = TestoCp1252(EdtPathCalcora->text());
      std::string domanda = TestoRisorsa(ris::CartellaNonEsiste);
      const auto segnaposto = domanda.find("%s");
      if (segnaposto != std::string::npos) domanda.replace(segnaposto, 2, cartella);
      int r = Chiedi(domanda, Didascalia::Attenzione, mb::OKCANCEL | mb::ICONINFORMATION);
      if (r != id::OK) return;
    }
  }
  PgcMain->setCurrentWidget(TbsConversione);
  BtnAvanti->setText(QTesto(TestoRisorsa(ris::Fine)));
  BtnIndietro->setEnabled(true);
}

void TWinTarivox::BtnIndietroClick() {
  PgcMain->setCurrentWidget(TbsImpostazioni);
  BtnIndietro->setEnabled(false);
  BtnAvanti->setText(QTesto(TestoRisorsa(ris::Avanti)));
}

void TWinTarivox::RipristinaImpostazioni() {
  PgcMain->setCurrentWidget(TbsImpostazioni);
  BtnAvanti->setText(QTesto("&" + TestoRisorsa(ris::Avanti)));
  BtnAvanti->setEnabled(!EdtFileToConv->text().trimmed().isEmpty());
  BtnIndietro->setEnabled(false);
  BtnClose->setEnabled(true);
}

void TWinTarivox::BtnCloseClick() { close(); }

void TWinTarivox::BtnSfoglia_Click() { SfogliaFileDaConvertire(); }

void TWinTarivox::BtnSfogliaNew_Click() {
  SfogliaDocumento(QTesto(TestoRisorsa(ris::CreaDocumento)), QTesto(TestoRisorsa(ris::FiltroDocumento)),
                   QStringLiteral(".XQXE"), &TWinTarivox::NascondiEstensioneXQXE);
}

void TWinTarivox::SfogliaDocumentoQXE() {
  SfogliaDocumento(QStringLiteral("CREA NUOVO DOCUMENTO QXE"), QStringLiteral("Documenti QXE |*.qxe"),
                   QStringLiteral(".qxe"), &TWinTarivox::NascondiEstensioneQXE);
}

void TWinTarivox::SfogliaDocumento(const QString& caption, const QString& filtro, const QString& estensione,
                                   void (*nascondiEstensione)(const QString&, QStringList&)) {
  OpzioniDlgOpenSave o;
  o.InitialDir = QTesto(LeggiUltimaCartella());
  o.DialogMode = OpzioniDlgOpenSave::Modo::Save;
  o.Preview = false;
  o.Caption = caption;
  o.Filter = filtro;
  o.OnAddFile = nascondiEstensione;
  const EsitoDlgOpenSave esito = EseguiDlgOpenSave(this, o);
  if (esito.Risultato != 1) return;
  // The edit holds the name without the extension, which the writer adds.
  QString nome = esito.SelectedFileName;
  if (nome.endsWith(estensione, Qt::CaseInsensitive)) nome.chop(estensione.size());
  EdtPathCalcora->setText(esito.SelectedDir);
  EdtFileResult->setText(nome);
  ImpostaUltimaCartella(CartellaConBarra(TestoCp1252(esito.SelectedDir)));
}

void TWinTarivox::EdtFileResultChange() {
  EdtFileResult->setToolTip(EdtFileResult->text());
  ControllaNomeFile(TestoCp1252(EdtFileResult->text()), true);
}

void TWinTarivox::EdtPathCalcoraChange() {
  EdtPathCalcora->setToolTip(EdtPathCalcora->text());
  ControllaNomeFile(TestoCp1252(EdtPathCalcora->text()), false);
}

void TWinTarivox::Chb_FgsRicANAPropertiesChange() {
  FgsRicalcolo = Chb_FgsRicANA->isChecked() ? RicalcoloAnalisi : 0;
}

void TWinTarivox::ControllaNomeFile(const std::string& testo, bool isNomeFile) {
  if (!isNomeFile) {
    // A folder is any folder the user can write to, whatever characters its
    // name has ("/home/m.rossi/", hidden folders, accented letters): what
    // matters is that the document can be written there. One that cannot is
    // refused with the reason, and the previous folder stays; taking
    // characters out would silently name another folder.
    if (testo.empty() || CartellaScrivibile(EdtPathCalcora->text())) {
      cartellaAccettata_ = EdtPathCalcora->text();
    } else {
      ImpostaTestoSenzaControllo(EdtPathCalcora, cartellaAccettata_);
      EdtPathCalcora->setToolTip(cartellaAccettata_);
    }
    return;
  }
  size_t i = 0;
  while (i < testo.size() && CarattereAmmesso(static_cast<unsigned char>(testo[i]))) ++i;
  if (i == testo.size()) return;
  MostraAvviso(TestoRisorsa(ris::NomeNonValido), Didascalia::Messaggio, mb::ICONINFORMATION);
  // The refused character goes; setting the text checks it again, so each
  // distinct refused character gets its own message.
  std::string resto;
  for (char c : testo)
    if (c != testo[i]) resto.push_back(c);
  EdtFileResult->setText(QTesto(resto));
}

void TWinTarivox::MsgNessunFileValido() {
  MostraAvviso("Non sono presenti file validi per la conversione", Didascalia::Errore, mb::ICONERROR);
}

void TWinTarivox::MostraEsitoConversione(const RisultatoConversione& risultato) {
  const std::string testo = TestoRiuscitaConAvvisi(risultato.avvisi, TestoConversioneRiuscita(risultato));
  MostraBoxRisultato(this, QTesto(testo),
                     ColoriForm{ColoreQt(ShdTopWTarivox->FromColor()), ColoreQt(ShdTopWTarivox->ToColor()),
                                ColoreQt(PnlWTarivox->BackColor())});
  RipristinaDopoEsito();
}

void TWinTarivox::MostraEsitoInterrotta(const std::string& testo) {
  MostraBoxRisultato(this, QTesto(testo), std::nullopt);
  RipristinaDopoEsito();
}

void TWinTarivox::RipristinaDopoEsito() {
  EdtFileToConv->clear();
  PgbConversione->hide();
  LblVoce->hide();
  LblValCod->hide();
  PgbConversione->setValue(0);
  posizioneProgresso_ = 0;
  orologioProgresso_.invalidate();
  LblValCod->clear();
}


}  // namespace tarivox

namespace tarivox {

TExportFormatoXQXE* TWinTarivox::NuovoExportFormatoXQXE() {
  auto exp = std::make_unique<TExportFormatoXQXE>(this);
  exp->PathRisultato = PercorsoDiSistema(EdtPathCalcora->text());
  exp->NomeRisultato = PercorsoDiSistema(EdtFileResult->text());
  exp->FileSorgente = PercorsoDiSistema(EdtFileToConv->text());
  exp->ContaVociEP = 1;
  return exp.release();
}

TExportFormatoXQXE* TWinTarivox::CreaExportXQXE() {
  // An existing ".qxe" of the same name is another document: it stays. The
  // error says what went wrong, never a bare "unexpected".
  try {
    return NuovoExportFormatoXQXE();
  } catch (const TarivoxError& e) {
    MostraErrore(e);
  } catch (const std::exception& e) {
    MostraErrore(e);
  }
  return nullptr;
}

}  // namespace tarivox
