// The wizard of the 2014 building-works price list of the province of Brescia.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

namespace tarivox {

class TWinBresciaProv2014 : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinBresciaProv2014(QWidget* owner, const std::string& caption);
};

}  // namespace tarivox
