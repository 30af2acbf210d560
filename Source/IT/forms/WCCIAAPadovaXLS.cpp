/*
 * Replaces the file picker with a folder picker, remembers the chosen folder and enables Avanti at
 * once. The folder is checked only later, when ControllaSorgente calls WorkbookPadova, whose
 * result is discarded so that only a throw counts.
 */
#include "IT/forms/WCCIAAPadovaXLS.h"

#include <QLineEdit>
#include <QPushButton>

#include "IT/WCCIAAPadovaXLS.h"
#include "Shared/core/forms/dialoghiconvertitore.h"
#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinCCIAAPadovaXLS::TWinCCIAAPadovaXLS(QWidget* owner, const std::string& caption)
    : TWinConvertitore(owner, caption) {
}

// The source is the folder holding the workbooks.
void TWinCCIAAPadovaXLS::SfogliaFileDaConvertire() {
  OpzioniDlgOpenSave o;
  o.Caption = QStringLiteral("Indicare la cartella contenete i files 'xls' da convertire");
  o.DialogMode = OpzioniDlgOpenSave::Modo::OnlyDir;
  // The filter is taken from the base class's OpDlg.
  o.Filter = OpDlg.Filter;
  o.InitialDir = CartellaInizialeSorgente();
  EsitoDlgOpenSave esito = EseguiDlgOpenSave(this, o);
  if (esito.Risultato != 1) return;
  EdtFileToConv->setText(esito.SelectedDir);
  std::string cartella = TestoCp1252(esito.SelectedDir);
  // One trailing '/' is dropped before storing, except for a lone "/"; for example, "C:/listini/"
  // is stored as "C:/listini".
  if (cartella.size() > 1 && cartella.back() == '/') cartella.pop_back();
  ImpostaUltimaCartella(cartella);
  // A folder without workbooks is refused when the run starts.
  BtnAvanti->setEnabled(true);
}

void TWinCCIAAPadovaXLS::ControllaSorgente() { WorkbookPadova(Sorgente()); }

TARIVOX_FORM_CONVERTITORE(TWinCCIAAPadovaXLS)

}  // namespace tarivox
