/*
 * Lets the user pick a source folder with the program's own folder dialog and enables Avanti only
 * when FileUmbria returns a non-empty result for it. ControllaSorgente repeats the test and throws
 * with the same message.
 */
#include "IT/forms/WUmbria.h"

#include <QLineEdit>
#include <QPushButton>

#include "IT/WUmbria.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/conversione.h"
#include "Shared/core/forms/dialoghiconvertitore.h"
#include "Shared/core/forms/registroform.h"
#include "Shared/core/routines.h"

namespace tarivox {

TWinUmbria::TWinUmbria(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {}

void TWinUmbria::BtnSfoglia_Click() {
  OpzioniDlgOpenSave o;
  o.Caption = QStringLiteral("Scelta directory");
  o.DialogMode = OpzioniDlgOpenSave::Modo::OnlyDir;
  o.Filter = QStringLiteral("File Umbria (Cap*.*)|Cap*.*|Tutti i Files (*.*)|*.*");
  // This choice does not become the last folder.
  o.InitialDir = CartellaInizialeSorgente();
  EsitoDlgOpenSave esito = EseguiDlgOpenSave(this, o);
  // Any result other than 1 leaves the edit and Avanti unchanged.
  if (esito.Risultato != 1) return;
  EdtFileToConv->setText(esito.SelectedDir);
  // An empty result shows the information notice and keeps Avanti disabled.
  const bool completa = !FileUmbria(Sorgente()).empty();
  if (!completa) MostraAvviso(kMsgFileMancantiUmbria, Didascalia::Informazione, mb::ICONINFORMATION);
  BtnAvanti->setEnabled(completa);
}

void TWinUmbria::ControllaSorgente() {
  // The same test as the browse button, raised as an error with the notice's caption and icon.
  if (FileUmbria(Sorgente()).empty())
    throw TarivoxError(kMsgFileMancantiUmbria, Didascalia::Informazione).Proprio(mb::ICONINFORMATION);
}

TARIVOX_FORM_CONVERTITORE(TWinUmbria)

}  // namespace tarivox
