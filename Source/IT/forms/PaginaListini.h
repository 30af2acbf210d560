// The wizard of an Access price list whose tables the user ticks: after the
// database is chosen, a page lists its tables; the ticked ones, in the order
// of the list, are the reader's "tabelle" option.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

class QListWidget;

namespace tarivox {

class TWinListiniMdb : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinListiniMdb(QWidget* owner, const std::string& caption);
  void BtnAvantiClick() override;
  void BtnIndietroClick() override;

  // Lists the database's tables in the check list; false after the message
  // when the database cannot be opened.
  bool CaricaListini();

  QWidget* PnlListini = nullptr;
  QListWidget* ChListBox = nullptr;

 protected:
  OpzioniRiga OpzioniForm() const override;

 private:
  void MostraListini(bool mostra);
};

}  // namespace tarivox
