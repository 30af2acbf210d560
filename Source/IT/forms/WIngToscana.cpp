/*
 * Builds the converter wizard for a folder of text files, with an extra group of eleven price
 * check boxes on the settings page. The forward button reveals that group first and only advances
 * on the next click. The back button either hides it again or returns from the conversion page
 * with it shown. Ticks are capped at five by undoing the sixth. The ticked boxes reach the
 * conversion as a comma-joined list of their 1-based numbers.
 */
#include "IT/forms/WIngToscana.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include "IT/WIngToscana.h"
#include "Shared/core/conversione.h"
#include "Shared/core/routines.h"
#include "Shared/core/forms/dialoghiconvertitore.h"
#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinIngToscana::TWinIngToscana(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {
  GrpBoxImpPrezzi = new QGroupBox(QStringLiteral("Prezzi da importare (Max 5)"), GrpImpostExport);
  GrpBoxImpPrezzi->setObjectName(QStringLiteral("GrpBoxImpPrezzi"));
  auto* griglia = new QGridLayout(GrpBoxImpPrezzi);
  // Boxes fill a grid four wide: i = 10 (Prezzo 11) lands on row 10 / 4 = 2, column 10 % 4 = 2.
  for (int i = 0; i < 11; ++i) {
    QCheckBox* box = new QCheckBox(QStringLiteral("Prezzo %1").arg(i + 1), GrpBoxImpPrezzi);
    box->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
    griglia->addWidget(box, i / 4, i % 4);
    connect(box, &QCheckBox::clicked, this, [this, box] { CheckBoxClick(box); });
    CheckBox[static_cast<size_t>(i)] = box;
  }
  if (auto* layout = qobject_cast<QBoxLayout*>(GrpImpostExport->layout())) layout->addWidget(GrpBoxImpPrezzi);
  GrpBoxImpPrezzi->hide();
}

int TWinIngToscana::ContaPrezziScelti() const {
  int n = 0;
  for (QCheckBox* box : CheckBox) n += box->isChecked() ? 1 : 0;
  return n;
}

void TWinIngToscana::CheckBoxClick(QCheckBox* box) {
  // The count runs after the click has already changed the box, so a count of 6 means this tick
  // was the sixth; an untick never exceeds the limit.
  if (ContaPrezziScelti() <= 5) return;
  box->setChecked(false);
  MostraAvviso("Sono stati gi\xE0 indicati 5 prezzi", Didascalia::Attenzione, 64);
}

void TWinIngToscana::BtnSfoglia_Click() {
  OpzioniDlgOpenSave o;
  o.Caption = QStringLiteral("Scelta directory");
  o.DialogMode = OpzioniDlgOpenSave::Modo::OnlyDir;
  o.Filter = QStringLiteral("File di testo(Bi_*.txt)|Bi_*.txt|Tutti i Files (*.*)|*.*");
  o.InitialDir = CartellaInizialeSorgente();
  EsitoDlgOpenSave esito = EseguiDlgOpenSave(this, o);
  // Any result other than 1 leaves the source and the forward button as they were.
  if (esito.Risultato != 1) return;
  EdtFileToConv->setText(esito.SelectedDir);
  try {
    // FileIngToscana throws on an unusable folder; the forward button is enabled only when it
    // returns.
    FileIngToscana(Sorgente());
    BtnAvanti->setEnabled(true);
  } catch (const TarivoxError& e) {
    BtnAvanti->setEnabled(false);
    MostraErrore(e);
  }
}

void TWinIngToscana::BtnAvantiClick() {
  // While a conversion runs the button reads "Annulla", and the base class handles the cancel.
  if (BtnAvanti->text() == QLatin1String("Annulla")) {
    TWinConvertitore::BtnAvantiClick();
    return;
  }
  // The first click on the settings page only reveals the price group and stays on the page; the
  // group's visibility tells this click from the next one.
  if (PgcMain->currentWidget() == TbsImpostazioni && GrpBoxImpPrezzi->isHidden()) {
    // First the price choice, on the same page.
    GrpBoxImpPrezzi->show();
    BtnIndietro->setEnabled(true);
    // The title and label are blanked while the price group shows; BtnIndietroClick puts their
    // texts back.
    GrpImpostExport->setTitle(QString());
    Label8->setText(QString());
    if (AvviatoDaCalcoraForm) {
      LblAttenzione->hide();
      GrpImpostExport->show();
    }
    return;
  }
  // The second click advances through the base class, then hides the group so a later return
  // starts from the hidden state.
  TWinConvertitore::BtnAvantiClick();
  if (AvviatoDaCalcoraForm) LblAttenzione->show();
  GrpBoxImpPrezzi->hide();
}

void TWinIngToscana::BtnIndietroClick() {
  // Back on the settings page with the price group shown undoes the first forward click.
  if (PgcMain->currentWidget() == TbsImpostazioni && !GrpBoxImpPrezzi->isHidden()) {
    GrpBoxImpPrezzi->hide();
    BtnIndietro->setEnabled(false);
    GrpImpostExport->setTitle(QStringLiteral("Impostazioni di esportazione"));
    Label8->setText(QStringLiteral("Tipo esportazione:"));
  } else {
    // Back from any other page lands on the settings page with the price group already shown, as
    // after the first forward click.
    PgcMain->setCurrentWidget(TbsImpostazioni);
    GrpBoxImpPrezzi->show();
    BtnIndietro->setEnabled(true);
  }
  BtnAvanti->setText(QStringLiteral("Avanti >"));
}

void TWinIngToscana::ControllaSorgente() { FileIngToscana(Sorgente()); }

// Ticked boxes become their 1-based numbers joined by commas: boxes 2 and 5 ticked give "2,5";
// none ticked gives an empty value.
OpzioniRiga TWinIngToscana::OpzioniForm() const {
  std::string prezzi;
  for (size_t i = 0; i < CheckBox.size(); ++i)
    if (CheckBox[i]->isChecked()) prezzi += (prezzi.empty() ? "" : ",") + std::to_string(i + 1);
  return {{"prezzi", prezzi}};
}

TARIVOX_FORM_CONVERTITORE(TWinIngToscana)

}  // namespace tarivox
