// The wizard of the Bolzano FXT price list: a second settings panel for the
// order of the languages, the language of the short texts and the brief
// description, shown by the first forward click.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QSpinBox;

namespace tarivox {

class TWinBolzano : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinBolzano(QWidget* owner, const std::string& caption);
  void FormShow() override;
  void BtnAvantiClick() override;
  void BtnIndietroClick() override;

  QGroupBox* GrpBoxImpDescr = nullptr;  // "Impostazione descrizioni"
  QComboBox* CmbSelLin = nullptr;       // "Descrizione estesa"
  QComboBox* CmbSelLinRid = nullptr;    // "Descrizione ridotta"
  QCheckBox* ChBoxBreve = nullptr;      // "Crea descrizione breve"
  QSpinBox* InEdNCharBreve = nullptr;   // "N° di caratteri"

 protected:
  OpzioniRiga OpzioniForm() const override;
};

}  // namespace tarivox
