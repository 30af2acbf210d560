// The wizard of the DEI 2000 price list.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

namespace tarivox {

class TWinDei2000 : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinDei2000(QWidget* owner, const std::string& caption);
};

}  // namespace tarivox
