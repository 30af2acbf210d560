// The browser of FIEBDC-3 price databases of the Spanish edition: opens a
// ".bc3" file, loads it off the user-interface thread (progress bar, stop on
// close), lets the user choose the price scopes and shows the chapter tree,
// the items with their prices, and for the focused item its analysis, or for
// a parametric family its parameter tree and the chosen combination.
#pragma once

#include <QDialog>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ES/bc3database.h"
#include "ES/bc3interprete.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QStatusBar;
class QTableView;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QModelIndex;
class QAction;
class QSplitter;
class QDrag;
class QMimeData;

namespace tarivox {

struct NodoParametro;

class TWDlgSceltaPrezzi;
class TWDLgBC3VoceEP;
class ModelloVociEP;
class PannelloRicercaBC3;
class CaricamentoBC3;

class TWinES_BC3 : public QDialog {
  Q_OBJECT

 public:
  explicit TWinES_BC3(QWidget* owner);
  ~TWinES_BC3() override;

  // Where the processed databases are cached; empty: the user's cache folder.
  static void ImpostaCartellaCache(const std::string& cartella);
  // Runs a started drag instead of QDrag::exec (tests); none: exec.
  static void ImpostaAvvioDrag(std::function<void(QDrag&)> avvio);

  // The data a drag from this control hands over: the fragment under its
  // registered format name. Throws TarivoxError when it cannot be built.
  QMimeData* DatiTrascinamento(QWidget* sorgente);
  // Starts a drag from a control; a fragment that cannot be built starts no
  // drag and its error is shown.
  void Trascina(QWidget* sorgente);

  // Loads a database as the open button does after the file dialog; the
  // load runs on a thread of its own and this returns at once.
  void ApriFile(const std::string& percorso);
  bool StaCaricando() const;
  void LiberaKVDropSource() {}

  // Controls.
  QStackedWidget* Pgc;
  QWidget* TbSheetInizio;
  QWidget* TbSheetDati;
  QLabel* LblInfo;
  QLabel* LblAttendereCarDati;
  QPushButton* BtnApriBC3;
  QPushButton* BtnBC3VoceEp;
  QStatusBar* StatusBar1;
  QLabel* LblNomeFile;
  QProgressBar* PrgB;
  QTreeWidget* DBTL_CAPITOLI;
  QTableView* GrdEP;
  QTreeWidget* TV_Parametri;
  QLineEdit* EdtCodTariffa;
  QPlainTextEdit* MmResumen;
  QPlainTextEdit* MmTexto;
  QLineEdit* EdtUM;
  QLineEdit* EdtPrezzo;
  QLabel* LblPrezzo;
  QLabel* LblErroreAnalisi;
  QLabel* LblRighiAnalisi;
  QTableWidget* GrdRighi;
  QSplitter* Spl_Capitoli;
  QSplitter* Spl_Parametri;
  QSplitter* Spl_Risultati;
  QPlainTextEdit* MmInformazione;
  // Chapter filter and search panel.
  QAction* MenuFiltro;
  QAction* EspandeTutto;
  QAction* RestringeTutto1;
  QPushButton* VsBtnChiudiFiltro;
  QPushButton* BtnMostraCerca;
  PannelloRicercaBC3* PnlCerca;
  TWDlgSceltaPrezzi* DlgSceltaPrezzi;
  TWDLgBC3VoceEP* DlgBC3VoceEP;

  // State.
  std::string NomeFileBC3;
  bool DatiCaricati = false;
  // The price grid's focused row, and the parameter node (index in the
  // tree's order) when the last drag began; both come back after it.
  int RigaFocalizzata = -1;
  int NodoParametroDrag = -1;
  bool DopoTrascinamento = false;
  const DatabaseBC3* Database() const { return db_.get(); }
  InterpreteBC3* Interprete() { return interprete_.get(); }

  void BtnSfoglia_Click();
  // The item of the grid's row becomes the one shown.
  void MostraVoce(int riga);
  // A node of the parameter tree is clicked.
  void TV_ParametriClick(QTreeWidgetItem* nodo);
  // The chapter filter follows the focused chapter while MenuFiltro is checked.
  void MenuFiltroClick();
  // Empties the item panel and its analysis rows.
  void PulisciDettaglioVoce();
  // Shows the search panel, the window growing for it.
  void MostraRicerca();
  // Keeps a splitter's pane at most `percento` % of the splitter.
  void LimitaSplitter(QSplitter* s, int pannello, int percento);
  void VsBtnChiudiFiltroClick();
  // Every chapter below the first top one expanded (the focused one stays
  // focused and in view) or collapsed.
  void EspandeTuttoClick();
  void RestringeTutto1Click();
  // Goes to the item of a search result row.
  void VaiARisultato(int riga);
  // The row of the item table shown at a row of the price grid; -1 for none.
  int RigaVoce(int rigaGriglia) const;

 signals:
  // The load ended (shown, cancelled or failed).
  void CaricamentoFinito();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void reject() override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void AzzeraBrowser();
  void CaricaFileBC3();
  void FineCaricamento();
  std::optional<std::vector<int>> SceltaAmbiti(const std::vector<std::string>& etichette,
                                               const std::vector<int>& scelti);
  void RiempiCapitoli();
  void MostraColonnePrezzi();
  void MostraAnalisi(const AnalisiBC3& a);
  void RiempiNodi(QTreeWidgetItem* item, const NodoParametro& nodo);
  void MostraVoceParametrica();
  bool CombinazioneCompleta(const NodoParametro& nodo) const;
  void ColoreNodo(QTreeWidgetItem* item, const NodoParametro& nodo);
  void ColoriCapitoli();
  void RipristinaDopoTrascinamento();

  QPoint* inizioDrag_ = nullptr;
  QWidget* sorgenteDrag_ = nullptr;
  std::string capitoloFiltro_;
  std::string codiceMostrato_;
  std::unique_ptr<DatabaseBC3> db_;
  std::unique_ptr<InterpreteBC3> interprete_;
  ModelloVociEP* modello_ = nullptr;
  CaricamentoBC3* caricamento_ = nullptr;
  std::atomic<bool> chiusuraRichiesta_{false};
  // The stop flag the interpreter watches while an item is shown.
  std::atomic<bool> interrompiCalcolo_{false};
  // Runs a search of the parameter tree with the window's events going on
  // (Esc or closing the window stops it) and the views that would start
  // another one disabled; false when it was stopped.
  bool InRicerca(const std::function<void()>& ricerca);
  bool ricerca_ = false;
};

}  // namespace tarivox
