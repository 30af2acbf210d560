// The wizard of the Pavia chamber of commerce's price list of the second
// half of 2013, published as one HTML page.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

namespace tarivox {

class TWinPavia2013_2 : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinPavia2013_2(QWidget* owner, const std::string& caption);
};

}  // namespace tarivox
