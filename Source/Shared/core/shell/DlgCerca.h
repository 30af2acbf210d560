// The search dialog: finds a procedure in the main window's tree by a piece
// of its caption, from the node after the selected one, wrapping once.
#pragma once

#include <QDialog>
#include <QPoint>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarivox {

class TDlgTrova : public QDialog {
  Q_OBJECT
 public:
  // `albero` is the main window's tree; `aggiornaSelezione` runs what a
  // click on the node found does in the main window.
  TDlgTrova(QTreeWidget* albero, QWidget* finestraPrincipale, std::function<void()> aggiornaSelezione);

  bool CercaDaNodo(QTreeWidgetItem* inizio, QTreeWidgetItem* fine);
  void BtnSuccessivo_Click();
  void BtnAnnulla_Click();

  QLineEdit* EdtTextToFind = nullptr;
  QCheckBox* ChBParolaIntera = nullptr;
  QCheckBox* ChBMaiuMinu = nullptr;
  QPushButton* BtnSuccessivo = nullptr;
  QPushButton* BtnAnnulla = nullptr;
  QPoint PosCursore;

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  QTreeWidget* albero_;
  QWidget* principale_;
  std::function<void()> aggiornaSelezione_;
};

// The node after `nodo` in tree order (a node, its children, then the next
// node on its level), or nullptr.
QTreeWidgetItem* NodoSuccessivo(QTreeWidgetItem* nodo);

}  // namespace tarivox
