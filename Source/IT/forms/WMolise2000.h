// The wizard of the Molise region's price list: one text file in a free layout.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

namespace tarivox {

class TWinMolise2000 : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinMolise2000(QWidget* owner, const std::string& caption);
};

}  // namespace tarivox
