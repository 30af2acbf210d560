/*
 * Wizard form whose source is a folder. The constructor names its controls so that the
 * localisation lookup can find their texts, then keeps the caption it was given. The browse button
 * fills the source field with the chosen directory and lets the wizard go on. The source check
 * refuses a folder that does not exist.
 */
#include "EN/forms/WEN_Spon.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Platform/fileutil.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/forms/dialoghiconvertitore.h"
#include "Shared/core/forms/registroform.h"
#include "Shared/core/routines.h"
#include "Shared/core/shell/l10n.h"

namespace tarivox {

TWinEN_Spon::TWinEN_Spon(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {
  // The English edition's texts, found by the controls' names; the caption
  // stays the tree node's.
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  GrpImpostExport->setObjectName(QStringLiteral("GrpImpostExport"));
  Label8->setObjectName(QStringLiteral("Label8"));
  GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
  LblVoce->setObjectName(QStringLiteral("LblVoce"));
  // Runs after every name is set; the title is set after it.
  KVL10n().TraduciForm(this, "TWinEN_Spon");
  setWindowTitle(QTesto(caption));
}

void TWinEN_Spon::BtnSfoglia_Click() {
  OpzioniDlgOpenSave o;
  o.Caption = QStringLiteral("select directory");
  o.DialogMode = OpzioniDlgOpenSave::Modo::OnlyDir;
  o.Filter = OpDlg.Filter;
  o.InitialDir = CartellaInizialeSorgente();
  const EsitoDlgOpenSave esito = EseguiDlgOpenSave(this, o);
  if (esito.Risultato != 1) return;  // cancelled: nothing changes
  EdtFileToConv->setText(esito.SelectedDir);
  // The folder is remembered with a trailing separator, converted from the dialog's text.
  ImpostaUltimaCartella(CartellaConBarra(TestoCp1252(esito.SelectedDir)));
  // Going on is enabled only once a folder has been chosen.
  BtnAvanti->setEnabled(true);
}

void TWinEN_Spon::ControllaSorgente() {
  // The error quotes the field's text as the user typed it.
  if (!EsisteCartella(Sorgente()))
    throw TarivoxError(KVL10n().TestoForm("TWinEN_Spon", "MsgCartellaNonEsiste", "La cartella") + " \"" +
                       TestoCp1252(EdtFileToConv->text()) + "\" " +
                       KVL10n().TestoForm("TWinEN_Spon", "MsgNonEsiste", "non esiste."))
        .Proprio(mb::ICONERROR);
}

TARIVOX_FORM_CONVERTITORE(TWinEN_Spon)

}  // namespace tarivox
