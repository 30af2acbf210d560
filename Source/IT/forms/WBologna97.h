// The wizard of the building-works price list of the Bologna chamber of commerce.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

namespace tarivox {

class TWinBologna97 : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinBologna97(QWidget* owner, const std::string& caption);
};

}  // namespace tarivox
