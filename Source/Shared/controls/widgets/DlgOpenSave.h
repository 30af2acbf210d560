// The program's own open, save and folder dialog: a folder tree with the
// path on top, a file list filled a file at a time, a name edit, a filter
// combo box, back / up / new-folder buttons, a view menu and, on the left,
// a bar of places or the estimating product's four document-kind buttons.
#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

#include "Shared/controls/widgets/ListFileThread.h"

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QToolButton;
class QTreeView;
class QWidget;
class QButtonGroup;

namespace tarivox {

enum class TDlgOpenSaveMode { dmSave = 0, dmOpen = 1, dmOnlyDir = 2 };

class TDlgOpenSave;

// Called for every listed file: the folder (ending with "/"), the file's
// record (one text per column, the first the name shown), its picture and
// state picture; clearing Accept keeps the file out of the list.
using TOnAddFile = std::function<void(TDlgOpenSave* sender, const QString& path, QStringList& lsFileRecord,
                                      int& imageIndex, int& stateIndex, bool& accept)>;
using TOnPreviewFile = std::function<void(TDlgOpenSave* sender, const QString& path, QStringList& lsFileRecord,
                                          int& imageIndex, int& stateIndex)>;

// The name check of the dialog and of the new-folder form: blanks, "(", ")",
// "-", ".", digits, ASCII letters and "_" only. Shows the program's message
// for a refused name; an empty name is refused silently. Names made only of
// dots ("." and "..") are refused too: they name no new file or folder.
bool CtrlFileName(const QString& nome);

class TDlgOpenSave : public QObject {
  Q_OBJECT
 public:
  explicit TDlgOpenSave(QWidget* owner = nullptr);

  // The one column title "Nome File", in the edition's language.
  static QString TitoloNomeFile();

  QString Caption = QStringLiteral("SALVA");
  QString CaptionBtnOK = QStringLiteral("&OK");
  QString CaptionBtnCancel = QStringLiteral("&Cancel");
  QString InitialDir;
  QString InitialFileName;
  QString Filter = QStringLiteral("Tutti (*.*)|*.*");
  bool FilterVisible = true;
  TDlgOpenSaveMode DialogMode = TDlgOpenSaveMode::dmSave;
  bool Preview = true;
  TOnAddFile OnAddFile;
  TOnPreviewFile OnPreviewFile;
  std::function<void(QDialog* form)> OnShow;
  int HelpContext = 0;
  bool IsCalcora = false;

  const QStringList& Titles() const { return titles_; }
  void SetTitles(const QStringList& t) { titles_ = t.isEmpty() ? QStringList{TitoloNomeFile()} : t; }
  const QStringList& TitlesPreview() const { return titlesPreview_; }
  void SetTitlesPreview(const QStringList& t) {
    titlesPreview_ = t.isEmpty() ? QStringList{TitoloNomeFile()} : t;
  }

  // Results of the last successful Execute.
  QString SelectedDir;
  QString SelectedFileName;
  QString SelectedMask = QStringLiteral("*.*");
  int SelectedFilterIndex = -1;
  unsigned char DocumentKind = 255;

  // Shows the dialog modally; 1 OK, 2 Cancel.
  int Execute();
  // The form while Execute shows it (for tests and the owner's handlers).
  class TFormOpenSave* Form() const { return form_; }

  // 1 when the file does not exist; otherwise asks whether to replace it and
  // returns the button pressed (1 OK, 2 Cancel).
  static int CtrlFileExist(const QString& path, const QString& nome);

  // Called with the form once it is shown and ready, before the modal loop
  // waits; tests use it to drive the dialog.
  std::function<void(class TFormOpenSave*)> AllaApertura;

 private:
  QWidget* owner_;
  QStringList titles_{QStringLiteral("Nome File")};
  QStringList titlesPreview_{QStringLiteral("Nome File")};
  class TFormOpenSave* form_ = nullptr;
};

class TFormMakeDirectory : public QDialog {
  Q_OBJECT
 public:
  TFormMakeDirectory(const QString& cartella, QWidget* owner);
  QLineEdit* EdtNome() const { return edtNome_; }
  QPushButton* BtnOK() const { return btnOK_; }
  QString Nome() const;
  void accept() override;

 private:
  QLineEdit* edtNome_;
  QPushButton* btnOK_;
};

class TFormOpenSave : public QDialog {
  Q_OBJECT
 public:
  TFormOpenSave(TDlgOpenSave* dlg, QWidget* parent);
  ~TFormOpenSave() override;

  // Controls, named as the program names them.
  QComboBox* CbPath() const { return cbPath_; }
  QTreeView* Tree() const { return tree_; }
  QTreeView* FileList() const { return fileList_; }
  QStandardItemModel* FileItems() const { return items_; }
  QLineEdit* EdtNome() const { return edtNome_; }
  QComboBox* CbFiltro() const { return cbFiltro_; }
  QLabel* LblFiltro() const { return lblFiltro_; }
  QPushButton* BtnOK() const { return btnOK_; }
  QPushButton* BtnCancel() const { return btnCancel_; }
  QToolButton* BtnBack() const { return btnBack_; }
  QToolButton* BtnUp() const { return btnUp_; }
  QToolButton* BtnNewFolder() const { return btnNewFolder_; }
  QToolButton* BtnView() const { return btnView_; }
  QProgressBar* Progress() const { return progress_; }
  QLabel* StatusPanel(int i) const { return status_[i]; }
  QWidget* SbFiltriCalcora() const { return sbFiltriCalcora_; }
  QToolButton* KindButton(int kind) const { return kindButtons_[kind]; }
  const QList<QToolButton*>& PlaceBar() const { return placeBar_; }
  QAction* MnMostraInformazioni() const { return mnInfo_; }

  QString CartellaCorrente() const { return cartella_; }
  // The folder OK returns: the current one, or one typed with the name that
  // does not exist yet.
  QString CartellaScelta() const { return cartellaDigitata_.isEmpty() ? cartella_ : cartellaDigitata_; }
  unsigned char KindCorrente() const { return kind_; }
  QStringList NomiInAttesa() const { return nomiInAttesa_; }
  TListFileThread* Listing() const { return listing_; }
  bool ListingInCorso() const;
  TDlgOpenSaveMode Modo() const { return dlg_->DialogMode; }
  TDlgOpenSave* Dialogo() const { return dlg_; }

  // Selects a folder in the tree (as the user would).
  void SelezionaCartella(const QString& cartella);
  void Indietro();
  void Su();
  // Creates a folder in the current folder as the new-folder form does.
  bool CreaCartella(const QString& nome);
  void ImpostaVista(int vista);  // 0 icons, 1 list, 2 details
  void PremiKind(int kind);
  // The information tip of the file-list row `riga`.
  QString Suggerimento(int riga);
  void PremiOK();
  void reject() override;

  // Steps of the listing, run by TListFileThread.
  void InizioListing(int quanti);
  void AggiungiFile(const QString& nome, bool terminato);
  void FineListing();

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void PrimaAttivazione();
  // Goes to the folder typed in "Cerca in"; false (with a beep) when it is
  // no folder.
  bool VaiACartellaDigitata();
  void CartellaCambiata();
  void RiavviaListing();
  void FermaListing();
  // The wait cursor is on while a folder is being listed, and only then.
  void CursoreListing(bool attesa);
  void AggiornaOK();
  void NomeCambiato(const QString& t);
  void SelezioneFileCambiata();
  void FiltroCambiato();
  void NuovaCartella();
  QString MascheraCorrente() const;

  TDlgOpenSave* dlg_;
  bool primaAttivazione_ = true;
  QComboBox* cbPath_;
  QFileSystemModel* dirs_;
  QTreeView* tree_;
  QStandardItemModel* items_;
  QTreeView* fileList_;
  QListView* fileIcons_;
  QStackedWidget* viste_;
  QLineEdit* edtNome_;
  QLabel* lblNome_;
  QComboBox* cbFiltro_;
  QLabel* lblFiltro_;
  QPushButton* btnOK_;
  QPushButton* btnCancel_;
  QToolButton* btnBack_;
  QToolButton* btnUp_;
  QToolButton* btnNewFolder_;
  QToolButton* btnView_;
  QMenu* menuVista_;
  QAction* mnVista_[3];
  QAction* mnInfo_;
  QProgressBar* progress_;
  QLabel* status_[3];
  QWidget* sbFiltriCalcora_;
  QToolButton* kindButtons_[4];
  QButtonGroup* kindGroup_;
  QWidget* colonnaSinistra_;
  QList<QToolButton*> placeBar_;
  QStringList fileRecord_;
  QStringList nomiInAttesa_;
  QPointer<TListFileThread> listing_;
  bool cursoreAttesa_ = false;
  QStringList storia_;
  QString cartella_;
  QString cartellaDigitata_;
  QString maschera_;
  unsigned char kind_ = 0;
  int ultimaRigaSuggerimento_ = -1;
  QString ultimoSuggerimento_;
};

}  // namespace tarivox
