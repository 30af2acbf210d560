#include "IT/forms/WSole24.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "IT/WSole24.h"
#include "Shared/core/forms/dialoghiconvertitore.h"
#include "Shared/core/forms/registroform.h"
#include "Shared/core/routines.h"

namespace tarivox {

namespace {
const QString kComponenti = QStringLiteral("Componenti");
const QString kOpereFinite = QStringLiteral("Op. Finite");
const QString kComposizione = QStringLiteral("Comp. Op. Finite");
}  // namespace

TWinSole24::TWinSole24(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {
  // The form closes at the end of every run, whatever its outcome.
  politica_.AzzeraInterrompiAllAvvio = true;
  politica_.ChiudiDopoErrore = true;
}

void TWinSole24::FormShow() {
  TWinConvertitore::FormShow();
  BtnSfoglia->setText(kComponenti);
  OpDlg.Filter = QStringLiteral("File (*.DBF)|*.dbf|Tutti i Files (*.*)|*.*");
  CmBoxExport->setEnabled(false);
}

void TWinSole24::BtnSfoglia_Click() {
  SfogliaFileDaConvertire();
  // Every press moves the chain on; a cancelled dialog leaves the file
  // chosen last.
  const QString file = OpDlg.FileName;
  const QString passo = BtnSfoglia->text();
  if (passo == kComponenti) {
    tabelle_[0] = file;
    EdtFileToConv->setText(file);
    BtnSfoglia->setText(kOpereFinite);
    BtnAvanti->setEnabled(false);
  } else if (passo == kOpereFinite) {
    tabelle_[1] = file;
    EdtFileToConv->setText(tabelle_[0] + QLatin1Char(';') + file);
    BtnSfoglia->setText(kComposizione);
    BtnAvanti->setEnabled(false);
  } else {
    tabelle_[2] = file;
    EdtFileToConv->setText(tabelle_[0] + QLatin1Char(';') + tabelle_[1] + QLatin1Char(';') + file);
    BtnSfoglia->setText(kComponenti);
    BtnAvanti->setEnabled(true);
  }
}

void TWinSole24::BtnSfogliaNew_Click() {
  OpzioniDlgOpenSave o;
  o.InitialDir = QTesto(LeggiUltimaCartella());
  o.DialogMode = OpzioniDlgOpenSave::Modo::Save;
  o.Preview = false;
  o.Caption = QStringLiteral("CREA NUOVO DOCUMENTO QXE");
  o.Filter = QStringLiteral("Documenti QXE |*.qxe");
  o.OnAddFile = &TWinTarivox::NascondiEstensioneQXE;
  const EsitoDlgOpenSave esito = EseguiDlgOpenSave(this, o);
  if (esito.Risultato != 1) return;
  QString nome = esito.SelectedFileName;
  if (nome.endsWith(QStringLiteral(".qxe"), Qt::CaseInsensitive)) nome.chop(4);
  EdtPathCalcora->setText(esito.SelectedDir);
  EdtFileResult->setText(nome);
  ImpostaUltimaCartella(CartellaConBarra(TestoCp1252(esito.SelectedDir)));
}

void TWinSole24::ControllaSorgente() {
  const TabelleSole24 t = DividiSorgenteSole24(Sorgente());
  for (const std::string* f : {&t.componenti, &t.opere, &t.composizione}) ControllaFileLeggibile(*f);
}

void TWinSole24::RichiestaAnnullamento() {
  Interrompi = true;
  if (contesto_) contesto_->RichiediAnnullamento();
}

bool TWinSole24::EseguiConversione() {
  TWinTarivox::EseguiConversione();
  try {
    ControllaSorgente();
  } catch (const TarivoxError& e) {
    MostraErrore(e);
    return false;
  }
  DestinazioneDocumento d;
  d.proprietario = this;
  if (AvviatoDaCalcoraForm) {
    // The estimating product names the file: its folder and its name
    // without the extension.
    const std::string arg = ArgomentoAvvio();
    const size_t barra = arg.rfind('/');
    d.cartella = barra == std::string::npos ? std::string() : arg.substr(0, barra + 1);
    std::string nome = barra == std::string::npos ? arg : arg.substr(barra + 1);
    if (const size_t punto = nome.rfind('.'); punto != std::string::npos) nome.resize(punto);
    d.nome = nome;
  } else {
    d.cartella = CartellaConBarra(PercorsoDiSistema(EdtPathCalcora->text()));
    d.nome = PercorsoDiSistema(EdtFileResult->text());
  }
  if (politica_.AzzeraInterrompiAllAvvio) Interrompi = false;
  BtnAvanti->setText(QStringLiteral("Annulla"));

  ContestoConversione ctx;
  ctx.AlMassimo = [this](long massimo) { PgbConversione->setRange(0, static_cast<int>(std::max(0L, massimo))); };
  ctx.AllaPosizione = [this](long posizione) {
    PgbConversione->setValue(static_cast<int>(std::min<long>(posizione, PgbConversione->maximum())));
  };
  ctx.ElaboraEventi = [] { QCoreApplication::processEvents(QEventLoop::AllEvents); };
  if (Interrompi) ctx.RichiediAnnullamento();
  contesto_ = &ctx;
  RichiestaLettura r{TestoCp1252(windowTitle()), Sorgente(), {}};
  const EsitoConversione esito = EseguiSole24(r, d, ctx);
  contesto_ = nullptr;
  NomeFileRisultato = TestoCp1252(QPercorso(d.cartella + d.nome));
  ChiudiAlTermine();
  return esito == EsitoConversione::Riuscita;
}

TARIVOX_FORM_CONVERTITORE(TWinSole24)

}  // namespace tarivox
