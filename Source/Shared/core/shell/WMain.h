// The main window: the procedure tree of the edition, the help block of the
// selected node, the bar that runs a procedure or opens a page, and the
// buttons of printing, manual, search, updates and the about box.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>
#include <string>

#include "Shared/core/TabellaProcedure.h"
#include "Shared/core/shell/helptext.h"
#include "Shared/core/shell/printing.h"

class QDialog;
class QFrame;
class QLabel;
class QPrinter;
class QPushButton;
class QSplitter;
class QTextEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarivox {

class ServerIstanza;

// Creates the converter form of a row's `form`, titled `caption`; nullptr
// when this build has no such form.
using CreaFormHook = std::function<QDialog*(const std::string& form, const std::string& caption, QWidget* owner)>;

// The BC3 browser: `crea` makes the form (nullptr when there is none),
// `libera` releases what it holds before it is deleted.
struct BrowserBC3Hook {
  std::function<QDialog*(QWidget* owner)> crea;
  std::function<void(QDialog*)> libera;
};

// Starts a program detached; false when it cannot be started.
using AvviaProcessoHook = std::function<bool(const QString& programma, const QStringList& argomenti)>;

// Where the BC3 browser opens: at the right edge of the primary monitor
// (its left edge at 0 on a monitor of 800 pixels or less), full height.
QRect PosizioneBrowserBC3(int larghezzaMonitor, int altezzaDesktop, int larghezzaBrowser);

class TWinMain : public QMainWindow {
  Q_OBJECT
 public:
  TWinMain();
  ~TWinMain() override;

  static void ImpostaCreaForm(CreaFormHook hook);
  static void ImpostaBrowserBC3(BrowserBC3Hook hook);
  static void ImpostaAvviaProcesso(AvviaProcessoHook hook);

  // Tree and selection.
  void CaricaAlberoEHelp();
  void TreeViewProcedure_Click();
  void TreeViewProcedure_Change();
  void EseguiProcedura();
  // The table row of a node, or nullptr.
  const Procedura* RigaDi(QTreeWidgetItem* nodo) const;
  bool NodoGenerale(QTreeWidgetItem* nodo) const;
  int IndiceImmagine(QTreeWidgetItem* nodo) const;

  // Help pane, bottom bar and pages.
  void MostraBloccoHelp(const std::string& chiave);
  void ImpostaPannelloEsegui(const std::string& caption);
  void BtnEseguiClick();
  void MANUALETarivox1Click();
  // Shows the manual's rich text in a window of the program; false when the
  // file cannot be read.
  bool MostraManuale(const std::string& percorso);
  void AggiornamentidaInternet1Click();
  void Stampa1Click();
  // Prints the help pane on a printer the caller has set up.
  bool StampaHelp(QPrinter& stampante);

  // Launchers and the small dialogs.
  void ApriBC3(const std::string& caption);
  bool AvviaSecondaIstanza(const std::string& cartella);
  void mnCercaClick();
  void Informazioni1Click();

  // Controls.
  QTreeWidget* TreeViewProcedure = nullptr;
  QTextEdit* RchEdtHelpShow = nullptr;
  // The manual shown in the program's own viewer, when the desktop has no
  // program for rich text (the window closes itself).
  QPointer<QDialog> FinestraManuale;
  QFrame* PnlBottom = nullptr;
  QPushButton* BtnEsegui = nullptr;
  QLabel* LblBtnEsegui = nullptr;
  QToolButton* VsBtnAvvConv = nullptr;
  QToolButton* VsBtnStampa = nullptr;
  QToolButton* VsBtnManuale = nullptr;
  QToolButton* VsBtnCerca = nullptr;
  QToolButton* VsBtnAggiornamenti = nullptr;
  QToolButton* VsBtnEsci = nullptr;
  QToolButton* VsBtnInformazioni = nullptr;
  QToolButton* BtnVerifRicalAnalisi = nullptr;
  QLabel* LblVersioneSVILUPPO = nullptr;
  QFrame* ShaderTop = nullptr;
  QSplitter* SplitterNav = nullptr;

  // State of the help pane and the bar.
  std::string UrlEsegui;
  Margini margini;
  TestoAiuto Aiuto;
  const std::string& ChiaveHelpCorrente() const { return Aiuto.ChiaveCorrente(); }

 protected:
  void showEvent(QShowEvent* e) override;
  // The width the tree needs to show every caption whole.
  int LarghezzaAlbero() const;
  // The tree's panel as wide as its captions ask, as far as the screen allows.
  void AllargaAlbero();
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void CostruisciForm();
  void AggiungiProcedure();
  void LanciaConvertitore(const Procedura& riga, const std::string& caption);
  std::string UrlDiRiga(const Procedura& riga) const;
  void AdattaColori();
  bool RispostaIstanza();

  bool haEdizione_ = false;
  Edizione edizione_ = Edizione::IT;
  bool mostrata_ = false;
  std::unique_ptr<ServerIstanza> server_;
};

// The main window while it exists.
TWinMain* WinMain();

}  // namespace tarivox
