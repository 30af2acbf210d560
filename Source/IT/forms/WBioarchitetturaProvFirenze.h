// The wizard of the bio-architecture price list of the province of Florence.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

namespace tarivox {

class TWinBioArchitetturaProvFirenze : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinBioArchitetturaProvFirenze(QWidget* owner, const std::string& caption);
};

}  // namespace tarivox
