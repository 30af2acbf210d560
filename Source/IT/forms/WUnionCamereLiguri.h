// The wizard of the Ligurian chambers' price lists: after the database is
// chosen, a page of its tables to tick, read one after the other.
#pragma once

#include "IT/forms/PaginaListini.h"

namespace tarivox {

class TWinUnionCamereLiguri : public TWinListiniMdb {
  Q_OBJECT

 public:
  TWinUnionCamereLiguri(QWidget* owner, const std::string& caption);
};

}  // namespace tarivox
