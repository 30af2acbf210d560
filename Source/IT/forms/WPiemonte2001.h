// The wizard of the Piedmont region's price list: a folder of chapter
// files, and the currency whose prices are taken.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

class QRadioButton;

namespace tarivox {

class TWinPiemonte2001 : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinPiemonte2001(QWidget* owner, const std::string& caption);
  void FormShow() override;
  void BtnSfoglia_Click() override;

  QRadioButton* RdBtnLire = nullptr;  // "Lire"
  QRadioButton* RdBtnEuro = nullptr;  // "Euro"

 protected:
  void ControllaSorgente() override;
  OpzioniRiga OpzioniForm() const override;
};

}  // namespace tarivox
