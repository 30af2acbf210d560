/*
 * Lets the user pick a source folder with the program's own folder dialog and enables Avanti only
 * when FileSardegna2000 returns a non-empty result for it. ControllaSorgente repeats that test on
 * the current source and throws instead of warning.
 */
#include "IT/forms/WSardegna2000.h"

#include <QLineEdit>
#include <QPushButton>

#include "IT/WSardegna2000.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/conversione.h"
#include "Shared/core/forms/dialoghiconvertitore.h"
#include "Shared/core/forms/registroform.h"
#include "Shared/core/routines.h"

namespace tarivox {

TWinSardegna2000::TWinSardegna2000(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {}

void TWinSardegna2000::BtnSfoglia_Click() {
  OpzioniDlgOpenSave o;
  o.Caption = QStringLiteral("Scelta directory");
  o.DialogMode = OpzioniDlgOpenSave::Modo::OnlyDir;
  o.Filter = QStringLiteral("File Umbria (Cap*.*)|Cap*.*|Tutti i Files (*.*)|*.*");
  o.InitialDir = CartellaInizialeSorgente();
  EsitoDlgOpenSave esito = EseguiDlgOpenSave(this, o);
  // Any result other than 1 leaves the edit, the last folder and Avanti as they were.
  if (esito.Risultato != 1) return;
  EdtFileToConv->setText(esito.SelectedDir);
  ImpostaUltimaCartella(TestoCp1252(esito.SelectedDir));
  // An empty result from FileSardegna2000 shows the information notice and leaves Avanti disabled;
  // a non-empty one enables it.
  const bool completa = !FileSardegna2000(Sorgente()).empty();
  if (!completa)
    MostraAvviso(kMsgFileMancantiSardegna2000, Didascalia::Informazione, mb::ICONINFORMATION);
  BtnAvanti->setEnabled(completa);
}

void TWinSardegna2000::ControllaSorgente() {
  // Uses the same message and icon as the browse notice, but as a thrown error.
  if (FileSardegna2000(Sorgente()).empty())
    throw TarivoxError(kMsgFileMancantiSardegna2000, Didascalia::Informazione).Proprio(mb::ICONINFORMATION);
}

TARIVOX_FORM_CONVERTITORE(TWinSardegna2000)

}  // namespace tarivox
