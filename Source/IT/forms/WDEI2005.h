// The wizard of the DEI price lists in their Access form.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

namespace tarivox {

class TWinDEI2005 : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinDEI2005(QWidget* owner, const std::string& caption);
};

}  // namespace tarivox
