// The wizard of the earlier building-works price lists of the province of Brescia.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

namespace tarivox {

class TWinBrescia397 : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinBrescia397(QWidget* owner, const std::string& caption);
};

}  // namespace tarivox
