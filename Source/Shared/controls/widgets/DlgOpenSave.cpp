/*
 * A modal dialog for opening a file, saving one or choosing a folder. TDlgOpenSave holds the
 * caller's settings, callbacks and results; Execute builds a TFormOpenSave on the stack, runs it
 * and copies the chosen folder, name, mask and kind back. The form pairs a folder tree over a
 * QFileSystemModel with a file list whose rows are added through AggiungiFile between
 * InizioListing and FineListing, after RiavviaListing has collected the matching names and started
 * a TListFileThread. Its shared state is the current folder cartella_, the history storia_, the
 * mask maschera_ and the kind kind_. The constructor only builds widgets; the first showEvent runs
 * PrimaAttivazione, which selects the start folder and wires the remaining signals.
 * TFormMakeDirectory asks for a new folder name, which CtrlFileName checks.
 */
#include "Shared/controls/widgets/DlgOpenSave.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QAbstractFileIconProvider>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>

#include "Platform/codepage.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Platform/traduzioni.h"
#include "Shared/controls/widgets/ListFileThread.h"
#include "Shared/core/conversione.h"
#include "Shared/core/routines.h"

namespace tarivox {
namespace {

// Converts a QString to CP1252 text by way of UTF-16, the form that the message and translation
// functions take.
std::string Cp(const QString& s) { return Utf16ToCp1252(s.toStdU16String()); }

// A text of the dialog in the edition's language ([TFormOpenSave] of the
// language file); the Italian one when the edition has none.
QString Tr(const char* chiave, const QString& italiano) {
  // The Italian default goes out as CP1252 and the translated text comes back through the reverse
  // conversion.
  return QString::fromStdU16String(Cp1252ToUtf16(TestoTradotto("TFormOpenSave", chiave, Cp(italiano))));
}

// Folder paths carry a trailing slash so a name can be joined by plain concatenation: "/home/a"
// gives "/home/a/". An empty path stays empty, so "no folder" is still recognisable.
QString ConBarra(QString s) {
  if (!s.isEmpty() && !s.endsWith('/')) s += '/';
  return s;
}

// "description|mask|description|mask" as (description, mask) pairs.
QList<QPair<QString, QString>> CoppieFiltro(const QString& filtro) {
  QList<QPair<QString, QString>> out;
  const QStringList parti = filtro.split('|');
  // Elements are taken two at a time, and an odd last element is dropped: "A|*.a|B" gives the
  // single pair ("A", "*.a").
  for (int i = 0; i + 1 < parti.size(); i += 2) out.append({parti[i], parti[i + 1]});
  return out;
}

// A caption shortened to fit `larghezza`, at blanks when it has any, else a
// character at a time, ending with "...".
QString Accorcia(const QString& testo, const QFontMetrics& fm, int larghezza) {
  // A caption that already fits is returned untouched, without an ellipsis.
  if (fm.horizontalAdvance(testo) <= larghezza) return testo;
  QString t = testo;
  // Whether to cut at blanks is decided on the whole caption; once no blanks are left, cutting
  // goes on one character at a time.
  const bool aParole = testo.contains(' ');
  while (!t.isEmpty()) {
    if (aParole && t.contains(' '))
      t = t.left(t.lastIndexOf(' '));
    else
      t.chop(1);
    // The width is measured with the ellipsis included. If nothing fits, t ends up empty and the
    // result is "..." alone.
    if (fm.horizontalAdvance(t + "...") <= larghezza) break;
  }
  return t + "...";
}

}  // namespace

// Only ASCII letters, digits, blank, parentheses, hyphen, dot and underscore pass. The first other
// character shows the notice and returns false. An empty name returns false without any notice.
bool CtrlFileName(const QString& nome) {
  if (nome.isEmpty()) return false;
  for (QChar c : nome) {
    ushort u = c.unicode();
    bool ok = u == ' ' || u == '(' || u == ')' || u == '-' || u == '.' || u == '_' || (u >= '0' && u <= '9') ||
              (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    if (!ok) {
      MostraAvviso(
          TestoRisorsa("NomeNonValido",
                       "Il nome del file/directory non \xE8 valido.\rSono ammessi solo: LETTERE (maiuscole e "
                       "minuscole), SPAZIO, NUMERI, PARENTESI TONDE, TRATTINO [-], UNDERSCORE [_]."),
          Didascalia::Messaggio, mb::ICONINFORMATION);
      return false;
    }
  }
  // "." and ".." name the folder itself or its parent, never a new entry.
  if (nome.trimmed().count('.') == nome.trimmed().size()) {
    // A name made only of blanks trims to empty, so its 0 dots equal its 0 characters and it is
    // refused here as well, just like "...".
    MostraAvviso("Il nome del file/directory non \xE8 valido.", Didascalia::Messaggio, mb::ICONINFORMATION);
    return false;
  }
  return true;
}

// ---- TDlgOpenSave ----

QString TDlgOpenSave::TitoloNomeFile() { return Tr("Titles", QStringLiteral("Nome File")); }

// The object is a child of owner, so it is destroyed along with it. owner_ is also the fallback
// parent of the form in Execute.
TDlgOpenSave::TDlgOpenSave(QWidget* owner) : QObject(owner), owner_(owner) {
  // The defaults in the edition's language; a caller may set its own.
  Caption = Tr("Caption", Caption);
  CaptionBtnOK = Tr("BtnOK.Caption", CaptionBtnOK);
  CaptionBtnCancel = Tr("BtnCancel.Caption", CaptionBtnCancel);
  SetTitles({});
  SetTitlesPreview({});
}

// Returns 1 without asking when nothing exists at path; otherwise returns the user's answer to the
// replace question, as MostraMessaggio gives it. nome only appears in the message text.
int TDlgOpenSave::CtrlFileExist(const QString& path, const QString& nome) {
  if (!QFileInfo::exists(path)) return 1;
  return MostraMessaggio(Cp(nome) + "\r\n" +
                             TestoRisorsa("DocumentoEsistente",
                                          "DOCUMENTO gi\xE0 esistente.\r\n\r\nSostituire il DOCUMENTO?"),
                         "ATTENZIONE",
                         mb::OKCANCEL | mb::ICONWARNING);
}

// Returns 1 when the form is accepted and 2 otherwise. Only SelectedDir and SelectedFileName are
// cleared before the run.
int TDlgOpenSave::Execute() {
  SelectedDir.clear();
  SelectedFileName.clear();
  // No wait cursor here: the form shows it while a folder is being listed,
  // and the user browses and types with the normal one.
  QWidget* parent = nullptr;
  // The form's parent is the last visible top-level widget named WinMain, or owner_ when there is
  // none.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QStringLiteral("WinMain") && w->isVisible()) parent = w;
  if (!parent) parent = owner_;
  // A missing or non-folder start directory falls back to the home folder, with a trailing slash.
  if (InitialDir.isEmpty() || !QFileInfo(InitialDir).isDir()) InitialDir = QDir::homePath() + '/';
  TFormOpenSave form(this, parent);
  // form_ points to the stack form only while it runs, and is reset to nullptr before returning.
  form_ = &form;
  // The callback runs from the event loop once exec has begun. Because the form is the context
  // object, the call is dropped if the form is already gone.
  if (AllaApertura) QTimer::singleShot(0, &form, [this, &form] { AllaApertura(&form); });
  int esito = form.exec() == QDialog::Accepted ? 1 : 2;
  if (esito == 1) {
    SelectedDir = form.CartellaScelta();
    SelectedFileName = form.EdtNome()->text();
    SelectedMask = form.CbFiltro()->currentData().toString();
    if (SelectedMask.isEmpty()) SelectedMask = QStringLiteral("*.*");
    SelectedFilterIndex = form.CbFiltro()->currentIndex();
    // The document kind is copied back only for the IsCalcora variant.
    if (IsCalcora) DocumentKind = form.KindCorrente();
  }
  // A cancelled run leaves SelectedDir empty; a chosen folder always ends with a slash.
  if (!SelectedDir.isEmpty() && !SelectedDir.endsWith('/')) SelectedDir += '/';
  form_ = nullptr;
  return esito;
}

// ---- TFormMakeDirectory ----

TFormMakeDirectory::TFormMakeDirectory(const QString& cartella, QWidget* owner) : QDialog(owner) {
  setWindowTitle(Tr("NuovaDirectory.Caption", QStringLiteral("Crea Nuova Directory")));
  // A tool window with a title bar; CustomizeWindowHint without other hints leaves off the system
  // buttons.
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  resize(284, 136);
  // Placed 50 px right of and 30 px below the owner's top-left corner.
  if (owner) move(owner->geometry().topLeft() + QPoint(50, 30));
  auto* l = new QVBoxLayout(this);
  auto* titolo = new QLabel(Tr("NuovaDirectory.Titolo", QStringLiteral("Nuova cartella ")), this);
  auto* percorso = new QLabel(cartella, this);
  percorso->setObjectName(QStringLiteral("LblPath"));
  edtNome_ = new QLineEdit(this);
  btnOK_ = new QPushButton(Tr("BtnOK.Caption", QStringLiteral("&OK")), this);
  auto* cancel = new QPushButton(Tr("BtnCancel.Caption", QStringLiteral("&Cancel")), this);
  btnOK_->setDefault(true);
  // OK stays disabled until the name holds something besides blanks; see the textChanged lambda.
  btnOK_->setEnabled(false);
  auto* bottoni = new QHBoxLayout;
  bottoni->addStretch();
  bottoni->addWidget(btnOK_);
  bottoni->addWidget(cancel);
  auto* linea = new QFrame(this);
  linea->setFrameShape(QFrame::HLine);
  l->addWidget(titolo);
  l->addWidget(linea);
  l->addWidget(percorso);
  l->addWidget(edtNome_);
  l->addLayout(bottoni);
  connect(edtNome_, &QLineEdit::textChanged, this,
          [this](const QString& t) { btnOK_->setEnabled(!t.trimmed().isEmpty()); });
  connect(btnOK_, &QPushButton::clicked, this, &TFormMakeDirectory::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The name comes back trimmed, matching what accept validated.
QString TFormMakeDirectory::Nome() const { return edtNome_->text().trimmed(); }

void TFormMakeDirectory::accept() {
  // The trimmed text is written back so that validation and Nome see the same name. A refused name
  // keeps the dialog open, with focus in the field.
  edtNome_->setText(edtNome_->text().trimmed());
  if (!CtrlFileName(edtNome_->text())) {
    edtNome_->setFocus();
    return;
  }
  QDialog::accept();
}

// ---- TFormOpenSave ----

TFormOpenSave::TFormOpenSave(TDlgOpenSave* dlg, QWidget* parent) : QDialog(parent), dlg_(dlg) {
  setWindowTitle(dlg->Caption);
  resize(600, 405);
  setMinimumSize(600, 400);
  // Uses the Tahoma family at the point size the dialog already has.
  QFont f(QStringLiteral("Tahoma"));
  f.setPointSize(font().pointSize());
  setFont(f);

  // Top row: "Cerca in:", the path, back / up / new folder / view.
  auto* cercaIn = new QLabel(Tr("LblCercaIn.Caption", QStringLiteral("Cerca in:")), this);
  cbPath_ = new QComboBox(this);
  // A folder can be typed here as well as chosen in the tree.
  cbPath_->setEditable(true);
  // Typed text is never added as an item; CartellaCambiata rebuilds the list with the current
  // folder as its only entry.
  cbPath_->setInsertPolicy(QComboBox::NoInsert);
  auto bottone = [this](const QString& hint, QStyle::StandardPixmap icona) {
    auto* b = new QToolButton(this);
    b->setAutoRaise(true);
    b->setToolTip(hint);
    b->setIcon(style()->standardIcon(icona));
    return b;
  };
  btnBack_ = bottone(Tr("BtnBack.Hint", QString::fromUtf8("Vai alla cartella aperta più recente")), QStyle::SP_ArrowBack);
  btnUp_ = bottone(Tr("BtnUp.Hint", QStringLiteral("Livello superiore")), QStyle::SP_FileDialogToParent);
  btnNewFolder_ = bottone(Tr("BtnNewFolder.Hint", QStringLiteral("Crea nuova cartella")), QStyle::SP_FileDialogNewFolder);
  btnView_ = bottone(Tr("BtnView.Hint", QString::fromUtf8("Visualizza menù")), QStyle::SP_FileDialogDetailedView);
  menuVista_ = new QMenu(this);
  // The view index is 0 for icons, 1 for list and 2 for details, as ImpostaVista reads it.
  const char* viste[3] = {"Icone", "Elenco", "Dettagli"};
  const char* chiaviViste[3] = {"MnIcone.Caption", "MnElenco.Caption", "MnDettagli.Caption"};
  for (int i = 0; i < 3; ++i) {
    mnVista_[i] = menuVista_->addAction(Tr(chiaviViste[i], QString::fromLatin1(viste[i])));
    mnVista_[i]->setCheckable(true);
    connect(mnVista_[i], &QAction::triggered, this, [this, i] { ImpostaVista(i); });
  }
  // Details is checked at the start, matching fileList_ as the current page of viste_.
  mnVista_[2]->setChecked(true);
  menuVista_->addSeparator();
  mnInfo_ = menuVista_->addAction(Tr("MnInfo.Caption", QStringLiteral("Mostra Informazioni")));
  mnInfo_->setCheckable(true);
  // Shown only with Preview; eventFilter shows file tooltips only while it is both visible and
  // checked.
  mnInfo_->setVisible(dlg->Preview);
  connect(mnInfo_, &QAction::triggered, this, [this] {
    // Keep the form on the screen.
    if (QScreen* s = screen()) {
      QRect area = s->availableGeometry();
      // A form hanging below the available area is moved up by the overflow, never above the
      // area's top. For example, bottom 1100, area bottom 1040 and y 700 give y 640.
      if (frameGeometry().bottom() > area.bottom()) move(x(), std::max(area.top(), y() - (frameGeometry().bottom() - area.bottom())));
    }
  });
  btnView_->setMenu(menuVista_);
  btnView_->setPopupMode(QToolButton::InstantPopup);

  // Middle: the folder tree, a splitter and the file list.
  dirs_ = new QFileSystemModel(this);
  // The tree lists only folders and drives, without the "." and ".." entries.
  dirs_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  dirs_->setReadOnly(true);
  dirs_->setRootPath(QStringLiteral("/"));
  tree_ = new QTreeView(this);
  tree_->setModel(dirs_);
  // Only the name column of the model stays visible in the tree.
  for (int c = 1; c < dirs_->columnCount(); ++c) tree_->hideColumn(c);
  tree_->setHeaderHidden(true);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_->setMinimumWidth(120);
  tree_->resize(220, tree_->height());

  items_ = new QStandardItemModel(this);
  fileList_ = new QTreeView(this);
  fileList_->setObjectName(QStringLiteral("FileList"));
  fileList_->setModel(items_);
  fileList_->setRootIsDecorated(false);
  fileList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  fileList_->setSelectionBehavior(QAbstractItemView::SelectRows);
  fileList_->setSelectionMode(QAbstractItemView::SingleSelection);
  fileIcons_ = new QListView(this);
  fileIcons_->setModel(items_);
  // Both views share items_ and a single selection model, so a choice made in either view reaches
  // SelezioneFileCambiata.
  fileIcons_->setSelectionModel(fileList_->selectionModel());
  fileIcons_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  viste_ = new QStackedWidget(this);
  viste_->addWidget(fileIcons_);
  viste_->addWidget(fileList_);
  viste_->setCurrentWidget(fileList_);
  // The filter catches tooltip events on the detail list; see eventFilter.
  fileList_->viewport()->installEventFilter(this);
  auto* splitter = new QSplitter(this);
  splitter->addWidget(tree_);
  splitter->addWidget(viste_);
  splitter->setSizes({220, 380});

  // Bottom: name, filter, buttons, progress, status.
  lblNome_ = new QLabel(Tr("LblNome.Caption", QStringLiteral("&Nome File:")), this);
  edtNome_ = new QLineEdit(dlg->InitialFileName, this);
  // The name can be typed only when saving. When opening, it comes from the selected row.
  edtNome_->setEnabled(dlg->DialogMode == TDlgOpenSaveMode::dmSave);
  lblNome_->setBuddy(edtNome_);
  lblFiltro_ = new QLabel(Tr("LblTipo.Caption", QStringLiteral("&Tipo File:")), this);
  cbFiltro_ = new QComboBox(this);
  lblFiltro_->setBuddy(cbFiltro_);
  // Each item shows its description and stores its mask as data, which MascheraCorrente reads.
  for (const auto& [descrizione, maschera] : CoppieFiltro(dlg->Filter)) cbFiltro_->addItem(descrizione, maschera);
  btnOK_ = new QPushButton(dlg->CaptionBtnOK, this);
  btnOK_->setDefault(true);
  btnCancel_ = new QPushButton(dlg->CaptionBtnCancel, this);
  progress_ = new QProgressBar(this);
  progress_->setVisible(false);
  auto* statusBar = new QWidget(this);
  auto* sl = new QHBoxLayout(statusBar);
  sl->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 3; ++i) {
    status_[i] = new QLabel(statusBar);
    status_[i]->setFrameShape(QFrame::StyledPanel);
    // Only the third label stretches; it shows the current folder path.
    sl->addWidget(status_[i], i == 2 ? 1 : 0);
  }

  // Left column: the place bar or the document-kind buttons.
  colonnaSinistra_ = new QWidget(this);
  colonnaSinistra_->setFixedWidth(85);
  auto* cl = new QVBoxLayout(colonnaSinistra_);
  cl->setContentsMargins(1, 1, 1, 1);
  sbFiltriCalcora_ = new QWidget(colonnaSinistra_);
  sbFiltriCalcora_->setObjectName(QStringLiteral("SbFiltriCalcora"));
  auto* kl = new QVBoxLayout(sbFiltriCalcora_);
  kindGroup_ = new QButtonGroup(this);
  kindGroup_->setExclusive(true);
  // Button ids 0 to 3 are the kind values kept in kind_. The accented name is given as UTF-8 bytes
  // and decoded by fromUtf8.
  const char* kinds[4] = {"Tutti", "Listino", "Progetto", "Contabilit\xC3\xA0"};
  const char* chiaviKinds[4] = {"KindTutti.Caption", "KindListino.Caption", "KindProgetto.Caption",
                                "KindContabilita.Caption"};
  for (int k = 0; k < 4; ++k) {
    kindButtons_[k] = new QToolButton(sbFiltriCalcora_);
    kindButtons_[k]->setText(Tr(chiaviKinds[k], QString::fromUtf8(kinds[k])));
    kindButtons_[k]->setCheckable(true);
    kindButtons_[k]->setFixedWidth(83);
    kindGroup_->addButton(kindButtons_[k], k);
    kl->addWidget(kindButtons_[k]);
  }
  kl->addStretch();
  cl->addWidget(sbFiltriCalcora_);
  sbFiltriCalcora_->setVisible(false);

  auto* top = new QHBoxLayout;
  top->addWidget(cercaIn);
  top->addWidget(cbPath_, 1);
  top->addWidget(btnBack_);
  top->addWidget(btnUp_);
  top->addWidget(btnNewFolder_);
  top->addWidget(btnView_);
  auto* griglia = new QGridLayout;
  griglia->addWidget(lblNome_, 0, 0);
  griglia->addWidget(edtNome_, 0, 1);
  griglia->addWidget(btnOK_, 0, 2);
  griglia->addWidget(lblFiltro_, 1, 0);
  griglia->addWidget(cbFiltro_, 1, 1);
  griglia->addWidget(btnCancel_, 1, 2);
  auto* destra = new QVBoxLayout;
  destra->addLayout(top);
  destra->addWidget(splitter, 1);
  destra->addLayout(griglia);
  auto* corpo = new QHBoxLayout;
  corpo->addWidget(colonnaSinistra_);
  corpo->addLayout(destra, 1);
  auto* tutto = new QVBoxLayout(this);
  tutto->addLayout(corpo, 1);
  tutto->addWidget(progress_);
  tutto->addWidget(statusBar);

  // Until the first activation has finished the labels and combo boxes wait.
  for (QWidget* w : {static_cast<QWidget*>(cercaIn), static_cast<QWidget*>(cbPath_), static_cast<QWidget*>(lblFiltro_),
                     static_cast<QWidget*>(cbFiltro_)})
    w->setEnabled(false);
  // The file views stay hidden until PrimaAttivazione shows them.
  viste_->setVisible(false);

  if (dlg->DialogMode == TDlgOpenSaveMode::dmOnlyDir) {
    // Folders only: the tree fills the form.
    statusBar->setVisible(false);
    btnView_->setVisible(false);
    lblNome_->setVisible(false);
    edtNome_->setVisible(false);
    viste_->setVisible(false);  // the tree alone fills the splitter
    setMinimumWidth(450);
    resize(450, height());
  }
  // The filter row appears only outside folder mode, with FilterVisible set and at least one
  // description/mask pair.
  const bool filtro = dlg->DialogMode != TDlgOpenSaveMode::dmOnlyDir && dlg->FilterVisible && cbFiltro_->count() > 0;
  lblFiltro_->setVisible(filtro);
  cbFiltro_->setVisible(filtro);

  // Columns of the file list.
  items_->setColumnCount(dlg->Titles().size());
  // One column per title; AggiungiFile fills each column from the matching entry of fileRecord_.
  items_->setHorizontalHeaderLabels(dlg->Titles());

  connect(btnOK_, &QPushButton::clicked, this, &TFormOpenSave::PremiOK);
  connect(btnCancel_, &QPushButton::clicked, this, &TFormOpenSave::reject);
  connect(btnBack_, &QToolButton::clicked, this, &TFormOpenSave::Indietro);
  connect(btnUp_, &QToolButton::clicked, this, &TFormOpenSave::Su);
  connect(btnNewFolder_, &QToolButton::clicked, this, &TFormOpenSave::NuovaCartella);
  connect(edtNome_, &QLineEdit::textChanged, this, &TFormOpenSave::NomeCambiato);
  connect(fileList_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &TFormOpenSave::SelezioneFileCambiata);
  // A double click in either view acts like OK.
  connect(fileList_, &QTreeView::doubleClicked, this, &TFormOpenSave::PremiOK);
  connect(fileIcons_, &QListView::doubleClicked, this, &TFormOpenSave::PremiOK);
  // Choosing a folder in the combo moves the tree there and gives it focus. A text that is not a
  // folder stays for correction.
  connect(cbPath_, &QComboBox::activated, this, [this] {
    if (!VaiACartellaDigitata()) return;
    tree_->scrollTo(tree_->currentIndex());
    tree_->setFocus();
  });
  connect(kindGroup_, &QButtonGroup::idClicked, this, &TFormOpenSave::PremiKind);
  // Enter in the path field goes to the typed folder but leaves focus where it is.
  connect(cbPath_->lineEdit(), &QLineEdit::returnPressed, this, [this] { VaiACartellaDigitata(); });
}

// The listing is stopped before the form's members go away.
TFormOpenSave::~TFormOpenSave() { FermaListing(); }

void TFormOpenSave::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Runs only on the first show, after the base handler.
  if (primaAttivazione_) {
    primaAttivazione_ = false;
    PrimaAttivazione();
  }
}

void TFormOpenSave::PrimaAttivazione() {
  const TDlgOpenSaveMode modo = dlg_->DialogMode;
  // Kind 255 means none was given. Saving defaults to 2 and disables button 0; opening defaults to
  // 0. Any other value above 3 becomes 0, so 7 gives 0.
  if (dlg_->IsCalcora && modo != TDlgOpenSaveMode::dmOnlyDir) {
    kind_ = dlg_->DocumentKind;
    if (modo == TDlgOpenSaveMode::dmSave) {
      kindButtons_[0]->setEnabled(false);
      if (kind_ == 255) kind_ = 2;
    } else if (kind_ == 255) {
      kind_ = 0;
    }
    if (kind_ > 3) kind_ = 0;
    kindButtons_[kind_]->setChecked(true);
    sbFiltriCalcora_->setVisible(true);
  } else {
    sbFiltriCalcora_->setVisible(false);
    kind_ = 0;
  }
  progress_->setVisible(false);
  // The kind icons are loaded before any listing, because AggiungiFile takes its icons from them.
  FileKinds::Get().LoadFileKinds();
  fileRecord_.clear();
  // One empty entry per title; AggiungiFile reuses this record for every file.
  for (int i = 0; i < dlg_->Titles().size(); ++i) fileRecord_ << QString();

  if (!sbFiltriCalcora_->isVisible()) {
    // The place bar: the places a Linux desktop offers first.
    const QStringList luoghi = {QDir::homePath(),
                                QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
                                QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                                QStringLiteral("/")};
    QStringList presi;
    for (const QString& l : luoghi) {
      // At most four places. Missing folders and repeats are skipped, so a desktop location equal
      // to home adds no second button.
      if (placeBar_.size() >= 4) break;
      if (l.isEmpty() || !QFileInfo(l).isDir() || presi.contains(l)) continue;
      presi << l;
      auto* b = new QToolButton(colonnaSinistra_);
      b->setObjectName(QStringLiteral("PlaceBar"));
      // The button shows the folder's last name, or "/" for the root, cut to 75 px; the full name
      // goes in the tooltip.
      QString nome = l == "/" ? QStringLiteral("/") : QFileInfo(l).fileName();
      b->setToolTip(nome);
      b->setText(Accorcia(nome, b->fontMetrics(), 75));
      b->setIcon(dirs_->iconProvider() ? dirs_->iconProvider()->icon(QFileInfo(l)) : QIcon());
      b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
      b->setAutoRaise(true);
      b->setFixedSize(83, 69);
      colonnaSinistra_->layout()->addWidget(b);
      connect(b, &QToolButton::clicked, this, [this, l] { SelezionaCartella(l); });
      placeBar_ << b;
    }
    // The stretch keeps the place buttons at the top of the column.
    static_cast<QVBoxLayout*>(colonnaSinistra_->layout())->addStretch();
  }

  // The start folder is selected before the tree's currentChanged is connected, so
  // CartellaCambiata runs once, explicitly, below.
  SelezionaCartella(dlg_->InitialDir);
  // The model reads folders in the background; once a folder has been read, the current node is
  // scrolled into view again.
  connect(dirs_, &QFileSystemModel::directoryLoaded, this, [this](const QString&) {
    if (tree_->currentIndex().isValid()) tree_->scrollTo(tree_->currentIndex());
  });
  if (dlg_->DialogMode != TDlgOpenSaveMode::dmOnlyDir) viste_->setVisible(true);
  for (QWidget* w : findChildren<QLabel*>()) w->setEnabled(true);
  cbPath_->setEnabled(true);
  cbFiltro_->setEnabled(true);
  CartellaCambiata();

  // Focus goes to the list only if rows already exist at this point.
  if (items_->rowCount() > 0) fileList_->setFocus();
  AggiornaOK();
  // The mask in force is recorded before FiltroCambiato is connected, so a change is measured
  // against it.
  maschera_ = MascheraCorrente();
  connect(cbFiltro_, &QComboBox::currentIndexChanged, this, &TFormOpenSave::FiltroCambiato);
  if (modo == TDlgOpenSaveMode::dmSave) edtNome_->setFocus();
  // OnShow runs after the form is fully set up.
  if (dlg_->OnShow) dlg_->OnShow(this);
  // Connected last, so the selections made during setup do not start extra listings.
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this, &TFormOpenSave::CartellaCambiata);
}

QString TFormOpenSave::MascheraCorrente() const {
  QString m = cbFiltro_->currentData().toString();
  return m.isEmpty() ? QStringLiteral("*.*") : m;
}

void TFormOpenSave::SelezionaCartella(const QString& cartella) {
  // A path the model has no index for leaves the tree unchanged.
  QModelIndex i = dirs_->index(QDir::cleanPath(cartella));
  if (!i.isValid()) return;
  // The tree opens down to the folder, whose parents the model may still be
  // reading: each is expanded now, and the folder is shown again once its
  // parent has been read (see the model's directoryLoaded).
  for (QModelIndex p = i.parent(); p.isValid(); p = p.parent()) tree_->expand(p);
  tree_->setCurrentIndex(i);
  tree_->scrollTo(i);
}

bool TFormOpenSave::VaiACartellaDigitata() {
  QString testo = cbPath_->currentText().trimmed();
  // An empty text, or the current folder, counts as success without doing anything.
  if (testo.isEmpty() || ConBarra(testo) == cartella_) return true;
  if (testo.startsWith(QLatin1String("~/")) || testo == QLatin1String("~")) testo.replace(0, 1, QDir::homePath());
  // "~" and "~/" are expanded to the home folder; relative text is resolved against the current
  // folder, so "sub" in "/home/a/" gives "/home/a/sub".
  const QString assoluto = QDir(cartella_.isEmpty() ? QDir::homePath() : cartella_).absoluteFilePath(testo);
  if (!QFileInfo(assoluto).isDir()) {
    // Not a folder: the text stays for the user to correct.
    QApplication::beep();
    return false;
  }
  SelezionaCartella(assoluto);
  return true;
}

void TFormOpenSave::CartellaCambiata() {
  // The tree node's path, with a trailing slash; a path that is not a folder becomes empty.
  QString percorso = dirs_->filePath(tree_->currentIndex()).trimmed();
  percorso = ConBarra(percorso);
  if (!QFileInfo(percorso).isDir()) percorso.clear();
  // Reselecting the current folder does nothing, so the history gets no duplicate; the very first
  // call always gets through.
  if (percorso == cartella_ && !storia_.isEmpty()) return;
  cartella_ = percorso;
  cartellaDigitata_.clear();
  storia_ << percorso;
  cbPath_->clear();
  cbPath_->addItem(percorso);
  status_[2]->setText(percorso);
  btnUp_->setEnabled(tree_->currentIndex().parent().isValid());
  // Back needs two entries: the current folder and the one before it.
  btnBack_->setEnabled(storia_.size() >= 2);
  btnNewFolder_->setEnabled(!percorso.isEmpty() && QFileInfo(percorso).isDir());
  // Folder mode has no file list, so no listing is started.
  if (dlg_->DialogMode != TDlgOpenSaveMode::dmOnlyDir) RiavviaListing();
}

void TFormOpenSave::Indietro() {
  if (storia_.size() < 2) return;
  storia_.removeLast();
  // With history [A,B,C]: removeLast leaves [A,B], takeLast returns B and leaves [A], and
  // selecting B appends it again, giving [A,B].
  QString precedente = storia_.takeLast();
  // Selecting it appends it to the history again.
  cartella_.clear();
  SelezionaCartella(precedente);
  // Also covers a folder the model no longer knows: the current tree node is then read again.
  if (cartella_.isEmpty()) {
    // Same node as selected: the tree sent no change.
    CartellaCambiata();
  }
}

void TFormOpenSave::Su() {
  QModelIndex padre = tree_->currentIndex().parent();
  // Selecting the parent fires currentChanged, which runs CartellaCambiata.
  if (padre.isValid()) tree_->setCurrentIndex(padre);
}

bool TFormOpenSave::CreaCartella(const QString& nome) {
  // Needs a current folder and a name that passes CtrlFileName. mkdir is relative to cartella_,
  // whose trailing slash also makes the path in the message.
  if (cartella_.isEmpty() || !CtrlFileName(nome)) return false;
  if (!QDir(cartella_).mkdir(nome)) {
    MostraAvviso("Impossibile creare la cartella \"" + Cp(cartella_ + nome) + "\".",
                 Didascalia::Errore, mb::ICONERROR);
    return false;
  }
  // Expanding the current node lets the model show the new child.
  tree_->expand(tree_->currentIndex());
  return true;
}

void TFormOpenSave::NuovaCartella() {
  TFormMakeDirectory f(cartella_, this);
  if (f.exec() == QDialog::Accepted) CreaCartella(f.Nome());
}

void TFormOpenSave::ImpostaVista(int vista) {
  for (int i = 0; i < 3; ++i) mnVista_[i]->setChecked(i == vista);
  // Details uses the tree view. Icons (32 px, icon mode) and list (16 px, list mode) share
  // fileIcons_.
  if (vista == 2) {
    viste_->setCurrentWidget(fileList_);
  } else {
    fileIcons_->setViewMode(vista == 0 ? QListView::IconMode : QListView::ListMode);
    fileIcons_->setIconSize(vista == 0 ? QSize(32, 32) : QSize(16, 16));
    viste_->setCurrentWidget(fileIcons_);
  }
}

void TFormOpenSave::PremiKind(int kind) {
  // The clicked button is checked again. Choosing the same kind does not list again.
  kindButtons_[kind]->setChecked(true);
  if (kind_ == kind) return;
  kind_ = static_cast<unsigned char>(kind);
  RiavviaListing();
}

void TFormOpenSave::FiltroCambiato() {
  QString m = MascheraCorrente();
  // Two filters with the same mask text cause no new listing.
  if (m == maschera_) return;
  maschera_ = m;
  RiavviaListing();
}

bool TFormOpenSave::ListingInCorso() const { return listing_ && !listing_->Finished(); }

void TFormOpenSave::FermaListing() {
  // The old thread is terminated and deleted before anything else. The wait cursor is dropped even
  // when no listing was running.
  if (listing_) {
    listing_->Terminate();
    delete listing_;
    listing_ = nullptr;
  }
  CursoreListing(false);
}

void TFormOpenSave::CursoreListing(bool attesa) {
  // The flag keeps CursoreAttesa and RipristinaCursore paired, one each; a repeated call with the
  // same value does nothing.
  if (attesa == cursoreAttesa_) return;
  cursoreAttesa_ = attesa;
  if (attesa)
    CursoreAttesa();
  else
    RipristinaCursore();
}

void TFormOpenSave::RiavviaListing() {
  FermaListing();
  nomiInAttesa_.clear();
  if (!cartella_.isEmpty()) {
    QStringList maschere;
    // Masks are split at ';' and trimmed, so "*.txt; *.csv" gives "*.txt" and "*.csv".
    for (const QString& m : MascheraCorrente().split(';', Qt::SkipEmptyParts)) {
      // "*.*" matches every name, with or without a dot, as it always did.
      maschere << (m.trimmed() == QStringLiteral("*.*") ? QStringLiteral("*") : m.trimmed());
    }
    QDir d(cartella_);
    d.setNameFilters(maschere);
    // Only files, hidden and system ones included. An empty or missing folder gives an empty list,
    // but the thread is still started.
    d.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    nomiInAttesa_ = d.entryList();  // name filters ignore case
  }
  listing_ = new TListFileThread(this);
  CursoreListing(true);
  listing_->Start();
}

void TFormOpenSave::InizioListing(int quanti) {
  // The bar spans the expected count and stays hidden when it is 0.
  progress_->setRange(0, quanti);
  progress_->setValue(0);
  progress_->setVisible(quanti > 0);
  status_[0]->setText(Tr("Oggetti", QStringLiteral("Oggetti:")) + QLatin1Char(' '));
  items_->removeRows(0, items_->rowCount());
  // When opening, the old name is cleared together with the old rows.
  if (dlg_->DialogMode == TDlgOpenSaveMode::dmOpen) edtNome_->clear();
}

void TFormOpenSave::AggiungiFile(const QString& nome, bool terminato) {
  progress_->setValue(progress_->value() + 1);
  bool accept = true;
  int imageIndex = -1, stateIndex = -1;
  fileRecord_[0] = nome;
  const QString cartella = ConBarra(cartella_);
  // The handler sees the kind chosen in the form through DocumentKind. Record entries other than
  // the name keep their previous values unless the handler writes them.
  dlg_->DocumentKind = kind_;
  GetFileIconIndex(cartella + nome, imageIndex);
  // The final call only computes the icon and adds no row.
  if (terminato) return;
  if (dlg_->OnAddFile) dlg_->OnAddFile(dlg_, cartella, fileRecord_, imageIndex, stateIndex, accept);
  if (!accept) return;
  QList<QStandardItem*> riga;
  const auto& kinds = FileKinds::Get();
  for (int c = 0; c < items_->columnCount(); ++c) {
    auto* it = new QStandardItem(c < fileRecord_.size() ? fileRecord_[c] : QString());
    // The icon is set only for an index within the small-icon list. The state is kept in UserRole
    // + 1, and Suggerimento reads it back.
    if (c == 0 && imageIndex >= 0 && imageIndex < kinds.Small().size()) it->setIcon(kinds.Small()[imageIndex]);
    if (c == 0) it->setData(stateIndex, Qt::UserRole + 1);
    riga << it;
  }
  // Selection signals are blocked while appending, so a new row cannot overwrite the typed name.
  QSignalBlocker blocco(fileList_->selectionModel());
  items_->appendRow(riga);
}

void TFormOpenSave::FineListing() {
  CursoreListing(false);
  // When opening, the first row is selected if nothing is, which fills the name.
  if (dlg_->DialogMode == TDlgOpenSaveMode::dmOpen && items_->rowCount() > 0 &&
      !fileList_->selectionModel()->hasSelection()) {
    fileList_->setCurrentIndex(items_->index(0, 0));
  }
  // The name column fills the viewport, but is never narrower than 100 px.
  fileList_->setColumnWidth(0, std::max(100, fileList_->viewport()->width() - 4));
  progress_->setVisible(false);
  status_[0]->setText(Tr("Oggetti", QStringLiteral("Oggetti:")) + QStringLiteral(" %1").arg(items_->rowCount()));
}

void TFormOpenSave::AggiornaOK() {
  // OK needs a non-blank name, except in folder mode.
  btnOK_->setEnabled(!edtNome_->text().trimmed().isEmpty() || dlg_->DialogMode == TDlgOpenSaveMode::dmOnlyDir);
}

void TFormOpenSave::NomeCambiato(const QString& t) {
  AggiornaOK();
  QModelIndex cur = fileList_->currentIndex();
  // A typed name that differs from the current row clears the selection, so list and name never
  // disagree.
  if (cur.isValid() && items_->item(cur.row(), 0)->text() != t) fileList_->selectionModel()->clearSelection();
}

void TFormOpenSave::SelezioneFileCambiata() {
  QModelIndex cur = fileList_->currentIndex();
  if (!cur.isValid()) return;
  QString nome = items_->item(cur.row(), 0)->text();
  // The comparison stops setText from feeding NomeCambiato again with the same text.
  if (edtNome_->text() != nome) edtNome_->setText(nome);
}

QString TFormOpenSave::Suggerimento(int riga) {
  // The text is cached per row and built again only when the row changes. An out-of-range row
  // returns empty and leaves the cache as it was.
  if (riga == ultimaRigaSuggerimento_) return ultimoSuggerimento_;
  const QStringList& titoli = dlg_->TitlesPreview();
  QStringList record;
  for (int i = 0; i < titoli.size(); ++i) record << QString();
  if (riga < 0 || riga >= items_->rowCount()) return {};
  QStandardItem* it = items_->item(riga, 0);
  record[0] = it->text();
  if (dlg_->OnPreviewFile) {
    int imageIndex = -1, stateIndex = it->data(Qt::UserRole + 1).toInt();
    CursoreAttesa();
    try {
      // The handler fills the record and may change the icon and state. A failure leaves the row
      // as it was.
      dlg_->OnPreviewFile(dlg_, ConBarra(cartella_), record, imageIndex, stateIndex);
      if (imageIndex >= 0 && imageIndex < FileKinds::Get().Small().size())
        it->setIcon(FileKinds::Get().Small()[imageIndex]);
      it->setData(stateIndex, Qt::UserRole + 1);
    } catch (...) {
      // A failing preview handler must not break the dialog.
    }
    RipristinaCursore();
  }
  QStringList righe;
  for (int i = 0; i < titoli.size(); ++i) {
    QString titolo = titoli[i].isEmpty() ? QString() : titoli[i] + ':';
    // Each line is "Title: value", or just the value when the title is empty. Titles
    // ["Nome","Data"] with ["a.txt","1"] give "Nome: a.txt\nData: 1".
    righe << (titolo + ' ' + (i < record.size() ? record[i] : QString())).trimmed();
  }
  ultimaRigaSuggerimento_ = riga;
  ultimoSuggerimento_ = righe.join('\n').trimmed();
  return ultimoSuggerimento_;
}

bool TFormOpenSave::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::ToolTip && o == fileList_->viewport()) {
    // Tooltip events on the list are always consumed. One is shown only with the info entry
    // visible and checked, and over a row.
    if (!mnInfo_->isChecked() || !mnInfo_->isVisible()) return true;
    auto* he = static_cast<QHelpEvent*>(e);
    QModelIndex i = fileList_->indexAt(he->pos());
    if (!i.isValid()) return true;
    QToolTip::showText(he->globalPos(), Suggerimento(i.row()), fileList_);
    return true;
  }
  return QDialog::eventFilter(o, e);
}

void TFormOpenSave::PremiOK() {
  CursoreAttesa();
  // The listing stops before the choice is checked, so no row arrives while it is read.
  FermaListing();
  RipristinaCursore();
  const TDlgOpenSaveMode modo = dlg_->DialogMode;
  // A folder typed in "Cerca in" and not yet confirmed is the folder taken.
  if (cbPath_->currentText().trimmed() != cartella_ && !VaiACartellaDigitata()) return;
  if (modo != TDlgOpenSaveMode::dmOnlyDir && edtNome_->text().contains('/')) {
    // A path typed as the name: its folder is taken (a folder that does not
    // exist yet too: the output is created there), its last part is the name.
    QString testo = edtNome_->text().trimmed();
    if (testo.startsWith(QLatin1String("~/"))) testo.replace(0, 1, QDir::homePath());
    // With "/home/a/" current, "out/r.txt" gives "/home/a/out/r.txt". If "/home/a/out" exists it
    // is selected; otherwise it goes to cartellaDigitata_. The name becomes "r.txt".
    const QString assoluto = QDir::cleanPath(QDir(cartella_.isEmpty() ? QDir::homePath() : cartella_).absoluteFilePath(testo));
    if (QFileInfo(assoluto).isDir()) {
      // A folder alone: the dialog goes there, as the tree would.
      SelezionaCartella(assoluto);
      edtNome_->clear();
      return;
    }
    const QString cartella = ConBarra(QFileInfo(assoluto).path());
    if (QFileInfo(cartella).isDir()) {
      SelezionaCartella(cartella);
    } else {
      cartellaDigitata_ = cartella;
    }
    edtNome_->setText(QFileInfo(assoluto).fileName());
  }
  if (modo != TDlgOpenSaveMode::dmOnlyDir && edtNome_->text().trimmed().isEmpty()) {
    QApplication::beep();
    return;
  }
  if (modo == TDlgOpenSaveMode::dmSave) {
    edtNome_->setText(edtNome_->text().trimmed());
    // Only a saved name is checked. A refused one leaves the form open and brings it back to the
    // front after the notice.
    if (!CtrlFileName(edtNome_->text())) {
      activateWindow();
      return;
    }
  }
  // In folder mode the name is cleared, so Execute returns an empty file name.
  if (modo == TDlgOpenSaveMode::dmOnlyDir) edtNome_->clear();
  accept();
}

void TFormOpenSave::reject() {
  // Cancelling also stops a running listing before the dialog closes.
  FermaListing();
  QDialog::reject();
}

void TFormOpenSave::closeEvent(QCloseEvent* e) {
  // Closing the window stops the listing as well, as Cancel does.
  FermaListing();
  QDialog::closeEvent(e);
}

}  // namespace tarivox
