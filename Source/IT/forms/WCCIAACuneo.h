// The wizard of the Cuneo chamber of commerce's building price list.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

namespace tarivox {

class TWinCCIAACuneo : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinCCIAACuneo(QWidget* owner, const std::string& caption);

};

}  // namespace tarivox
