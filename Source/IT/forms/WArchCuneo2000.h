// The wizard of the Cuneo architects' and the Piacenza chamber of commerce's
// price list: one Access database; the user picks the currency.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

class QLabel;
class QRadioButton;

namespace tarivox {

class TWinArchCuneo2000 : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinArchCuneo2000(QWidget* owner, const std::string& caption);
  void FormShow() override;

  QLabel* LblImporta = nullptr;  // "Importa prezzi in ..."
  QRadioButton* RdbtnLire = nullptr;  // "Lire"
  QRadioButton* RdbtnEuro = nullptr;  // "Euro"

 protected:
  OpzioniRiga OpzioniForm() const override;
};

}  // namespace tarivox
