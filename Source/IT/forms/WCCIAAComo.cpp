/*
 * Chooses a folder of text files as the source and remembers it as the last folder. The folder is
 * checked with FileCCIAAComo on browsing and again in ControllaSorgente. Avanti is enabled only
 * when the browse-time check throws nothing; otherwise the error is shown.
 */
#include "IT/forms/WCCIAAComo.h"

#include <QLineEdit>
#include <QPushButton>

#include "IT/WCCIAAComo.h"
#include "Shared/core/routines.h"
#include "Shared/core/forms/dialoghiconvertitore.h"
#include "Shared/core/forms/registroform.h"
#include "Shared/core/routines.h"

namespace tarivox {

TWinCCIAAComo::TWinCCIAAComo(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {}

void TWinCCIAAComo::BtnSfoglia_Click() {
  OpzioniDlgOpenSave o;
  o.Caption = QStringLiteral("Indicare la cartella contenete i files 'txt' da convertire");
  o.DialogMode = OpzioniDlgOpenSave::Modo::OnlyDir;
  o.Filter = QStringLiteral("File di testo(txt)| *.txt");
  o.InitialDir = CartellaInizialeSorgente();
  EsitoDlgOpenSave esito = EseguiDlgOpenSave(this, o);
  if (esito.Risultato != 1) return;
  EdtFileToConv->setText(esito.SelectedDir);
  // The folder is stored before the check, so it is remembered even when it is then refused.
  ImpostaUltimaCartella(CartellaConBarra(TestoCp1252(esito.SelectedDir)));
  try {
    // The returned value is discarded here; only whether the call throws decides Avanti.
    FileCCIAAComo(Sorgente());
    BtnAvanti->setEnabled(true);
  } catch (const TarivoxError& e) {
    BtnAvanti->setEnabled(false);
    MostraErrore(e);
  }
}

void TWinCCIAAComo::ControllaSorgente() { FileCCIAAComo(Sorgente()); }

TARIVOX_FORM_CONVERTITORE(TWinCCIAAComo)

}  // namespace tarivox
