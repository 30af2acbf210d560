#include "Shared/core/forms/dialoghiconvertitore.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

// The dialog's header keeps a guarded pointer to its listing thread.
#include "Shared/controls/widgets/ListFileThread.h"
#include "Shared/controls/widgets/DlgOpenSave.h"
#include "Shared/core/shell/DlgResultConv.h"
#include "Platform/codepage.h"

namespace tarivox {

namespace {

// Both cases of every letter, so "*.txt" also lists "LISTINO.TXT".
QString MascheraSenzaMaiuscole(const QString& maschera) {
  QString out;
  for (QChar c : maschera) {
    // Only letters with two distinct cases become a bracket class; '*', '.', digits and caseless
    // letters pass through, so "*.txt" becomes "*.[tT][xX][tT]".
    if (c.isLetter() && c.toLower() != c.toUpper())
      out += QStringLiteral("[%1%2]").arg(c.toLower(), c.toUpper());
    else
      out += c;
  }
  return out;
}

// An empty or missing folder falls back to the home folder, so the dialog never starts in a folder
// that is not there.
QString CartellaIniziale(const QString& cartella) {
  if (!cartella.isEmpty() && QFileInfo(cartella).isDir()) return cartella;
  return QDir::homePath();
}

// The program's own dialog.
EsitoDlgOpenSave DlgOpenSaveStandard(QWidget* parent, const OpzioniDlgOpenSave& o) {
  TDlgOpenSave dlg(parent);
  dlg.Caption = o.Caption;
  dlg.Filter = o.Filter;
  dlg.InitialDir = o.InitialDir;
  dlg.Preview = o.Preview;
  dlg.DialogMode = o.DialogMode == OpzioniDlgOpenSave::Modo::OnlyDir ? TDlgOpenSaveMode::dmOnlyDir
                   : o.DialogMode == OpzioniDlgOpenSave::Modo::Open  ? TDlgOpenSaveMode::dmOpen
                                                                      : TDlgOpenSaveMode::dmSave;
  // The program's dialog calls a six-argument handler; the lambda keeps a copy of the caller's
  // two-argument handler and ignores the other arguments.
  if (o.OnAddFile) {
    auto aggiungi = o.OnAddFile;
    dlg.OnAddFile = [aggiungi](TDlgOpenSave*, const QString& path, QStringList& testi, int&, int&, bool&) {
      aggiungi(path, testi);
    };
  }
  EsitoDlgOpenSave esito;
  esito.Risultato = dlg.Execute();
  // Folder and name are read only on OK; on Cancel the result keeps them empty with Risultato 2.
  if (esito.Risultato == 1) {
    esito.SelectedDir = dlg.SelectedDir;
    if (!esito.SelectedDir.isEmpty() && !esito.SelectedDir.endsWith('/')) esito.SelectedDir += '/';
    esito.SelectedFileName = dlg.SelectedFileName;
  }
  return esito;
}

bool ApriFileStandard(QWidget* parent, const OpzioniApriFile& o, QString& file) {
  QFileDialog dlg(parent, QString(), CartellaIniziale(o.InitialDir));
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  dlg.setFileMode(QFileDialog::ExistingFile);
  dlg.setNameFilters(FiltriQt(o.Filter));
  if (!o.FileName.isEmpty()) dlg.selectFile(o.FileName);
  // A cancel, or an accept with no file selected, returns false and leaves `file` as it was.
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
  file = dlg.selectedFiles().first();
  return true;
}

void BoxRisultatoStandard(QWidget* parent, const QString& testo, const std::optional<ColoriForm>& colori) {
  TAboutBox box(parent);
  // The box takes Windows-1252 text, so the Qt text goes through UTF-16 and Utf16ToCp1252 first.
  box.ImpostaEsito(Utf16ToCp1252(testo.toStdU16String()));
  if (colori)
    box.ImpostaColori(colori->bandaDa, colori->bandaA, colori->pannello);
  else
    box.AdattaColori();
  box.exec();
}

// Each slot is created on first use holding the standard dialog, and lives until the program ends.
FunzioneDlgOpenSave& DlgCorrente() {
  static FunzioneDlgOpenSave f = DlgOpenSaveStandard;
  return f;
}
FunzioneApriFile& ApriCorrente() {
  static FunzioneApriFile f = ApriFileStandard;
  return f;
}
FunzioneBoxRisultato& BoxCorrente() {
  static FunzioneBoxRisultato f = BoxRisultatoStandard;
  return f;
}

}  // namespace

FunzioneDlgOpenSave ImpostaDlgOpenSave(FunzioneDlgOpenSave f) {
  FunzioneDlgOpenSave prima = DlgCorrente();
  // An empty function reinstalls the standard dialog rather than leaving the slot empty, so
  // EseguiDlgOpenSave always has something to call.
  DlgCorrente() = f ? std::move(f) : FunzioneDlgOpenSave(DlgOpenSaveStandard);
  return prima;
}
EsitoDlgOpenSave EseguiDlgOpenSave(QWidget* parent, const OpzioniDlgOpenSave& opzioni) {
  return DlgCorrente()(parent, opzioni);
}

FunzioneApriFile ImpostaApriFile(FunzioneApriFile f) {
  FunzioneApriFile prima = ApriCorrente();
  ApriCorrente() = f ? std::move(f) : FunzioneApriFile(ApriFileStandard);
  return prima;
}
bool EseguiApriFile(QWidget* parent, const OpzioniApriFile& opzioni, QString& file) {
  return ApriCorrente()(parent, opzioni, file);
}

FunzioneBoxRisultato ImpostaBoxRisultato(FunzioneBoxRisultato f) {
  FunzioneBoxRisultato prima = BoxCorrente();
  BoxCorrente() = f ? std::move(f) : FunzioneBoxRisultato(BoxRisultatoStandard);
  return prima;
}
void MostraBoxRisultato(QWidget* parent, const QString& testo, const std::optional<ColoriForm>& colori) {
  BoxCorrente()(parent, testo, colori);
}

QStringList FiltriQt(const QString& filtro) {
  QStringList parti = filtro.split('|');
  QStringList out;
  // Parts are read as description/mask pairs; a last description with no mask is dropped. Example:
  // "Testo|*.txt;*.*" gives "Testo (*.[tT][xX][tT] *)".
  for (int i = 0; i + 1 < parti.size(); i += 2) {
    QStringList maschere;
    for (const QString& m : parti[i + 1].split(';', Qt::SkipEmptyParts)) {
      QString t = m.trimmed();
      maschere << (t == QLatin1String("*.*") ? QStringLiteral("*") : MascheraSenzaMaiuscole(t));
    }
    out << QStringLiteral("%1 (%2)").arg(parti[i].trimmed(), maschere.join(' '));
  }
  // A filter with no complete pair still lists every file.
  if (out.isEmpty()) out << QStringLiteral("Tutti (*)");
  return out;
}

}  // namespace tarivox
