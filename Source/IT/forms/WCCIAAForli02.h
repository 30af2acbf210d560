// The wizard of the Forlì-Cesena chamber of commerce: after the database is
// chosen, a page of its tables to tick, read one after the other.
#pragma once

#include "IT/forms/PaginaListini.h"

namespace tarivox {

class TWinCCIAAForli02 : public TWinListiniMdb {
  Q_OBJECT

 public:
  TWinCCIAAForli02(QWidget* owner, const std::string& caption);
};

}  // namespace tarivox
