// The wizard of the Tuscan architects' bulletin, Tassinari edition: one or
// more text files chosen together in the open dialog.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

namespace tarivox {

class TWinTassinari : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinTassinari(QWidget* owner, const std::string& caption);
  void BtnSfoglia_Click() override;

 protected:
  void ControllaSorgente() override;
};

}  // namespace tarivox
