/*
 * Adds a Lire/Euro choice to the export group and makes the source a folder rather than a file.
 * The browse button opens a folder dialog and remembers the chosen folder. It enables the forward
 * button only when FilePiemonte2001 finds files there. ControllaSorgente repeats that test and
 * throws instead. OpzioniForm passes the currency as "valuta".
 */
#include "IT/forms/WPiemonte2001.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "IT/WPiemonte2001.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/forms/dialoghiconvertitore.h"
#include "Shared/core/forms/registroform.h"

namespace tarivox {

namespace {
// One filter shared by the form's own open dialog, set in FormShow, and by the folder dialog in
// BtnSfoglia_Click.
const QString kFiltro = QStringLiteral("File di Testo(*.txt)|*.txt|Tutti i Files (*.*)|*.*");
}

TWinPiemonte2001::TWinPiemonte2001(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {
  auto* etichetta = new QLabel(QStringLiteral("Importa Prezzi in ..."), GrpImpostExport);
  RdBtnLire = new QRadioButton(QStringLiteral("Lire"), GrpImpostExport);
  RdBtnLire->setObjectName(QStringLiteral("RdBtnLire"));
  RdBtnEuro = new QRadioButton(QStringLiteral("Euro"), GrpImpostExport);
  RdBtnEuro->setObjectName(QStringLiteral("RdBtnEuro"));
  // Lire is preselected, so "valuta" is "lire" unless Euro is ticked.
  RdBtnLire->setChecked(true);
  if (auto* layout = qobject_cast<QBoxLayout*>(GrpImpostExport->layout())) {
    layout->addWidget(etichetta);
    layout->addWidget(RdBtnLire);
    layout->addWidget(RdBtnEuro);
  }
}

void TWinPiemonte2001::FormShow() {
  TWinConvertitore::FormShow();
  // Set after the base FormShow so it replaces whatever filter the base class put on OpDlg.
  OpDlg.Filter = kFiltro;
}

void TWinPiemonte2001::BtnSfoglia_Click() {
  OpzioniDlgOpenSave o;
  o.Caption = QStringLiteral("Scelta directory");
  o.DialogMode = OpzioniDlgOpenSave::Modo::OnlyDir;
  o.Filter = kFiltro;
  o.InitialDir = CartellaInizialeSorgente();
  EsitoDlgOpenSave esito = EseguiDlgOpenSave(this, o);
  // A cancelled dialog keeps the previous source and button state.
  if (esito.Risultato != 1) return;
  EdtFileToConv->setText(esito.SelectedDir);
  // The chosen folder is passed to ImpostaUltimaCartella before the file check, so even a folder
  // without text files is recorded.
  ImpostaUltimaCartella(TestoCp1252(esito.SelectedDir));
  // A folder without chapter files leaves the forward button disabled.
  BtnAvanti->setEnabled(!FilePiemonte2001(Sorgente()).empty());
}

void TWinPiemonte2001::ControllaSorgente() {
  // Throws with the folder text as typed in the source edit, which is what the message names.
  if (FilePiemonte2001(Sorgente()).empty())
    throw TarivoxError("La cartella \"" + TestoCp1252(EdtFileToConv->text()) + "\" non contiene file di testo.",
                       Didascalia::Errore).Proprio(mb::ICONERROR);
}

OpzioniRiga TWinPiemonte2001::OpzioniForm() const { return {{"valuta", RdBtnEuro->isChecked() ? "euro" : "lire"}}; }

TARIVOX_FORM_CONVERTITORE(TWinPiemonte2001)

}  // namespace tarivox
