// The wizard of the price lists in the EdilWin database format.
#pragma once

#include <memory>

#include "Shared/core/forms/winconvertitore.h"

namespace tarivox {

class TableSource;

class TWinEdilWin : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinEdilWin(QWidget* owner, const std::string& caption);

 protected:
  void LeggiPrezzario(TExportLivelli& exp, ContestoConversione& ctx) override;
  // Opens the chosen database; the Access file that no other program holds.
  virtual std::unique_ptr<TableSource> ApriDatabase(const std::string& sorgente);
};

}  // namespace tarivox
