/*
 * Lets the user choose several files at once in the Qt open dialog, stores them joined with ';' in
 * the source edit and records the first file's folder as the last folder. ControllaSorgente splits
 * the source on ';', throws if nothing is chosen, and otherwise checks each part.
 */
#include "IT/forms/WTassinari.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "IT/WTassinari.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/conversione.h"
#include "Shared/core/forms/dialoghiconvertitore.h"
#include "Shared/core/forms/registroform.h"
#include "Shared/core/routines.h"

namespace tarivox {

TWinTassinari::TWinTassinari(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {}

void TWinTassinari::BtnSfoglia_Click() {
  OpDlg.InitialDir = CartellaInizialeSorgente();
  // The bulletin comes in several files, chosen together; they are read in
  // the dialog's order.
  const QStringList scelti =
      QFileDialog::getOpenFileNames(this, QString(), OpDlg.InitialDir, FiltriQt(OpDlg.Filter).join(QStringLiteral(";;")));
  if (scelti.isEmpty()) return;
  // Only the first file's folder is kept, with a trailing separator.
  ImpostaUltimaCartella(CartellaConBarra(TestoCp1252(QFileInfo(scelti.front()).absolutePath())));
  EdtFileToConv->setText(scelti.join(QLatin1Char(';')));
  BtnAvanti->setEnabled(true);
}

void TWinTassinari::ControllaSorgente() {
  const std::string sorgente = Sorgente();
  std::vector<std::string> parti;
  // An empty source is not split, so parti stays empty and the error below is thrown.
  // "a.txt;b.txt" gives two parts.
  if (!sorgente.empty()) DividiStringa(sorgente, ";", parti);
  if (parti.empty()) throw TarivoxError("Non \xE8 stato scelto alcun file da convertire.", Didascalia::Errore)
                         .Proprio(mb::ICONERROR);
  for (const std::string& p : parti) ControllaFileLeggibile(p);
}

TARIVOX_FORM_CONVERTITORE(TWinTassinari)

}  // namespace tarivox
