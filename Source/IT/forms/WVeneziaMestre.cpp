/*
 * The Venice and Mestre wizard takes a folder as its source. Browsing opens a folder-only dialog,
 * stores the choice as the last folder, and enables Next only when FileVeneziaMestre finds
 * something in Sorgente(). ControllaSorgente repeats that test but throws instead of warning.
 */
#include "IT/forms/WVeneziaMestre.h"

#include <QLineEdit>
#include <QPushButton>

#include "IT/WVeneziaMestre.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/conversione.h"
#include "Shared/core/forms/dialoghiconvertitore.h"
#include "Shared/core/forms/registroform.h"
#include "Shared/core/routines.h"

namespace tarivox {

TWinVeneziaMestre::TWinVeneziaMestre(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {}

void TWinVeneziaMestre::BtnSfoglia_Click() {
  OpzioniDlgOpenSave o;
  o.Caption = QStringLiteral("Scelta il file TXT");
  o.DialogMode = OpzioniDlgOpenSave::Modo::OnlyDir;
  o.InitialDir = CartellaInizialeSorgente();
  EsitoDlgOpenSave esito = EseguiDlgOpenSave(this, o);
  // Any result other than 1 leaves the field, the stored folder and Next as they were.
  if (esito.Risultato != 1) return;
  EdtFileToConv->setText(esito.SelectedDir);
  ImpostaUltimaCartella(TestoCp1252(esito.SelectedDir));
  const bool validi = !FileVeneziaMestre(Sorgente()).empty();
  if (!validi) MostraAvviso(kMsgNessunFileVeneziaMestre, Didascalia::Attenzione, mb::ICONINFORMATION);
  BtnAvanti->setEnabled(validi);
}

// This is the browse handler's test, raised as a TarivoxError with an information icon instead of
// shown in a message box.
void TWinVeneziaMestre::ControllaSorgente() {
  if (FileVeneziaMestre(Sorgente()).empty())
    throw TarivoxError(kMsgNessunFileVeneziaMestre, Didascalia::Attenzione).Proprio(mb::ICONINFORMATION);
}

TARIVOX_FORM_CONVERTITORE(TWinVeneziaMestre)

}  // namespace tarivox
