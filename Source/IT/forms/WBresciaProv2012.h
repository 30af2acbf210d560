// The wizard of the 2012/2013 building-works price list of the province of Brescia.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

namespace tarivox {

class TWinBresciaProv2012 : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinBresciaProv2012(QWidget* owner, const std::string& caption);
};

}  // namespace tarivox
