// The wizard of the Pavia chamber of commerce's price list of the second
// half of 2012, published as one HTML page.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

namespace tarivox {

class TWinPavia : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinPavia(QWidget* owner, const std::string& caption);
};

}  // namespace tarivox
