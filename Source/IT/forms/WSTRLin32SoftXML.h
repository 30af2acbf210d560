// The wizard of the STR estimating databases: after the source file, three
// panels list the documents of the database in a tree (price lists, EPUs,
// bills of the works), then ask how units, codes and prices are taken and
// which levels give descriptions and chapters.
#pragma once

#include "IT/WSTRLin32SoftXML.h"
#include "Shared/core/forms/winconvertitore.h"

class QListWidget;
class QListWidgetItem;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarivox {

class TSpinIntEdit;

class TWinSTRLin32SoftXML : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinSTRLin32SoftXML(QWidget* owner, const std::string& caption);
  void BtnSfoglia_Click() override;
  void BtnAvantiClick() override;
  void BtnIndietroClick() override;

  void TreeViewDocumentiChange();
  void CmboxClassiPrzChange();
  void ChListBoxPrzClickCheck(QListWidgetItem* voce);
  void Dis_Ctrl_Verona2_2004();

  bool IsDEI2003 = false;
  bool DocumentiCaricati = false;
  // 0 a bill, 1 a price list, 2 an EPU.
  int TipoDocumento = 0;
  std::string UltimoLavoro;
  DocumentiSTR Documenti;

  // Documents panel
  QGroupBox* PnlImpConv = nullptr;
  QTreeWidget* TreeViewDocumenti = nullptr;
  QTreeWidgetItem* RadiceListini = nullptr;
  QTreeWidgetItem* RadiceEPU = nullptr;
  QTreeWidgetItem* RadiceLavori = nullptr;
  QLabel* LblDocToConv = nullptr;  // "Documento da convertire"
  QLineEdit* EdtDocToConv = nullptr;
  QComboBox* CmbCompCont = nullptr;
  QProgressBar* PgbLoadDOC = nullptr;
  // Import panel
  QGroupBox* PnlDatiImportazione = nullptr;
  QRadioButton* RdBtnUsaCodUM = nullptr;
  QRadioButton* RdBtnUsaDesUM = nullptr;
  QRadioButton* RdBtnCod = nullptr;
  QRadioButton* RdBtnCodPad = nullptr;
  QComboBox* CmboxClassiPrz = nullptr;
  QListWidget* ChListBoxPrz = nullptr;
  // Settings panel
  QGroupBox* PnlDatiGenerali = nullptr;
  QRadioButton* RdBtnSuccinta = nullptr;
  QRadioButton* RdBtnBreve = nullptr;
  QCheckBox* ChBoxLIV[5] = {};  // "1 +" ... "5"
  QCheckBox* ChBoxAncheRidotta = nullptr;
  QCheckBox* ChBoxSupCap = nullptr;
  QCheckBox* ChBoxCap = nullptr;
  QCheckBox* ChBoxSubCap = nullptr;
  QLabel* LblSupCap = nullptr;
  QLabel* LblCap = nullptr;
  QLabel* LblSubCap = nullptr;
  TSpinIntEdit* SpinIntEdtSupCap = nullptr;
  TSpinIntEdit* SpinIntEdtCap = nullptr;
  TSpinIntEdit* SpinIntEdtSubCap = nullptr;
  QCheckBox* ChBoxNumDecimali = nullptr;
  QLabel* LblNumDecimali = nullptr;
  TSpinIntEdit* SpinIntEdtNumDecimali = nullptr;

 protected:
  // The choices of the three panels; with the chosen document they decide
  // what the run writes: a price list, a bill or an accounting document.
  OpzioniRiga OpzioniForm() const override;

 private:
  void SvuotaAlbero();
  void RiempiAlbero();
  bool CaricaDocumenti();
  void CaricaClassiPrezzo();
  void AzzeraClassiPrezzo();
  const DocumentoComputo* ComputoScelto() const;
  // The presets are the reader's: the form shows a preset by setting its
  // controls from the choices, and reads its controls back as the reader
  // would take them.
  void MostraOpzioni(const OpzioniSTR& o);
  OpzioniSTR OpzioniMostrate() const;
};

}  // namespace tarivox
