// The wizard of the Sardinia region's public-works price list: a folder of
// text files, chosen with the program's own folder dialog.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

namespace tarivox {

class TWinSardegna2000 : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinSardegna2000(QWidget* owner, const std::string& caption);
  void BtnSfoglia_Click() override;

 protected:
  void ControllaSorgente() override;
};

}  // namespace tarivox
