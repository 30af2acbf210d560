// The wizard of the 2012 price list of the autonomous province of Trento.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

namespace tarivox {

class TWinTrento : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinTrento(QWidget* owner, const std::string& caption);
};

}  // namespace tarivox
