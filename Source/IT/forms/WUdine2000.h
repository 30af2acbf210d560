// The wizard of the Udine province's price list: one TAB-separated text file
// with a lire and a euro price per item; the user picks the currency.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

class QLabel;
class QRadioButton;

namespace tarivox {

class TWinUdine2000 : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinUdine2000(QWidget* owner, const std::string& caption);

  QLabel* LblImporta = nullptr;  // "Importa prezzi in ..."
  QRadioButton* RdBtnLire = nullptr;  // "Lire"
  QRadioButton* RdBtnEuro = nullptr;  // "Euro"

 protected:
  OpzioniRiga OpzioniForm() const override;
};

}  // namespace tarivox
