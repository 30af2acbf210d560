// The wizard of the earlier Venice and Mestre price list (a dBASE table).
#pragma once

#include "Shared/core/forms/winconvertitore.h"

namespace tarivox {

class TWinVenezia : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinVenezia(QWidget* owner, const std::string& caption);
};

}  // namespace tarivox
