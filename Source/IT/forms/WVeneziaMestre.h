// The wizard of the 2008 Venice and Mestre price lists: a folder of text
// files, chosen with the program's own folder dialog.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

namespace tarivox {

class TWinVeneziaMestre : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinVeneziaMestre(QWidget* owner, const std::string& caption);
  void BtnSfoglia_Click() override;

 protected:
  void ControllaSorgente() override;
};

}  // namespace tarivox
