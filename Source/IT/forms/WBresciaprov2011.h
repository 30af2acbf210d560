// The wizard of the 2011 building-works price list of the province of Brescia.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

namespace tarivox {

class TWinBresciaProv2011 : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinBresciaProv2011(QWidget* owner, const std::string& caption);
};

}  // namespace tarivox
