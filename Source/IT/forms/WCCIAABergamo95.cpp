/*
 * Lets the user pick a folder instead of a file. The folder is checked with
 * TrovaFileCCIAABergamo95 both right after browsing and again in ControllaSorgente. Citta is
 * derived from the caption once, at construction.
 */
#include "IT/forms/WCCIAABergamo95.h"

#include <QLineEdit>
#include <QPushButton>

#include "IT/WCCIAABergamo95.h"
#include "Shared/core/routines.h"
#include "Shared/core/forms/dialoghiconvertitore.h"
#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinCCIAABergamo95::TWinCCIAABergamo95(QWidget* owner, const std::string& caption)
    : TWinConvertitore(owner, caption), Citta(CittaCCIAABergamo95(caption)) {
}

void TWinCCIAABergamo95::BtnSfoglia_Click() {
  OpzioniDlgOpenSave o;
  o.Caption = QStringLiteral("Scelta directory");
  o.DialogMode = OpzioniDlgOpenSave::Modo::OnlyDir;
  o.Filter = QStringLiteral("File dat(*.dat)|*.dat|Tutti i Files (*.*)|*.*");
  o.InitialDir = CartellaInizialeSorgente();
  EsitoDlgOpenSave esito = EseguiDlgOpenSave(this, o);
  if (esito.Risultato != 1) return;
  EdtFileToConv->setText(esito.SelectedDir);
  try {
    // The result is not kept; only a throw matters. A failed check disables Avanti and shows the
    // error instead of letting it leave the slot, while the rejected path stays in the edit.
    TrovaFileCCIAABergamo95(Sorgente());
    BtnAvanti->setEnabled(true);
  } catch (const TarivoxError& e) {
    BtnAvanti->setEnabled(false);
    MostraErrore(e);
  }
}

void TWinCCIAABergamo95::ControllaSorgente() { TrovaFileCCIAABergamo95(Sorgente()); }

TARIVOX_FORM_CONVERTITORE(TWinCCIAABergamo95)

}  // namespace tarivox
