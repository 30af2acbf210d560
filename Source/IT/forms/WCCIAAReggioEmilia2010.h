// The wizard of the Reggio Emilia 2010 price list (an Access database).
#pragma once

#include "Shared/core/forms/winconvertitore.h"

namespace tarivox {

class TWinReggioEmilia2010 : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinReggioEmilia2010(QWidget* owner, const std::string& caption);
};

}  // namespace tarivox
