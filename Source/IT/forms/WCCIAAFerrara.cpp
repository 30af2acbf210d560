#include "IT/forms/WCCIAAFerrara.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinCCIAA_Ferrara::TWinCCIAA_Ferrara(QWidget* owner, const std::string& caption)
    : TWinConvertitore(owner, caption) {
  // The run clears an earlier cancel request. After a reading error the
  // form stays open, so that another workbook can be tried.
  politica_.AzzeraInterrompiAllAvvio = true;
  politica_.ChiudiDopoErrore = false;
}

void TWinCCIAA_Ferrara::FormShow() {
  TWinConvertitore::FormShow();
  // The list's own folder was a Windows one; the browse starts in the last
  // folder chosen anyway.
  OpDlg.InitialDir = QTesto(LeggiUltimaCartella());
  OpDlg.Filter = QStringLiteral("File di MS-Excel(*.xls)|*.xls");
}

TARIVOX_FORM_CONVERTITORE(TWinCCIAA_Ferrara)

}  // namespace tarivox
