#include "IT/forms/WTorino.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "IT/WTorino.h"
#include "Shared/core/forms/dialoghiconvertitore.h"
#include "Shared/core/forms/registroform.h"
#include "Shared/core/routines.h"

namespace tarivox {

TWinTorino::TWinTorino(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {
  // The form closes at the end of every run, whatever its outcome.
  politica_.AzzeraInterrompiAllAvvio = true;
  politica_.ChiudiDopoErrore = true;
  CheBoxMat = new QCheckBox(QStringLiteral("Materiali  \"Mat-\""), GrpImpostExport);
  CheBoxMat->setObjectName(QStringLiteral("CheBoxMat"));
  CheBoxMat->setChecked(true);
  if (auto* layout = qobject_cast<QBoxLayout*>(GrpImpostExport->layout())) layout->addWidget(CheBoxMat);
  GrpImpostExport->show();
}

void TWinTorino::FormShow() {
  TWinConvertitore::FormShow();
  OpDlg.Filter = QStringLiteral("File di testo (*.txt)|*.txt|Files Torino (*.to)|*.to|Tutti i Files (*.*)|*.*");
  LblAttenzione->hide();
  GrpImpostExport->show();
}

void TWinTorino::BtnSfogliaNew_Click() {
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

void TWinTorino::BtnAvantiClick() {
  // The form's own state comes back afterwards: the flag only steers the
  // checks and the run of this press.
  const bool avviato = AvviatoDaCalcoraForm;
  AvviatoDaCalcoraForm = false;
  TWinConvertitore::BtnAvantiClick();
  AvviatoDaCalcoraForm = avviato;
}

OpzioniRiga TWinTorino::OpzioniForm() const { return {{"materiali", CheBoxMat->isChecked() ? "si" : "no"}}; }

void TWinTorino::RichiestaAnnullamento() {
  Interrompi = true;
  if (contesto_) contesto_->RichiediAnnullamento();
}

bool TWinTorino::EseguiConversione() {
  TWinTarivox::EseguiConversione();
  try {
    ControllaSorgente();
  } catch (const TarivoxError& e) {
    MostraErrore(e);
    return false;
  }
  DestinazioneDocumento d;
  d.proprietario = this;
  d.cartella = CartellaConBarra(PercorsoDiSistema(EdtPathCalcora->text()));
  d.nome = PercorsoDiSistema(EdtFileResult->text());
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
  const DescrittoreConvertitore* desc = Descrittore();
  RichiestaLettura r{TestoCp1252(windowTitle()), Sorgente(), CompletaOpzioni(*desc, OpzioniForm())};
  const EsitoConversione esito = EseguiTorino(r, d, ctx);
  contesto_ = nullptr;
  NomeFileRisultato = TestoCp1252(QPercorso(d.cartella + d.nome));
  ChiudiAlTermine();
  return esito == EsitoConversione::Riuscita;
}

TARIVOX_FORM_CONVERTITORE(TWinTorino)

}  // namespace tarivox
