// The item table of a loaded database as the browser's price grid shows it,
// and the colours that tell a family, a decomposed item and a plain one apart
// (the price grid and the search results use the same ones).
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QStyledItemDelegate>
#include <array>
#include <optional>
#include <unordered_map>
#include <string>
#include <utility>
#include <vector>

#include "ES/bc3database.h"

namespace tarivox {
class InterpreteBC3;
}

namespace tarivox {

enum ColonneEP { kTariffa, kDesRidotta, kUnMisura, kPrezzo1, kColonne = kPrezzo1 + 5 };

QColor ColoreFinestra();

// Background and text of an item's code cell: a family, a decomposed item
// (one whose "~D" has a row) and a plain one differ at a glance, darker on
// the focused row.
std::pair<QColor, QColor> ColoriCodice(const DatabaseBC3& db, const VoceEP& v, bool focalizzata);

// Paints a view's selection and its text on the selection in these colours.
void ColoriSelezione(QWidget* w, const QColor& sfondo, const QColor& testo);

// Whole-row selection would paint over the code cell: it keeps the colours
// of its kind of item instead, the rest of the row shows the selection.
class DelegatoCodice : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override;
};

// Read from the database's rows on demand, so that 100 000 items cost no
// widget per cell.
class ModelloVociEP : public QAbstractTableModel {
 public:
  explicit ModelloVociEP(QObject* padre) : QAbstractTableModel(padre) {}
  // Shows the rows of the item table listed.
  void Righe(std::vector<size_t> righe);
  // Shows every row.
  void Tutte();
  // The row of the item table shown at a row of the view; -1 for none.
  int Riga(int vista) const;
  // The row of the view that shows a row of the item table; -1 for none.
  int Vista(size_t riga) const;
  const std::vector<size_t>& RigheMostrate() const { return righe_; }
  // The code cell tells the kind of item at a glance, darker on the focused row.
  void Focalizzata(int vista);
  // With several price scopes chosen, a decomposed item's price in each
  // scope is computed from its rows in that scope through `in` (the item
  // fragment writes the same), when its row is first shown.
  void Imposta(const DatabaseBC3* db, InterpreteBC3* in = nullptr);

  int rowCount(const QModelIndex& p) const override;
  int columnCount(const QModelIndex& p) const override;
  QVariant data(const QModelIndex& i, int ruolo) const override;
  QVariant headerData(int s, Qt::Orientation o, int ruolo) const override;

 private:
  // A computed price of column `colonna`, or why it cannot be.
  struct PrezzoCalcolato {
    std::string prezzo, errore;
  };
  const PrezzoCalcolato* Calcolato(size_t riga, size_t colonna) const;

  const DatabaseBC3* db_ = nullptr;
  InterpreteBC3* in_ = nullptr;
  mutable std::unordered_map<size_t, std::array<std::optional<PrezzoCalcolato>, 5>> calcolati_;
  int focalizzata_ = -1;
  std::vector<size_t> righe_;
  std::vector<std::string> intestazioni_;
};

}  // namespace tarivox
