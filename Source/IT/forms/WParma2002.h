// The wizard of the Parma 2002 price list (a relational Access database).
#pragma once

#include "Shared/core/forms/winconvertitore.h"

namespace tarivox {

class TWinParma2002 : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinParma2002(QWidget* owner, const std::string& caption);
};

}  // namespace tarivox
