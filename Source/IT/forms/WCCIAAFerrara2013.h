// The wizard of the 2013 building price list of the Ferrara chamber of commerce.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

namespace tarivox {

class TWinCCIAA_Ferrara2013 : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinCCIAA_Ferrara2013(QWidget* owner, const std::string& caption);

};

}  // namespace tarivox
