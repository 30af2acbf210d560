// The wizard of the chamber-of-commerce price lists of Bergamo, Mantova and
// Verona and of the Treviso list: a folder of ".dat" files. The tree entry
// that opens it names the city.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

namespace tarivox {

class TWinCCIAABergamo95 : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinCCIAABergamo95(QWidget* owner, const std::string& caption);
  // The source is a folder: it is chosen and checked here.
  void BtnSfoglia_Click() override;

  // "verona", "bergamo", "mantova" or empty.
  std::string Citta;

 protected:
  void ControllaSorgente() override;
};

}  // namespace tarivox
