#include "IT/forms/WDEI2000.h"

#include "IT/WDEI2000.h"

namespace tarivox {

TWinDei2000::TWinDei2000(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {
  // A cancel request is not cleared at the start: the form is new for every
  // run, since it closes after each one that reached the exporter.
  politica_.AzzeraInterrompiAllAvvio = false;
  politica_.ChiudiDopoErrore = true;
}

void TWinDei2000::FormShow() {
  TWinConvertitore::FormShow();
  OpDlg.Filter = QStringLiteral("File di Testo(*.txt)|*.txt|Tutti i Files (*.*)|*.*");
}

void TWinDei2000::CaricaTabSostituzioni() {
  TWinConvertitore::CaricaTabSostituzioni();
  TabSostituzioni0 = TabSostituzioniDei2000();
}

void TWinDei2000::LeggiPrezzario(TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioDei2000(OpzioniDei2000{}, Sorgente(), exp, ctx);
}

}  // namespace tarivox
