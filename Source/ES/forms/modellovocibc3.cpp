/*
 * Serves the price grid's cells straight from the database's item table through a list of shown
 * rows, so view row n shows item-table row righe_[n]. Imposta resets everything for a new database
 * and builds the five price headers; Righe and Tutte change only which rows show. A decomposed
 * item's price in a scope is computed through the interpreter the first time its cell or tooltip
 * is asked for, and kept in calcolati_ until the next Imposta. The colour helpers are shared with
 * the search panel, so an item looks the same in both.
 */
#include "ES/forms/modellovocibc3.h"

#include <QApplication>
#include <QBrush>
#include <QPalette>
#include <QWidget>
#include <algorithm>

#include "ES/bc3frammenti.h"
#include "ES/bc3interprete.h"
#include "Shared/core/shell/l10n.h"
#include "Shared/core/shell/qtesto.h"

namespace tarivox {

// The palette's Base colour, so it follows the application's style.
QColor ColoreFinestra() { return QApplication::palette().color(QPalette::Base); }

// A family is tested first; an item without Origine never reaches Scomposto and gets the plain
// colours.
std::pair<QColor, QColor> ColoriCodice(const DatabaseBC3& db, const VoceEP& v, bool focalizzata) {
  if (v.IsPar) return {QColor(focalizzata ? 0x910000 : 0xCC0000), ColoreFinestra()};
  if (v.Origine && Scomposto(db, *v.Origine)) return {QColor(focalizzata ? 0x5D5D5D : 0x999999), QColor(Qt::white)};
  return {QColor(focalizzata ? 0xC4C4C4 : 0xE0E0E0), QColor(Qt::black)};
}

void ColoriSelezione(QWidget* w, const QColor& sfondo, const QColor& testo) {
  QPalette p = w->palette();
  // Both groups are set so that the selection keeps these colours when the view loses focus.
  for (auto gruppo : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(gruppo, QPalette::Highlight, sfondo);
    p.setColor(gruppo, QPalette::HighlightedText, testo);
  }
  w->setPalette(p);
}

void DelegatoCodice::initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const {
  QStyledItemDelegate::initStyleOption(o, i);
  // Only the code column drops the selected state, so it keeps the brushes data() gives it while
  // the other columns show the row selection.
  if (i.column() == 0) o->state &= ~QStyle::State_Selected;
}

void ModelloVociEP::Righe(std::vector<size_t> righe) {
  // Resetting the focus is needed because view indices now name other items; a kept index would
  // darken an unrelated row.
  beginResetModel();
  focalizzata_ = -1;
  righe_ = std::move(righe);
  endResetModel();
}

void ModelloVociEP::Tutte() {
  // With no database the list is empty and the grid shows nothing.
  std::vector<size_t> r(db_ ? db_->Cds_EP.size() : 0);
  for (size_t i = 0; i < r.size(); ++i) r[i] = i;
  Righe(std::move(r));
}

int ModelloVociEP::Riga(int vista) const {
  return (vista >= 0 && static_cast<size_t>(vista) < righe_.size()) ? static_cast<int>(righe_[static_cast<size_t>(vista)])
                                                                      : -1;
}

int ModelloVociEP::Vista(size_t riga) const {
  // Linear search over the shown rows; the first match is returned.
  auto it = std::find(righe_.begin(), righe_.end(), riga);
  return it == righe_.end() ? -1 : static_cast<int>(it - righe_.begin());
}

void ModelloVociEP::Focalizzata(int vista) {
  const int prima = focalizzata_;
  focalizzata_ = vista;
  // Only the code cells of the old and new focused rows repaint, and -1 or stale rows are skipped:
  // moving focus from 3 to 7 emits dataChanged for (3,0) and then (7,0).
  for (int r : {prima, vista})
    if (r >= 0 && r < rowCount({})) emit dataChanged(index(r, kTariffa), index(r, kTariffa));
}

void ModelloVociEP::Imposta(const DatabaseBC3* db, InterpreteBC3* in) {
  beginResetModel();
  focalizzata_ = -1;
  db_ = db;
  // The interpreter is kept only with a database, so Calcolato never computes without one.
  in_ = db ? in : nullptr;
  // Cached prices belong to the previous database and are dropped with it.
  calcolati_.clear();
  righe_.clear();
  if (db_)
    for (size_t i = 0; i < db_->Cds_EP.size(); ++i) righe_.push_back(i);
  intestazioni_.clear();
  if (db_)
    for (size_t k = 0; k < 5; ++k) {
      // The scope's label as the database writes it.
      std::string etichetta;
      // IndiciPrezzi holds 1-based scope numbers: a value of 2 takes EtichetteAmbiti[1], and 0 or
      // a number past the labels gives no label.
      const int scope = db_->IndiciPrezzi[k];
      if (scope >= 1 && static_cast<size_t>(scope) <= db_->EtichetteAmbiti.size())
        etichetta = CP(QS(db_->EtichetteAmbiti[static_cast<size_t>(scope - 1)]).trimmed());
      // For example "Precio1" alone without a label, otherwise "Precio1", a line break and the
      // trimmed label.
      intestazioni_.push_back("Precio" + std::to_string(k + 1) + (etichetta.empty() ? "" : "\r\n" + etichetta));
    }
  endResetModel();
}

int ModelloVociEP::rowCount(const QModelIndex& p) const {
  return (p.isValid() || !db_) ? 0 : static_cast<int>(righe_.size());
}

int ModelloVociEP::columnCount(const QModelIndex& p) const { return p.isValid() ? 0 : kColonne; }

QVariant ModelloVociEP::data(const QModelIndex& i, int ruolo) const {
  // Rows are checked against the shown rows, not against the whole item table.
  if (!db_ || !i.isValid() || i.row() >= rowCount({})) return {};
  const VoceEP& v = db_->Cds_EP[righe_[static_cast<size_t>(i.row())]];
  if (ruolo == Qt::TextAlignmentRole && i.column() >= kPrezzo1) return int(Qt::AlignRight | Qt::AlignVCenter);
  if (i.column() == kTariffa && (ruolo == Qt::BackgroundRole || ruolo == Qt::ForegroundRole)) {
    const auto c = ColoriCodice(*db_, v, i.row() == focalizzata_);
    return QBrush(ruolo == Qt::BackgroundRole ? c.first : c.second);
  }
  // A price that cannot be computed is an empty cell that says why.
  if (ruolo == Qt::ToolTipRole && i.column() >= kPrezzo1) {
    // Asking for the tooltip may compute and cache the price.
    const PrezzoCalcolato* p = Calcolato(righe_[static_cast<size_t>(i.row())], static_cast<size_t>(i.column() - kPrezzo1));
    return p && !p->errore.empty() ? QVariant(QS(p->errore)) : QVariant();
  }
  if (ruolo != Qt::DisplayRole) return {};
  switch (i.column()) {
    case kTariffa: return QS(std::string(v.Tariffa()));
    case kDesRidotta: return QS(std::string(v.DesRidotta()));
    case kUnMisura: return QS(std::string(v.UnMisura()));
    default: {
      const auto colonna = static_cast<size_t>(i.column() - kPrezzo1);
      // A computed price wins; otherwise the stored price of the column is written with the
      // decimals of the item's origin.
      if (const PrezzoCalcolato* p = Calcolato(righe_[static_cast<size_t>(i.row())], colonna)) return QS(p->prezzo);
      return QS(InterpreteBC3::Fmt(db_->DecimaliPrezzoDi(*v.Origine), v.Prezzo[colonna]));
    }
  }
}

const ModelloVociEP::PrezzoCalcolato* ModelloVociEP::Calcolato(size_t riga, size_t colonna) const {
  const VoceEP& v = db_->Cds_EP[riga];
  // Only computed with an interpreter, a second scope chosen, this column's scope chosen, and a
  // non-family item whose origin is decomposed; otherwise the stored price is shown.
  if (!in_ || db_->IndiciPrezzi[1] == 0 || db_->IndiciPrezzi[colonna] == 0 || v.IsPar || !v.Origine ||
      !Scomposto(*db_, *v.Origine))
    return nullptr;
  // operator[] creates the empty slot on first access, which is why the cache is mutable in a
  // const method.
  std::optional<PrezzoCalcolato>& c = calcolati_[riga][colonna];
  if (!c) {
    PrezzoCalcolato p;
    // A failure leaves prezzo empty and errore filled; the result is cached either way, so a
    // failed price is not computed again.
    if (auto prezzo = PrezzoNellAmbito(*db_, *in_, std::string(v.Tariffa()), colonna, &p.errore)) p.prezzo = *prezzo;
    c = std::move(p);
  }
  // The pointer stays valid across later insertions, since unordered_map keeps references to its
  // elements when it rehashes.
  return &*c;
}

QVariant ModelloVociEP::headerData(int s, Qt::Orientation o, int ruolo) const {
  // Vertical headers and other roles fall back to the base class.
  if (o != Qt::Horizontal || ruolo != Qt::DisplayRole) return QAbstractTableModel::headerData(s, o, ruolo);
  static const char* const chiavi[] = {"GrdEP.Colonna1", "GrdEP.Colonna2", "GrdEP.Colonna3"};
  static const char* const nomi[] = {"Codice", "Descrizione", "U.M."};
  // The first three titles come from the window's localisation table, with the Italian text as
  // fallback.
  if (s < kPrezzo1) return QS(KVL10n().TestoForm("TWinES_BC3", chiavi[s], nomi[s]));
  size_t k = static_cast<size_t>(s - kPrezzo1);
  // Without a database intestazioni_ is empty and the price headers are blank.
  return k < intestazioni_.size() ? QS(intestazioni_[k]) : QString();
}

}  // namespace tarivox
