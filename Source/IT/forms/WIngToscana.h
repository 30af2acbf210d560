// The wizard of the Tuscan engineers' price bulletin: a folder of "Bi_*.txt"
// files. After the source, the forward button shows the choice of up to five
// price columns; the next one goes on to the conversion page.
#pragma once

#include <array>

#include "Shared/core/forms/winconvertitore.h"

class QCheckBox;
class QGroupBox;

namespace tarivox {

class TWinIngToscana : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinIngToscana(QWidget* owner, const std::string& caption);
  // The source is a folder: it is chosen and checked here.
  void BtnSfoglia_Click() override;
  void BtnAvantiClick() override;
  void BtnIndietroClick() override;

  QGroupBox* GrpBoxImpPrezzi = nullptr;  // "Prezzi da importare (Max 5)"
  std::array<QCheckBox*, 11> CheckBox{};  // "Prezzo 1" to "Prezzo 11"

  // The number of ticked price boxes.
  int ContaPrezziScelti() const;

 protected:
  void ControllaSorgente() override;
  OpzioniRiga OpzioniForm() const override;

 private:
  void CheckBoxClick(QCheckBox* box);
};

}  // namespace tarivox
