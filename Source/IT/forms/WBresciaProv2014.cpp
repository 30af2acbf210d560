#include "IT/forms/WBresciaProv2014.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinBresciaProv2014::TWinBresciaProv2014(QWidget* owner, const std::string& caption)
    : TWinConvertitore(owner, caption) {
  // A workbook that cannot be read or a price that is not a number ends the
  // run with the form closed; nothing is saved.
  politica_.AzzeraInterrompiAllAvvio = true;
  politica_.ChiudiDopoErrore = true;
}

void TWinBresciaProv2014::FormShow() {
  TWinConvertitore::FormShow();
  OpDlg.Filter = QStringLiteral("File di MS-Excel(*.xls)|*.xls");
}

TARIVOX_FORM_CONVERTITORE(TWinBresciaProv2014)

}  // namespace tarivox
