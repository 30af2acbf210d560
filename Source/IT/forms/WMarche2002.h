// The wizard of the Marche region's public-works price list (an Access database).
#pragma once

#include "Shared/core/forms/winconvertitore.h"

namespace tarivox {

class TWinMarche2002 : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinMarche2002(QWidget* owner, const std::string& caption);
};

}  // namespace tarivox
