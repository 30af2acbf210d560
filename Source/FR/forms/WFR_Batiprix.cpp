/*
 * Extends the converter wizard with a package combo, an info button and a description label,
 * placed below the source group. A folder, browsed to or typed, leads to ScegliEdizione. It looks
 * for manifests in CartelleManifesti, lets SelezionaEdizione choose one, then reads its text,
 * packages, package descriptions and the entries built against the folder's CE table. voci_ and
 * the combo share their indices, which CmbLOTPropertiesChange and OpzioniForm rely on.
 * AggiornaAvanti gates the forward button, and OpzioniForm passes the package text and the
 * manifest's file name and folder to the run.
 */
#include "FR/forms/WFR_Batiprix.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "FR/forms/DlgCommentarie.h"
#include "FR/forms/DlgSelectionEdition.h"
#include "Platform/fileutil.h"
#include "Platform/messagesink.h"
#include "Platform/settingsstore.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/forms/dialoghiconvertitore.h"
#include "Shared/core/forms/registroform.h"
#include "Shared/core/routines.h"
#include "Shared/core/shell/l10n.h"
#include "Shared/core/shell/startup.h"

namespace tarivox {

TWinFR_Batiprix::TWinFR_Batiprix(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {
  politica_.ChiudiDopoSorgenteRifiutata = true;
  GroupBox1->setTitle(QStringLiteral("  File path da convertire  "));
  GrpImpostExport->setTitle(QStringLiteral(" Impostazioni di esportazione  "));
  GroupBox3->setTitle(QStringLiteral("  Path e nome del file convertito  "));

  auto* riquadro = new QWidget(TbsImpostazioni);
  auto* l = new QVBoxLayout(riquadro);
  l->setContentsMargins(0, 0, 0, 0);
  auto* riga = new QHBoxLayout();
  LblSelectcLOT = new QLabel(QStringLiteral("Selezionare  il LOT da importare: "), riquadro);
  LblSelectcLOT->setObjectName(QStringLiteral("LblSelectcLOT"));
  QFont grassetto = LblSelectcLOT->font();
  grassetto.setBold(true);
  LblSelectcLOT->setFont(grassetto);
  CmbLOT = new QComboBox(riquadro);
  CmbLOT->setObjectName(QStringLiteral("CmbLOT"));
  // The placeholder shows while the index is -1, which ScegliEdizione sets after filling the
  // combo.
  CmbLOT->setPlaceholderText(
      QTesto(KVL10n().TestoForm("TWinFR_Batiprix", "CmbLOT.Text", TestoCp1252(QStringLiteral("<nessuno>")))));
  // Combo and info button stay disabled until a folder has been loaded.
  CmbLOT->setEnabled(false);
  BtnInfoEdition = new QPushButton(QStringLiteral("i"), riquadro);
  BtnInfoEdition->setObjectName(QStringLiteral("BtnInfoEdition"));
  BtnInfoEdition->setFixedSize(16, 16);
  BtnInfoEdition->setEnabled(false);
  riga->addWidget(LblSelectcLOT);
  riga->addWidget(CmbLOT, 1);
  riga->addWidget(BtnInfoEdition);
  l->addLayout(riga);
  LblDescrizioneLOT = new QLabel(riquadro);
  LblDescrizioneLOT->setObjectName(QStringLiteral("LblDescrizioneLOT"));
  LblDescrizioneLOT->setWordWrap(true);
  LblDescrizioneLOT->setStyleSheet(QStringLiteral("color: blue"));
  l->addWidget(LblDescrizioneLOT);
  // indexOf + 1 puts the panel right after the source group. It is inserted only when the page's
  // layout is a vertical one.
  if (auto* imp = qobject_cast<QVBoxLayout*>(TbsImpostazioni->layout()))
    imp->insertWidget(imp->indexOf(GroupBox1) + 1, riquadro);
  // The edition's texts, found by the controls' names; the caption stays
  // the tree node's.
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  GrpImpostExport->setObjectName(QStringLiteral("GrpImpostExport"));
  GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
  KVL10n().TraduciForm(this, "TWinFR_Batiprix");
  setWindowTitle(QTesto(caption));
  // Clearing and resetting the index in ScegliEdizione fire this too, so the forward button is
  // rechecked each time.
  connect(CmbLOT, &QComboBox::currentIndexChanged, this, [this] { CmbLOTPropertiesChange(); });
  connect(EdtFileToConv, &QLineEdit::editingFinished, this, [this] {
    // editingFinished fires on Enter and on focus loss. It acts only on the settings page and not
    // while a conversion runs.
    if (PgcMain->currentWidget() == TbsImpostazioni && !InConversione()) CartellaDigitata();
  });
  // A name typed for the output counts as one chosen with the browse button.
  connect(EdtFileResult, &QLineEdit::textChanged, this, [this] {
    if (PgcMain->currentWidget() == TbsImpostazioni && !InConversione()) AggiornaAvanti();
  });
  connect(BtnInfoEdition, &QPushButton::clicked, this, [this] { BtnInfoEditionClick(); });
}

void TWinFR_Batiprix::FormShow() {
  TWinConvertitore::FormShow();
  Chb_FgsRicANA->setChecked(true);
  // Disabled at show; AggiornaAvanti enables it once a package is chosen.
  BtnAvanti->setEnabled(false);
}

std::vector<std::string> TWinFR_Batiprix::CartelleManifesti(const std::string& cartellaTabelle) {
  std::vector<std::string> c;
  // The edition delivered with its tables carries its manifest beside them.
  if (!cartellaTabelle.empty()) c.push_back(CartellaConBarra(cartellaTabelle));
  // The program folder is added only when known, and the user's folder always comes last. With a
  // tables folder given, the list has three entries, searched in that order.
  if (!DirProgramma().empty()) c.push_back(CartellaConBarra(DirProgramma()));
  c.push_back(SettingsStore::ConfigDir() + "Batiprix/");
  return c;
}

void TWinFR_Batiprix::BtnSfoglia_Click() {
  OpzioniDlgOpenSave o;
  o.Caption = QTesto(KVL10n().TestoForm("TWinFR_Batiprix", "DlgCartella.Caption",
                                         "Indicare la cartella contenete i files '.seq' da convertire"));
  o.DialogMode = OpzioniDlgOpenSave::Modo::OnlyDir;
  o.Filter = OpDlg.Filter;
  o.InitialDir = CartellaInizialeSorgente();
  const EsitoDlgOpenSave esito = EseguiDlgOpenSave(this, o);
  // Any result other than 1 counts as cancelled and keeps the current edition's entries.
  if (esito.Risultato != 1) {
    BtnAvanti->setEnabled(false);
    CmbLOT->setEnabled(true);
    BtnInfoEdition->setEnabled(true);
    return;
  }
  EdtFileToConv->setText(esito.SelectedDir);
  // Remembered as the last folder, so the next browse starts there.
  ImpostaUltimaCartella(CartellaConBarra(TestoCp1252(esito.SelectedDir)));
  AggiornaAvanti();
  if (AvviatoDaCalcoraForm) {
    LblAttenzione->hide();
    GrpImpostExport->show();
    GroupBox3->hide();
  }
  ScegliEdizione();
}

void TWinFR_Batiprix::CartellaDigitata() {
  const QString testo = EdtFileToConv->text().trimmed();
  // cartellaCaricata_ stops the same text from asking again, for example when focus leaves after
  // Enter. A folder that does not exist is ignored without a message.
  if (testo.isEmpty() || testo == cartellaCaricata_ || !EsisteCartella(PercorsoDiSistema(testo))) return;
  ImpostaUltimaCartella(CartellaConBarra(TestoCp1252(testo)));
  ScegliEdizione();
}

void TWinFR_Batiprix::ScegliEdizione() {
  // Set before the dialog, so a cancelled choice is not asked again for the same text either.
  cartellaCaricata_ = EdtFileToConv->text().trimmed();
  const std::vector<std::string> cartelle = CartelleManifesti(Sorgente());
  manifesto_ = SelezionaEdizione(this, ElencaManifesti(cartelle), cartelle);
  // Everything from the previous edition is cleared first, so a failure below leaves no stale
  // packages.
  lotti_.clear();
  voci_.clear();
  descrizioni_.clear();
  CmbLOT->clear();
  LblDescrizioneLOT->clear();
  testoManifesto_.clear();
  if (manifesto_.empty()) {
    // No edition chosen: nothing can be converted.
    BtnAvanti->setEnabled(false);
    CmbLOT->setEnabled(false);
    BtnInfoEdition->setEnabled(false);
    return;
  }
  try {
    testoManifesto_ = LeggiManifestoBatiprix(manifesto_);
    lotti_ = LeggiLotti(testoManifesto_);
    descrizioni_ = DescriviLotti(lotti_, testoManifesto_);
    voci_ = CaricaLotti(lotti_, CaricaTabellaBatiprix(Sorgente(), "CE"));
  } catch (const TarivoxError& e) {
    // A missing CE.seq or a broken manifest: no package is offered.
    MostraErrore(e);
    // After an error the combo stays empty, yet it is enabled like after a success.
    voci_.clear();
  }
  for (const VoceLottoBatiprix& v : voci_) CmbLOT->addItem(QTesto(v.testo));
  // No package is preselected: the user must pick one before the forward button can be enabled.
  CmbLOT->setCurrentIndex(-1);
  CmbLOT->setEnabled(true);
  BtnInfoEdition->setEnabled(true);
  AggiornaAvanti();
}

void TWinFR_Batiprix::AggiornaAvanti() {
  // It needs a package, a source text, and either a start from the estimating form or an output
  // name.
  BtnAvanti->setEnabled(CmbLOT->currentIndex() >= 0 && !EdtFileToConv->text().isEmpty() &&
                        (AvviatoDaCalcoraForm || !EdtFileResult->text().isEmpty()));
}

void TWinFR_Batiprix::CmbLOTPropertiesChange() {
  const int i = CmbLOT->currentIndex();
  // The description changes only for a valid index; at -1 the label keeps what it has.
  if (i >= 0 && i < static_cast<int>(voci_.size()))
    LblDescrizioneLOT->setText(QTesto(DescrizioneLotto(voci_[static_cast<size_t>(i)], descrizioni_)));
  AggiornaAvanti();
}

void TWinFR_Batiprix::BtnInfoEditionClick() {
  TWinDlgCommentarie dlg(this);
  try {
    // Without a manifest text the dialog gets an empty text and CommentoEdizione is not called.
    dlg.Testo = testoManifesto_.empty() ? std::string() : CommentoEdizione(testoManifesto_);
  } catch (const TarivoxError& e) {
    MostraErrore(e);
    return;
  }
  dlg.move(pos());
  dlg.exec();
}

void TWinFR_Batiprix::BtnSfogliaNew_Click() {
  TWinConvertitore::BtnSfogliaNew_Click();
  // Here only the package and the source are checked, not the start mode or the output name.
  BtnAvanti->setEnabled(CmbLOT->currentIndex() != -1 && !EdtFileToConv->text().isEmpty());
}

void TWinFR_Batiprix::BtnAvantiClick() {
  // While a run is going the forward button carries the cancel caption, so a press on it cancels
  // instead.
  if (BtnAvanti->text() == QTesto(TestoRisorsa(ris::Annulla))) {
    RichiestaAnnullamento();
    return;
  }
  // Nothing happens while UscitaIndicata(true) is false.
  if (!UscitaIndicata(true)) return;
  if (PgcMain->currentWidget() != TbsConversione) {
    PgcMain->setCurrentWidget(TbsConversione);
    PgbConversione->show();
    if (AvviatoDaCalcoraForm) {
      LblAttenzione->hide();
      GrpImpostExport->show();
    }
  } else if (AvviatoDaCalcoraForm) {
    // A press while already on the conversion page shows the warning again when started from the
    // estimating form.
    LblAttenzione->show();
  }
  // The conversion page is active: the base runs the conversion at once.
  TWinConvertitore::BtnAvantiClick();
}

void TWinFR_Batiprix::ControllaSorgente() {
  // The message wraps the typed folder text in the two localized parts, with the error icon.
  if (!EsisteCartella(Sorgente()))
    throw TarivoxError(KVL10n().TestoForm("TWinFR_Batiprix", "MsgCartellaNonEsiste", "La cartella") + " \"" +
                       TestoCp1252(EdtFileToConv->text()) + "\" " +
                       KVL10n().TestoForm("TWinFR_Batiprix", "MsgNonEsiste", "non esiste."))
        .Proprio(mb::ICONERROR);
}

OpzioniRiga TWinFR_Batiprix::OpzioniForm() const {
  const int i = CmbLOT->currentIndex();
  // The manifest path splits at its last '/': "/a/b/m.xml" gives edizione "m.xml" and manifesti
  // "/a/b/". Without a slash the whole path is the edition and the folder is empty. The package is
  // "" when none is selected.
  const size_t barra = manifesto_.rfind('/');
  return {{"lotto", i >= 0 && i < static_cast<int>(voci_.size()) ? voci_[static_cast<size_t>(i)].testo : ""},
          {"edizione", barra == std::string::npos ? manifesto_ : manifesto_.substr(barra + 1)},
          {"manifesti", barra == std::string::npos ? std::string() : manifesto_.substr(0, barra + 1)}};
}

DestinazioneDocumento TWinFR_Batiprix::Destinazione() const {
  // The document goes to the program's first argument (the exporter knows
  // it); folder and name are only used for the overwrite question.
  return AvviatoDaCalcoraForm ? DestinazioneDaAvvio(false) : TWinConvertitore::Destinazione();
}

TARIVOX_FORM_CONVERTITORE(TWinFR_Batiprix)

}  // namespace tarivox
