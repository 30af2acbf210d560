// The wizard of the Flaccovio publisher's price list: one TAB-separated text file.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

namespace tarivox {

class TWinFlaccovio2000 : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinFlaccovio2000(QWidget* owner, const std::string& caption);
};

}  // namespace tarivox
