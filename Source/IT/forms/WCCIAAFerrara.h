// The wizard of the 2008 and 2009 building price lists of the Ferrara chamber of commerce.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

namespace tarivox {

class TWinCCIAA_Ferrara : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinCCIAA_Ferrara(QWidget* owner, const std::string& caption);
};

}  // namespace tarivox
