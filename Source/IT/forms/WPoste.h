// The wizard of the postal company's price list: one text file.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

namespace tarivox {

class TWinPoste : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinPoste(QWidget* owner, const std::string& caption);
};

}  // namespace tarivox
