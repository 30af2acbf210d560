/*
 * Runs a five-page wizard that reads a budget database from an SQL Server and converts it into an
 * XQXE document. On page 1 the user types the server and login; Next connects through dm_ and
 * fills the page-2 grid from dm_->Opere(). Page 3 proposes the folder, file name and catalogue
 * description for the chosen row. Once the conditions dialog is accepted, page 4 runs the registry
 * row's esegui with progress callbacks, and page 5 tells how to open the result. dm_ keeps the
 * connection and the budget list between pages, and CartellaUscita, NomeFile and PercorsoUscita
 * carry the output path into the run.
 */
#include "PTB/forms/WPTB_Volare.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "PTB/V2K_Constant.h"
#include "PTB/V2K_Funzioni.h"
#include "PTB/forms/V2K_DlgViewCondizioniUso.h"
#include "Platform/fileutil.h"
#include "Platform/messagesink.h"
#include "Platform/odbc/odbc.h"
#include "Shared/core/forms/dialoghiconvertitore.h"
#include "Shared/core/forms/registroform.h"
#include "Shared/core/routines.h"

namespace tarivox {

namespace {

// Both yes/no questions use this flag, so pressing Enter never confirms saving the login or
// replacing a file.
constexpr unsigned kNoPredefinito = 0x100;  // the second button (No) is the default

// The wizard's row in the registry: its options and its entry.
const DescrittoreConvertitore& RigaVolare() {
  // Looks the wizard up by its class name. A missing row, or a row without esegui, throws instead
  // of returning null, so RichiestaConnessione and Converti can rely on a valid reference.
  const DescrittoreConvertitore* d = TrovaConvertitore("TWinPTB_Volare");
  if (!d || !d->esegui) throw std::logic_error("the Volare wizard without its row in the registry");
  return *d;
}

const QString kInfoProc = QStringLiteral(
    "Este procedimento permite converter os Bancos de Dados do formato “Volare SQL v. 13 (Release 46)” para o "
    "formato compatível com os programas da família Calcora.");

QLabel* Etichetta(const QString& testo, QWidget* parent, bool grassetto = false) {
  auto* l = new QLabel(testo, parent);
  l->setWordWrap(true);
  if (grassetto) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  return l;
}

// Adds a bold heading and its wrapped text as two stacked labels; every page builds its notes this
// way.
void Nota(QVBoxLayout* l, QWidget* p, const QString& titolo, const QString& testo) {
  l->addWidget(Etichetta(titolo, p, true));
  l->addWidget(Etichetta(testo, p));
}

}  // namespace

// Builds every page up front. The driver check, the server list and the saved login are left to
// FormShow, because they must be redone on each show.
TWinPTB_Volare::TWinPTB_Volare(QWidget* owner, const std::string& caption)
    : TWinTarivox(owner), dm_(std::make_unique<v2k::TDMPrg_V2K>()) {
  setWindowTitle(QTesto(caption));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
  resize(762, 386);
  Chb_FgsRicANA->hide();
  BtnIndietro->setText(QStringLiteral("< &Voltar"));
  BtnAvanti->setText(QStringLiteral("&Avançar >"));
  BtnClose->setText(QStringLiteral("&Fechar"));

  // The wizard's own pages take the place of the base settings page.
  auto* contenitore = new QWidget(PgcMain);
  auto* lc = new QVBoxLayout(contenitore);
  PgcVolare = new QStackedWidget(contenitore);
  PgcVolare->setObjectName(QStringLiteral("PgcVolare"));
  lc->addWidget(PgcVolare, 1);
  Label1 = Etichetta(QStringLiteral("Selecione \"Avançar\" para continuar..."), contenitore);
  Label1->setObjectName(QStringLiteral("Label1"));
  lc->addWidget(Label1);
  // The container becomes the visible page of PgcMain. Label1, below the wizard pages, is the
  // footer hint that BtnAvantiClick and BtnForwardToPg4_Pg3Click rewrite.
  PgcMain->addWidget(contenitore);
  PgcMain->setCurrentWidget(contenitore);

  // Each page is a child of PgcVolare with its own vertical layout. When info is true, the bold
  // description of the procedure goes at the top, so pages 1 to 4 open with it and page 5 does
  // not.
  auto nuovaPagina = [this](const char* nome, bool info) {
    auto* p = new QWidget(PgcVolare);
    p->setObjectName(QString::fromLatin1(nome));
    auto* l = new QVBoxLayout(p);
    if (info) l->addWidget(Etichetta(kInfoProc, p, true));
    PgcVolare->addWidget(p);
    return std::make_pair(p, l);
  };

  // Page 1: server and login.
  {
    auto [p, l] = nuovaPagina("Page1", true);
    Page1 = p;
    auto* g = new QGroupBox(QStringLiteral(" Autenticaçaõ SQL Server "), p);
    g->setObjectName(QStringLiteral("GrbAutenticazioneSQLServer"));
    auto* f = new QFormLayout(g);
    CBAvailableServers = new QComboBox(g);
    CBAvailableServers->setObjectName(QStringLiteral("CBAvailableServers"));
    // The combo is editable so a server missing from the list can be typed by hand; currentText()
    // then returns the typed name.
    CBAvailableServers->setEditable(true);
    EdUserName = new QLineEdit(g);
    EdUserName->setObjectName(QStringLiteral("EdUserName"));
    EdPSWD = new QLineEdit(g);
    EdPSWD->setObjectName(QStringLiteral("EdPSWD"));
    // The save button stores only the server and the user name, so the password has to be typed
    // again on every run.
    EdPSWD->setEchoMode(QLineEdit::Password);
    f->addRow(QStringLiteral("Servidor"), CBAvailableServers);
    f->addRow(QStringLiteral("Nome de Usuário"), EdUserName);
    f->addRow(QStringLiteral("Senha"), EdPSWD);
    BtnSaveAuthenticationdata_Pg1 = new QPushButton(QStringLiteral("Salvar dados de autenticação"), g);
    BtnSaveAuthenticationdata_Pg1->setObjectName(QStringLiteral("BtnSaveAuthenticationdata_Pg1"));
    f->addRow(QString(), BtnSaveAuthenticationdata_Pg1);
    l->addWidget(g);
    Nota(l, p, QStringLiteral("COMO PROCEDER"),
         QStringLiteral("Digite os dados de autenticação do SQL Server nos campos Servidor, Nome de Usuário e Senha."));
    Nota(l, p, QStringLiteral("Nota"),
         QStringLiteral("Pressionando o botão \"Salvar dados de autenticação\", os dados inseridos nos campos "
                        "\"Servidor\" e \"Nome de Usuário\" serão salvos como padrão e propostos novamente ao "
                        "iniciar o programa."));
    Nota(l, p, QStringLiteral("IMPORTANTE!!!"),
         QStringLiteral("O uso deste programa é regido pela lei italiana; para qualquer controvérsia é competente "
                        "o foro da sede do fabricante."));
    l->addStretch(1);
    connect(BtnSaveAuthenticationdata_Pg1, &QPushButton::clicked, this, [this] { BtnSaveAuthenticationdata_Pg1Click(); });
  }
  // Page 2: the budgets found.
  {
    auto [p, l] = nuovaPagina("Page2", true);
    Page2 = p;
    auto* g = new QGroupBox(QStringLiteral(" Bancos de Dados encontrados "), p);
    g->setObjectName(QStringLiteral("cxGroupBox2"));
    auto* lg = new QVBoxLayout(g);
    // OperaScelta maps the current row to the same index in dm_->Opere(). Rows must therefore stay
    // in insertion order, and sorting must stay off.
    DBGrLsEP = new QTableWidget(0, 1, g);
    DBGrLsEP->setObjectName(QStringLiteral("DBGrLsEP"));
    DBGrLsEP->setHorizontalHeaderLabels({QStringLiteral("Descr_Calc")});
    DBGrLsEP->horizontalHeader()->setStretchLastSection(true);
    DBGrLsEP->verticalHeader()->hide();
    DBGrLsEP->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrLsEP->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrLsEP->setSelectionMode(QAbstractItemView::SingleSelection);
    lg->addWidget(DBGrLsEP);
    l->addWidget(g, 1);
    Nota(l, p, QStringLiteral("COMO PROCEDER"),
         QStringLiteral("Na lista dos \"Bancos de Dados encontrados\" selecione o Banco de Dados para conversão e "
                        "clique no botão \"Avançar\" para continuar."));
    Nota(l, p, QStringLiteral("IMPORTANTE!!!"),
         QStringLiteral("O Usuário pode converter e usar somente Bancos de Dados PRÓPRIOS (comprados ou feito por "
                        "ele) e, em geral, somente aqueles em que é autorizado a fazê-lo por lei. Além disso, o "
                        "usuário é o único responsável pela conversão e uso de Bancos de Dados em violação das "
                        "normas vigentes."));
  }
  // Page 3: folder, file name and catalogue description.
  {
    auto [p, l] = nuovaPagina("Page3", true);
    Page3 = p;
    auto* g = new QGroupBox(QStringLiteral(" Diretório e nome de arquivo "), p);
    g->setObjectName(QStringLiteral("cxGroupBox3"));
    auto* f = new QFormLayout(g);
    auto* riga = new QHBoxLayout();
    EdDirectory_Pg3 = new QLineEdit(g);
    EdDirectory_Pg3->setObjectName(QStringLiteral("EdDirectory_Pg3"));
    // The folder is changed only through the "..." button, which keeps CartellaUscita and this
    // field in step.
    EdDirectory_Pg3->setReadOnly(true);
    SpBtnFNameChoice_Pg3 = new QPushButton(QStringLiteral("..."), g);
    SpBtnFNameChoice_Pg3->setObjectName(QStringLiteral("SpBtnFNameChoice_Pg3"));
    riga->addWidget(EdDirectory_Pg3, 1);
    riga->addWidget(SpBtnFNameChoice_Pg3);
    f->addRow(QStringLiteral("Diretório"), riga);
    EdFileNameXQXE_Pg3 = new QLineEdit(g);
    EdFileNameXQXE_Pg3->setObjectName(QStringLiteral("EdFileNameXQXE_Pg3"));
    f->addRow(QStringLiteral("Nome de arquivo"), EdFileNameXQXE_Pg3);
    EdDescrEP_Pg3 = new QLineEdit(g);
    EdDescrEP_Pg3->setObjectName(QStringLiteral("EdDescrEP_Pg3"));
    f->addRow(QStringLiteral("Descrição do catálogo"), EdDescrEP_Pg3);
    l->addWidget(g);
    Nota(l, p, QStringLiteral("COMO PROCEDER"),
         QStringLiteral("Indique o caminho, o nome do arquivo XQXE no qual exportar os dados convertidos e digite a "
                        "descrição do catálogo."));
    Nota(l, p, QStringLiteral("Nota"),
         QStringLiteral("Dependendo do Banco de dados escolhido, os campos desta página já estão preenchidos. Dados "
                        "que o usuário pode personalizar e/ou alterar de acordo com suas exigências."));
    Nota(l, p, QStringLiteral("IMPORTANTE!!!"),
         QStringLiteral("A conversão é um serviço do fabricante para Bancos de Dados de propriedade do usuário."));
    l->addStretch(1);
    connect(SpBtnFNameChoice_Pg3, &QPushButton::clicked, this, [this] { SpBtnFNameChoice_Pg3Click(); });
  }
  // Page 4: the run.
  {
    auto [p, l] = nuovaPagina("Page4", true);
    Page4 = p;
    LblElabStep_Pg4 = Etichetta(QString(), p);
    LblElabStep_Pg4->setObjectName(QStringLiteral("LblElabStep_Pg4"));
    l->addWidget(LblElabStep_Pg4);
    LblProgression_Pg4 = Etichetta(QString(), p);
    LblProgression_Pg4->setObjectName(QStringLiteral("LblProgression_Pg4"));
    LblProgression_Pg4->setAlignment(Qt::AlignRight);
    l->addWidget(LblProgression_Pg4);
    ProgressBar_Pg4 = new QProgressBar(p);
    ProgressBar_Pg4->setObjectName(QStringLiteral("ProgressBar_Pg4"));
    ProgressBar_Pg4->setFocusPolicy(Qt::StrongFocus);
    l->addWidget(ProgressBar_Pg4);
    l->addWidget(Etichetta(QStringLiteral("INFORMAÇÕES"), p, true));
    LblInformazioniText_Pag4 = Etichetta(QString(), p);
    LblInformazioniText_Pag4->setObjectName(QStringLiteral("LblInformazioniText_Pag4"));
    l->addWidget(LblInformazioniText_Pag4);
    l->addStretch(1);
  }
  // Page 5: the conclusion.
  {
    auto [p, l] = nuovaPagina("Page5", false);
    Page5 = p;
    LblConclusione_Pg5 = Etichetta(QStringLiteral("Conversão do Banco de dados concluída..."), p, true);
    LblConclusione_Pg5->setObjectName(QStringLiteral("LblConclusione_Pg5"));
    l->addWidget(LblConclusione_Pg5);
    l->addWidget(Etichetta(QStringLiteral("INFORMAÇÕES"), p, true));
    LblInformazioni_testo_Pg5 = Etichetta(QString(), p);
    LblInformazioni_testo_Pg5->setObjectName(QStringLiteral("LblInformazioni_testo_Pg5"));
    l->addWidget(LblInformazioni_testo_Pg5);
    LblInfoAperturaDocumento_Pg5 = Etichetta(QString(), p, true);
    LblInfoAperturaDocumento_Pg5->setObjectName(QStringLiteral("LblInfoAperturaDocumento_Pg5"));
    l->addWidget(LblInfoAperturaDocumento_Pg5);
    LblInfoAperturaDocumentoText_Pg5 = Etichetta(QString(), p);
    LblInfoAperturaDocumentoText_Pg5->setObjectName(QStringLiteral("LblInfoAperturaDocumentoText_Pg5"));
    l->addWidget(LblInfoAperturaDocumentoText_Pg5);
    l->addWidget(Etichetta(QStringLiteral("IMPORTANTE"), p, true));
    LblImportanteText_Pg5 = Etichetta(QString(), p);
    LblImportanteText_Pg5->setObjectName(QStringLiteral("LblImportanteText_Pg5"));
    l->addWidget(LblImportanteText_Pg5);
    l->addStretch(1);
  }
  // Index 0 is page 1; the navigation handlers use indices 0 to 4 in the order the pages were
  // added.
  PgcVolare->setCurrentIndex(0);
}

TWinPTB_Volare::~TWinPTB_Volare() = default;

// Returns true when the driver is found. Otherwise it shows the message, followed by a blank line
// and the driver's error text in brackets, and returns false.
bool TWinPTB_Volare::VerificaSQLDMO() {
  std::string errore;
  if (v2k::DriverFreeTdsPresente(errore)) return true;
  MostraAvviso(TestoMessaggio(msg::ptb::SemSQLDMO) + "\r\n\r\n[" + errore + "]",
               Didascalia::Erro, mb::ICONERROR);
  return false;
}

// Adds each listed server the combo does not hold yet, so a second show adds no duplicates.
void TWinPTB_Volare::CaricaServer() {
  // Every server found is offered, the first one too.
  for (const std::string& s : odbc::ListSqlServers())
    if (CBAvailableServers->findText(QTesto(s)) < 0) CBAvailableServers->addItem(QTesto(s));
}

// Runs after CaricaServer, so the saved server replaces the text the editable combo took when its
// first item was added.
void TWinPTB_Volare::LeggiIni() {
  std::string server, utente;
  v2k::LeggiIniVolare(server, utente);
  CBAvailableServers->setEditText(QTesto(server));
  EdUserName->setText(QTesto(utente));
}

// The driver is checked after the base show on every show. Without the driver, the dialog is
// rejected from a zero-delay timer, so the rejection runs only after the show has finished.
void TWinPTB_Volare::FormShow() {
  TWinTarivox::FormShow();
  BtnAvanti->setEnabled(true);
  if (!VerificaSQLDMO()) {
    // The wizard cannot work: it closes, the program goes on.
    QTimer::singleShot(0, this, [this] { reject(); });
    return;
  }
  CaricaServer();
  PreparaUscita(true);
  LeggiIni();
  PgcVolare->setCurrentIndex(0);
  CBAvailableServers->setFocus();
}

void TWinPTB_Volare::BtnSaveAuthenticationdata_Pg1Click() {
  // Anything but Yes leaves the saved data untouched. A TarivoxError from saving becomes an error
  // box instead of propagating.
  if (v2k::MessaggioVolare(TestoMessaggio(msg::ptb::SalvarAutenticacao), v2k::kTitoloInformacao, mb::YESNO | mb::ICONQUESTION | kNoPredefinito) != id::YES)
    return;
  try {
    v2k::SalvaIniVolare(TestoCp1252(CBAvailableServers->currentText()), TestoCp1252(EdUserName->text()));
  } catch (const TarivoxError& e) {
    MostraAvviso(v2k::TestoErroreVolare(TestoMessaggio(msg::ptb::ErroSalvarAutenticacao), e.TestoCompleto()),
                 Didascalia::Erro, mb::ICONERROR);
  }
}

// Each handler moves on only when it succeeds, so the page index may stay the same. Back is
// disabled again only if the wizard is still on page 1 afterwards, for example after a failed
// connection.
void TWinPTB_Volare::BtnAvantiClick() {
  BtnIndietro->setEnabled(true);
  switch (PgcVolare->currentIndex()) {
    case 0: BtnForwardToPg2_Pg1Click(); break;
    case 1:
      Label1->setText(QStringLiteral("Selecione \"Avançar\" para iniciar o procedimento de conversão..."));
      BtnForwardToPg3Click();
      break;
    case 2: BtnForwardToPg4_Pg3Click(); break;
    default: break;
  }
  if (PgcVolare->currentIndex() == 0) BtnIndietro->setEnabled(false);
}

// Back works only from pages 2 and 3. Leaving page 2 drops the connection, and Back is disabled
// because page 1 is the first page.
void TWinPTB_Volare::BtnIndietroClick() {
  switch (PgcVolare->currentIndex()) {
    case 1:
      BtnBackwardToPg1Click();
      BtnIndietro->setEnabled(false);
      break;
    case 2: BtnBackwardToPg2_Pg3Click(); break;
    default: break;
  }
}

// Disconnecting makes the next Next reconnect with whatever server and login are typed at that
// moment.
void TWinPTB_Volare::BtnBackwardToPg1Click() {
  PreparaUscita(true);
  dm_->Disconnetti();
  PgcVolare->setCurrentIndex(0);
}

void TWinPTB_Volare::BtnBackwardToPg2_Pg3Click() { PgcVolare->setCurrentIndex(1); }

// Connects and loads the budgets under a wait cursor. On any std::exception, the cursor is
// restored before the error box appears, and the wizard stays on page 1. On success, the grid is
// rebuilt in list order and the first row is selected.
void TWinPTB_Volare::BtnForwardToPg2_Pg1Click() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    v2k::ConnettiRichiesta(*dm_, RichiestaConnessione());
    dm_->ApriOpere();
  } catch (const std::exception& e) {
    QApplication::restoreOverrideCursor();
    dm_->Disconnetti();
    MostraErrore(v2k::ErroVolare(e));
    return;
  }
  QApplication::restoreOverrideCursor();
  DBGrLsEP->setRowCount(0);
  for (const v2k::Opera& o : dm_->Opere()) {
    const int r = DBGrLsEP->rowCount();
    DBGrLsEP->insertRow(r);
    DBGrLsEP->setItem(r, 0, new QTableWidgetItem(QTesto(o.descrCalc)));
  }
  if (DBGrLsEP->rowCount() > 0) DBGrLsEP->selectRow(0);
  PgcVolare->setCurrentIndex(1);
}

// Used both for connecting and for the run. The caption is in Cp1252, and the login goes under the
// option keys utente and password.
RichiestaLettura TWinPTB_Volare::RichiestaConnessione() const {
  RichiestaLettura r;
  r.caption = TestoCp1252(windowTitle());
  // UTF-8, as the driver's command line gives them; the entry turns them
  // into the code page's text.
  r.sorgente = CBAvailableServers->currentText().toStdString();
  r.opzioni = {{"utente", EdUserName->text().toStdString()}, {"password", EdPSWD->text().toStdString()}};
  r.riga = &RigaVolare();
  return r;
}

// Returns nullptr when no row is current (-1) or the row lies outside dm_->Opere(). The pointer
// refers into dm_'s list, so callers use it at once.
const v2k::Opera* TWinPTB_Volare::OperaScelta() const {
  const int r = DBGrLsEP->currentRow();
  if (r < 0 || size_t(r) >= dm_->Opere().size()) return nullptr;
  return &dm_->Opere()[size_t(r)];
}

// With azzera set, it only clears the folder, name and path. Otherwise it sets the folder with a
// trailing separator and takes the name from the chosen budget's trimmed orca1Nom, or an empty
// name when nothing is chosen.
void TWinPTB_Volare::PreparaUscita(bool azzera) {
  if (azzera) {
    CartellaUscita.clear();
    NomeFile.clear();
    PercorsoUscita.clear();
    return;
  }
  // The program folder is read-only here: the output goes to the last folder
  // chosen, else the home folder.
  CartellaUscita = LeggiUltimaCartella();
  if (CartellaUscita.empty()) CartellaUscita = CartellaConBarra(PercorsoDiSistema(QDir::homePath()));
  const v2k::Opera* o = OperaScelta();
  NomeFile = o ? v2k::Trim(o->orca1Nom) : std::string();
}

void TWinPTB_Volare::ProponiNomeFile() {
  QApplication::processEvents();
  EdFileNameXQXE_Pg3->setText(QTesto(NomeFile + ".XQXE"));
}

// Without a chosen row, it shows an error and stays on page 2. When AvviatoDaCalcora() is true,
// page 3 is filled but skipped, and the run starts at once with the proposed description.
void TWinPTB_Volare::BtnForwardToPg3Click() {
  const v2k::Opera* o = OperaScelta();
  if (!o) {
    MostraAvviso(TestoMessaggio(msg::ptb::SelecioneBanco), Didascalia::Erro, mb::ICONERROR);
    return;
  }
  PreparaUscita(false);
  ProponiNomeFile();
  EdDirectory_Pg3->setText(QPercorso(CartellaUscita));
  EdDirectory_Pg3->setToolTip(QPercorso(CartellaUscita));
  EdFileNameXQXE_Pg3->setCursorPosition(EdFileNameXQXE_Pg3->text().size());
  EdDescrEP_Pg3->setText(QTesto(v2k::CalcolaDescrizioneCatalogo(*o)));
  if (AvviatoDaCalcora()) {
    BtnForwardToPg4_Pg3Click();
    return;
  }
  PgcVolare->setCurrentIndex(2);
  EdFileNameXQXE_Pg3->setFocus();
}

// Only Risultato 1 counts as a choice; anything else keeps CartellaUscita. The chosen folder is
// stored as the last folder, which PreparaUscita(false) proposes next time.
void TWinPTB_Volare::ScegliCartella() {
  OpzioniDlgOpenSave opz;
  opz.InitialDir = QPercorso(CartellaUscita);
  opz.DialogMode = OpzioniDlgOpenSave::Modo::OnlyDir;
  opz.Caption = QStringLiteral("Indique o nome do diretório para o qual deseja exportar os dados");
  EsitoDlgOpenSave esito = EseguiDlgOpenSave(this, opz);
  if (esito.Risultato != 1) return;
  CartellaUscita = CartellaConBarra(PercorsoDiSistema(esito.SelectedDir));
  ImpostaUltimaCartella(CartellaUscita);
}

// The name is proposed again from NomeFile, so a name typed on page 3 is replaced after choosing a
// folder.
void TWinPTB_Volare::SpBtnFNameChoice_Pg3Click() {
  ScegliCartella();
  ProponiNomeFile();
  EdDirectory_Pg3->setText(QPercorso(CartellaUscita));
  EdDirectory_Pg3->setToolTip(QPercorso(CartellaUscita));
}

void TWinPTB_Volare::MostraPulsanti(bool visibili) {
  BtnAvanti->setVisible(visibili);
  BtnIndietro->setVisible(visibili);
  BtnClose->setVisible(visibili);
}

// The launch argument loses its extension, counting only a dot after the last slash, and then gets
// .XQXE. For example, /a/b.c/doc.rzm and /a/b.c/doc both give /a/b.c/doc.XQXE. Otherwise,
// PercorsoUscitaVolare builds the path from the trimmed name, or returns a message that keeps the
// user on the name field.
void TWinPTB_Volare::BtnForwardToPg4_Pg3Click() {
  if (AvviatoDaCalcora()) {
    std::string arg = ArgomentoAvvio();
    const size_t barra = arg.find_last_of('/');
    const size_t punto = arg.find_last_of('.');
    if (punto != std::string::npos && (barra == std::string::npos || punto > barra)) arg.resize(punto);
    PercorsoUscita = arg + ".XQXE";
  } else {
    NomeFile = v2k::Trim(TestoCp1252(EdFileNameXQXE_Pg3->text()));
    const std::string messaggio = v2k::PercorsoUscitaVolare(CartellaUscita, NomeFile, PercorsoUscita);
    if (!messaggio.empty()) {
      MostraAvviso(messaggio, Didascalia::Erro, mb::ICONERROR);
      EdFileNameXQXE_Pg3->setFocus();
      return;
    }
    if (EsisteFile(PercorsoUscita)) {
      // The file is replaced only when the new document is complete.
      if (v2k::MessaggioVolare(TestoMessaggio(msg::ptb::DomandaSostituisci, {v2k::TestoPercorso(PercorsoUscita)}),
                               v2k::kTitoloInformacao, mb::YESNO | mb::ICONQUESTION | kNoPredefinito) != id::YES)
        return;
    }
  }
  // Converti reads the description from DescrizioneCatalogo, not from the field.
  DescrizioneCatalogo = TestoCp1252(EdDescrEP_Pg3->text());

  // The conditions must be accepted on every run. Cancelling shows the buttons again and leaves
  // the wizard on its current page.
  TDlgCondUso dlg(this);
  if (dlg.exec() != QDialog::Accepted) {
    MostraPulsanti(true);
    return;
  }
  MostraPulsanti(false);
  Label1->setText(QStringLiteral("Aguarde, convertendo o documento… "));
  PgcVolare->setCurrentIndex(3);
  ProgressBar_Pg4->setFocus();
  LblInformazioniText_Pag4->setText(QStringLiteral(
      "O programa cresce continuamente com novos procedimentos de conversão. Os usuários podem enviar novos "
      "formatos de Bancos de Dados ao serviço técnico do fabricante através da página de pedido de conversão, "
      "acessível a partir da árvore deste programa e do Calcora. Os Bancos de Dados recebidos serão avaliados a "
      "critério do fabricante. Os nomes de produtos e marcas pertencem aos seus proprietários."));
  // Converti runs synchronously; its callbacks process events so the window repaints. After a
  // failure, the wizard returns to page 3 with the buttons shown.
  if (!Converti()) {
    PgcVolare->setCurrentIndex(2);
    MostraPulsanti(true);
    return;
  }
  PgcVolare->setCurrentIndex(4);
  BtnClose->setVisible(true);
  Label1->setText(QStringLiteral("Selecione \"Fechar\" para sair do programa…"));
  LblImportanteText_Pg5->setText(QStringLiteral(
      "Se o Banco de Dados convertido contém ITENS em composições, os mesmos poderão ser visualizados e "
      "gerenciados com Calcora através do módulo \r\nCOMPOSIÇÕES.\r\nSe não possuir o módulo COMPOSIÇÕES, os ITENS "
      "com composições serão exibidos como ITENS simples."));
  // The closing instructions depend on the launch. With AvviatoDaCalcora() true, the calling
  // program loads the document itself; otherwise the user opens the XQXE file by hand.
  if (AvviatoDaCalcora()) {
    LblInformazioni_testo_Pg5->setText(QStringLiteral(
        "Ao finalizar você deve FECHAR o PROCEDIMENTO DE CONVERSÃO e o Tarivox e aguardar o carregamento do banco "
        "de dados no documento Calcora que acontecerá automaticamente.\r\nO documento obtido automaticamente a "
        "partir da conversão será gerido e salvo com o programa Calcora"));
    LblInfoAperturaDocumento_Pg5->setText(QStringLiteral("COMO PROCEDER:"));
    LblInfoAperturaDocumentoText_Pg5->setText(QStringLiteral(
        "1) No Calcora, escolha \"Salvar como...\";\r\n2) salve o documento no diretório de sua escolha;\r\n3) "
        "depois, abra-o novamente a partir desse diretório."));
  } else {
    LblInformazioni_testo_Pg5->setText(QStringLiteral(
        "O documento \"XQXE\" obtido a partir da conversão do documento pode ser aberto e gerido diretamente com "
        "um dos programas da solução Calcora."));
    LblInfoAperturaDocumento_Pg5->setText(
        QStringLiteral("PARA ABRIR O DOCUMENTO XQXE DEVE PROCEDER DA SEGUINTE MANEIRA:"));
    LblInfoAperturaDocumentoText_Pg5->setText(QStringLiteral(
        "1) Feche este programa com \"Fechar\";\r\n2) abra o Calcora;\r\n3) escolha o tipo de documento "
        "\"Documento em formato XQXE (*.xqxe)\" e o arquivo.\r\nNota: o documento pode ser salvo de \".xqxe\" para o "
        "formato nativo \".rzm\" com \"Salvar como\"."));
  }
}

// Returns false when there is no selection or when esegui does not report Riuscita. The options
// add opera, which is obra2Cod as decimal text, and descrizione as UTF-8, then CompletaOpzioni
// completes them from the registry row.
bool TWinPTB_Volare::Converti() {
  const v2k::Opera* o = OperaScelta();
  if (!o) return false;
  const DescrittoreConvertitore& riga = RigaVolare();
  RichiestaLettura r = RichiestaConnessione();
  r.opzioni["opera"] = std::to_string(o->obra2Cod);
  r.opzioni["descrizione"] = QTesto(DescrizioneCatalogo).toStdString();
  r.opzioni = CompletaOpzioni(riga, r.opzioni);
  // The name was checked and the replace question asked on page 3, or the
  // estimating product named the document: the run asks nothing again.
  DestinazioneDocumento dest;
  // Splits at the last slash, with the folder keeping the slash. For example, /home/u/ABC.XQXE
  // gives /home/u/ and ABC, and a path without a slash gives an empty folder. The suffix test is
  // case-sensitive, so abc.xqxe keeps its extension.
  const size_t barra = PercorsoUscita.rfind('/');
  dest.cartella = barra == std::string::npos ? std::string() : PercorsoUscita.substr(0, barra + 1);
  dest.nome = PercorsoUscita.substr(dest.cartella.size());
  if (dest.nome.size() >= 5 && dest.nome.compare(dest.nome.size() - 5, 5, ".XQXE") == 0)
    dest.nome.resize(dest.nome.size() - 5);
  dest.proprietario = this;
  dest.confermata = true;

  ContestoConversione ctx;
  long massimo = 0;
  // The range is at least 1, so a zero maximum does not turn the bar into Qt's busy indicator (0
  // to 0).
  ctx.AlMassimo = [&](long m) {
    massimo = m;
    LblProgression_Pg4->clear();
    ProgressBar_Pg4->setRange(0, int(std::max(1L, m)));
    ProgressBar_Pg4->setValue(0);
  };
  // The counter text changes only at multiples of 50, for example 0, 50, 100 of 1234, and
  // repaint() draws it without waiting for the event loop.
  ctx.AllaPosizione = [&](long p) {
    ProgressBar_Pg4->setValue(int(p));
    if (p % 50 == 0) {
      LblProgression_Pg4->setText(QString::number(p) + "/" + QString::number(massimo));
      LblProgression_Pg4->repaint();
    }
  };
  ctx.ElaboraEventi = [] { QApplication::processEvents(); };
  ctx.AlPasso = [this](const std::string& t) {
    LblElabStep_Pg4->setText(QTesto(t));
    QApplication::processEvents();
  };
  // The wait cursor is the wizard's own: the boxes the run shows keep the
  // normal one.
  struct CursoreDellaCorsa {
    QWidget& w;
    explicit CursoreDellaCorsa(QWidget& f) : w(f) { w.setCursor(Qt::WaitCursor); }
    ~CursoreDellaCorsa() { w.unsetCursor(); }
  };
  EsitoConversione esito;
  {
    // The guard's scope ends right after esegui, so the cursor is reset both on return and when
    // esegui throws.
    const CursoreDellaCorsa cursore(*this);
    esito = riga.esegui(r, dest, ctx);
  }
  if (esito != EsitoConversione::Riuscita) return false;
  // NomeFileRisultato and risultato_ are set only after a successful run, which BtnCloseClick
  // reports from page 5.
  QApplication::beep();
  // The success text is the code page's; the path is the file system's.
  NomeFileRisultato = TestoCp1252(QPercorso(PercorsoUscita));
  risultato_ = RisultatoDi(esito, ctx, PercorsoUscita);
  return true;
}

// Hides the window first. Then, only when closing from page 5, it shows the result; it disconnects
// and hands over to the base close.
void TWinPTB_Volare::BtnCloseClick() {
  const bool concluso = PgcVolare->currentWidget() == Page5;
  hide();
  if (concluso) MostraEsitoConversione(risultato_);
  dm_->Disconnetti();
  TWinTarivox::BtnCloseClick();
}

TARIVOX_FORM_CONVERTITORE(TWinPTB_Volare)

}  // namespace tarivox
