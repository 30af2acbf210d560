// The wizard of the 2011 building price list of the Ferrara chamber of commerce.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

namespace tarivox {

class TWinCCIAA_Ferrara2011 : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinCCIAA_Ferrara2011(QWidget* owner, const std::string& caption);
};

}  // namespace tarivox
