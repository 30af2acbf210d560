// The wizard of the Bolzano list in its Access form, with its page of
// language choices for the descriptions.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

class QCheckBox;
class QComboBox;
class QGroupBox;

namespace tarivox {

class TIntEdit;

class TWinBolzano2002 : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinBolzano2002(QWidget* owner, const std::string& caption);
  void FormShow() override;
  void BtnAvantiClick() override;
  void BtnIndietroClick() override;
  void ChBoxBreveClick();

  QGroupBox* GrpBoxImpDescr = nullptr;  // "Impostazione descrizioni"
  QComboBox* CmbSelLin = nullptr;       // "Descrizione estesa"
  QComboBox* CmbSelLinRid = nullptr;    // "Descrizione ridotta"
  QCheckBox* ChBoxBreve = nullptr;      // "Crea descrizione breve"
  TIntEdit* InEdNCharBreve = nullptr;   // "N° di caratteri"

 protected:
  OpzioniRiga OpzioniForm() const override;
};

}  // namespace tarivox
