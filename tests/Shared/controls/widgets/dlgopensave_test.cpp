/*
 * Tests the file open/save dialog by letting TDlgOpenSave::Execute run it and driving the live
 * form from the AllaApertura callback, which gets the TFormOpenSave while it is open. In these
 * tests Execute returns 1 when OK was pressed and 2 when the form was cancelled or rejected, and
 * on OK fills SelectedDir, SelectedFileName, SelectedMask, SelectedFilterIndex and DocumentKind.
 * Message boxes go to a registered recording sink, which keeps each title and text and answers
 * with a preset reply, so the tests can check both the dialogs shown and the branch taken. Folder
 * listing goes on while the form is already open, so the tests poll ListingInCorso before they
 * read the file list or the status panel.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include "Platform/codepage.h"
#include "Platform/messagesink.h"
#include "Shared/controls/widgets/DlgOpenSave.h"
#include "Shared/controls/widgets/ListFileThread.h"
#include "Shared/core/routines.h"
#include "support/testsupport.h"

using namespace tarivox;

namespace {

// Records every message box and answers with `risposta` (OK by default).
using Messaggi = tarivox::test::SinkRegistrato;

// Creates a one-byte file at the path so that it exists for the listing and existence checks.
void Tocca(const QString& path) {
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write("x");
}

// Waits until the form's listing has finished.
void AttendiListing(TFormOpenSave* f) {
  // Polls at most 500 times at 5 ms, about 2.5 s in all, and returns as soon as the listing ends.
  for (int i = 0; i < 500 && f->ListingInCorso(); ++i) QTest::qWait(5);
}

// Collects the text of column 0 of the file model, in the order the rows are shown.
QStringList Nomi(TFormOpenSave* f) {
  QStringList n;
  for (int r = 0; r < f->FileItems()->rowCount(); ++r) n << f->FileItems()->item(r, 0)->text();
  return n;
}

}  // namespace

TEST(DlgOpenSave, NameCheck) {
  Messaggi m;
  // Letters, digits, blanks, parentheses, dashes, underscores and dots are accepted; a slash, a
  // non-ASCII character, '&', and the bare "." and ".." are refused.
  struct Caso { const char* nome; bool ok; } casi[] = {
      {"prezzi 2013 (v.2)", true}, {"Listino_A-1.XQXE", true}, {"prezzi/2013", false},
      {"citt\xC3\xA0", false},     {"a&b", false},             {"..", false}, {".", false},
  };
  // Each refused name must raise exactly one message box titled "Messaggio", and an accepted one
  // none.
  for (const auto& c : casi) {
    m.messaggi.clear();
    EXPECT_EQ(CtrlFileName(QString::fromUtf8(c.nome)), c.ok) << c.nome;
    EXPECT_EQ(m.messaggi.size(), c.ok ? 0u : 1u) << c.nome;
    if (!c.ok) {
      EXPECT_EQ(m.messaggi[0].titolo, "Messaggio");
    }
  }
  m.messaggi.clear();
  EXPECT_FALSE(CtrlFileName(QString()));
  EXPECT_TRUE(m.messaggi.empty()) << "an empty name is refused without a message";

  EXPECT_FALSE(CtrlFileName(QStringLiteral("a*b")));
  // The text uses a bare "\r" to split its two sentences.
  EXPECT_EQ(m.messaggi.back().testo,
            "Il nome del file/directory non \xE8 valido.\rSono ammessi solo: LETTERE (maiuscole e minuscole), SPAZIO, "
            "NUMERI, PARENTESI TONDE, TRATTINO [-], UNDERSCORE [_].");
}

TEST(DlgOpenSave, CtrlFileExistAsksBeforeReplacing) {
  Messaggi m;
  QTemporaryDir d;
  // A missing file gives 1 without asking anything.
  EXPECT_EQ(TDlgOpenSave::CtrlFileExist(d.filePath("x.XQXE"), "x"), 1);
  EXPECT_TRUE(m.messaggi.empty());
  Tocca(d.filePath("x.XQXE"));
  // Once the file exists, the user is asked whether to replace it, and a CANCEL reply turns into
  // 2; the question quotes the name given as the second argument.
  m.risposta = id::CANCEL;
  EXPECT_EQ(TDlgOpenSave::CtrlFileExist(d.filePath("x.XQXE"), "x"), 2);
  ASSERT_EQ(m.messaggi.size(), 1u);
  EXPECT_EQ(m.messaggi[0].testo, "x\r\nDOCUMENTO gi\xE0 esistente.\r\n\r\nSostituire il DOCUMENTO?");
  EXPECT_EQ(m.messaggi[0].titolo, "ATTENZIONE");
}

TEST(DlgOpenSave, SaveModeResultsAndRefusedNames) {
  Messaggi m;
  QTemporaryDir d;
  TDlgOpenSave dlg;
  dlg.InitialDir = d.path();
  // The filter is a "|"-separated list of description and mask pairs; picking the first pair
  // yields mask "*.XQXE" and index 0.
  dlg.Filter = QStringLiteral("Documento (*.XQXE)|*.XQXE|Tutti (*.*)|*.*");
  dlg.AllaApertura = [&](TFormOpenSave* f) {
    f->EdtNome()->setText(QStringLiteral("   "));
    EXPECT_FALSE(f->BtnOK()->isEnabled());
    f->PremiOK();  // only beeps
    EXPECT_TRUE(f->isVisible());
    f->EdtNome()->setText(QString::fromUtf8("città"));
    f->PremiOK();
    EXPECT_TRUE(f->isVisible()) << "a refused name keeps the dialog open";
    EXPECT_EQ(m.messaggi.size(), 1u);
    // Leading and trailing blanks are trimmed, and SelectedDir comes back absolute with a trailing
    // "/".
    f->EdtNome()->setText(QStringLiteral(" prezzi 2013 (v.2) "));
    f->PremiOK();
  };
  ASSERT_EQ(dlg.Execute(), 1);
  EXPECT_EQ(dlg.SelectedDir, QDir(d.path()).absolutePath() + "/");
  EXPECT_EQ(dlg.SelectedFileName, QStringLiteral("prezzi 2013 (v.2)"));
  EXPECT_EQ(dlg.SelectedMask, QStringLiteral("*.XQXE"));
  EXPECT_EQ(dlg.SelectedFilterIndex, 0);
}

TEST(DlgOpenSave, CancelAndMissingInitialFolder) {
  TDlgOpenSave dlg;
  dlg.InitialDir = QStringLiteral("/no/such/folder");
  dlg.SelectedMask = QStringLiteral("*.TXT");
  dlg.SelectedFilterIndex = 3;
  // On cancel the Selected name and folder stay empty, and the mask and filter index come back as
  // the caller set them.
  dlg.AllaApertura = [](TFormOpenSave* f) { f->BtnCancel()->click(); };
  EXPECT_EQ(dlg.Execute(), 2);
  EXPECT_TRUE(dlg.SelectedDir.isEmpty());
  EXPECT_TRUE(dlg.SelectedFileName.isEmpty());
  EXPECT_EQ(dlg.SelectedMask, QStringLiteral("*.TXT"));
  EXPECT_EQ(dlg.SelectedFilterIndex, 3);
  EXPECT_EQ(dlg.InitialDir, QDir::homePath() + "/") << "a missing folder opens at the home folder";
}

TEST(DlgOpenSave, FolderModeNeedsNoName) {
  QTemporaryDir d;
  TDlgOpenSave dlg;
  dlg.DialogMode = TDlgOpenSaveMode::dmOnlyDir;
  dlg.InitialDir = d.path();
  // In folder-only mode OK is enabled without a name, the filter combo is hidden and the form is
  // at least 450 pixels wide.
  dlg.AllaApertura = [](TFormOpenSave* f) {
    EXPECT_TRUE(f->BtnOK()->isEnabled());
    EXPECT_FALSE(f->CbFiltro()->isVisible());
    EXPECT_GE(f->width(), 450);
    f->PremiOK();
  };
  ASSERT_EQ(dlg.Execute(), 1);
  EXPECT_TRUE(dlg.SelectedFileName.isEmpty());
  EXPECT_TRUE(dlg.SelectedDir.endsWith('/'));
}

// A path typed by the user is taken as the tree would take it: in the name
// edit (a folder alone goes there; a folder and a name give both, the folder
// also when it does not exist yet) and in "Cerca in".
TEST(DlgOpenSave, TypedPathsAreTaken) {
  Messaggi m;
  QTemporaryDir d;
  const QString base = QDir(d.path()).absolutePath();
  QDir(base).mkpath(QStringLiteral("uscite/2024"));
  struct Caso {
    TDlgOpenSaveMode modo;
    QString nome;       // typed in the name edit ("" for none)
    QString cercaIn;    // typed in "Cerca in" ("" for none)
    QString cartella;   // SelectedDir expected, relative to base
    QString file;       // SelectedFileName expected
  };
  const Caso casi[] = {
      {TDlgOpenSaveMode::dmSave, base + "/uscite/prezzi", "", "/uscite/", "prezzi"},
      {TDlgOpenSaveMode::dmSave, "uscite/2024/prezzi", "", "/uscite/2024/", "prezzi"},
      {TDlgOpenSaveMode::dmSave, base + "/nuova/prezzi", "", "/nuova/", "prezzi"},
      {TDlgOpenSaveMode::dmSave, "prezzi", base + "/uscite/2024", "/uscite/2024/", "prezzi"},
      {TDlgOpenSaveMode::dmOnlyDir, "", base + "/uscite", "/uscite/", ""},
      {TDlgOpenSaveMode::dmOnlyDir, "", "uscite/2024/", "/uscite/2024/", ""},
  };
  for (const Caso& c : casi) {
    // Labels any failure with the typed inputs of the current row.
    SCOPED_TRACE((c.nome + " | " + c.cercaIn).toStdString());
    TDlgOpenSave dlg;
    dlg.DialogMode = c.modo;
    dlg.InitialDir = base;
    // Capturing the row by reference is fine because Execute runs the callback before the loop
    // moves on.
    dlg.AllaApertura = [&](TFormOpenSave* f) {
      if (!c.cercaIn.isEmpty()) f->CbPath()->setEditText(c.cercaIn);
      if (!c.nome.isEmpty()) f->EdtNome()->setText(c.nome);
      f->PremiOK();
    };
    ASSERT_EQ(dlg.Execute(), 1);
    EXPECT_EQ(dlg.SelectedDir, base + c.cartella);
    EXPECT_EQ(dlg.SelectedFileName, c.file);
  }
  // A typed folder alone opens it and waits for the name; a text that is no
  // folder stays in "Cerca in" to be corrected.
  TDlgOpenSave dlg;
  dlg.InitialDir = base;
  dlg.AllaApertura = [&](TFormOpenSave* f) {
    f->EdtNome()->setText(base + "/uscite");
    f->PremiOK();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->CartellaCorrente(), base + "/uscite/");
    EXPECT_TRUE(f->EdtNome()->text().isEmpty());
    f->CbPath()->setEditText(base + "/manca");
    QTest::keyClick(f->CbPath()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(f->CartellaCorrente(), base + "/uscite/");
    EXPECT_EQ(f->CbPath()->currentText(), base + "/manca");
    f->CbPath()->setEditText(base + "/uscite/2024");
    QTest::keyClick(f->CbPath()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(f->CartellaCorrente(), base + "/uscite/2024/");
    f->reject();
  };
  EXPECT_EQ(dlg.Execute(), 2);
  // Neither the rows nor the navigation above raised a message box.
  EXPECT_TRUE(m.messaggi.empty());
}

// The tree opens at the initial folder, its parents expanded, not
// collapsed at the root.
TEST(DlgOpenSave, TreeOpensAtTheInitialFolder) {
  QTemporaryDir d;
  const QString cartella = QDir(d.path()).absolutePath() + "/a/b";
  QDir().mkpath(cartella);
  TDlgOpenSave dlg;
  dlg.InitialDir = cartella;
  dlg.AllaApertura = [&](TFormOpenSave* f) {
    QTreeView* t = f->Tree();
    const QModelIndex i = t->currentIndex();
    ASSERT_TRUE(i.isValid());
    // Every ancestor of the current index must be expanded, up to the root.
    for (QModelIndex p = i.parent(); p.isValid(); p = p.parent()) EXPECT_TRUE(t->isExpanded(p));
    EXPECT_EQ(f->CartellaCorrente(), cartella + "/");
    f->reject();
  };
  EXPECT_EQ(dlg.Execute(), 2);
}

TEST(DlgOpenSave, DocumentKindButtons) {
  QTemporaryDir d;
  TDlgOpenSave dlg;
  // With IsCalcora set, save mode starts on kind 2 with kind 0 disabled, and PremiKind(1) ends up
  // in DocumentKind.
  dlg.IsCalcora = true;
  dlg.InitialDir = d.path();
  dlg.AllaApertura = [](TFormOpenSave* f) {
    EXPECT_TRUE(f->SbFiltriCalcora()->isVisible());
    EXPECT_TRUE(f->KindButton(2)->isChecked()) << "Progetto";
    EXPECT_FALSE(f->KindButton(0)->isEnabled()) << "Tutti";
    f->PremiKind(1);
    f->EdtNome()->setText("x");
    f->PremiOK();
  };
  ASSERT_EQ(dlg.Execute(), 1);
  EXPECT_EQ(dlg.DocumentKind, 1);

  TDlgOpenSave apri;
  apri.IsCalcora = true;
  // Open mode starts on kind 0, enabled.
  apri.DialogMode = TDlgOpenSaveMode::dmOpen;
  apri.InitialDir = d.path();
  apri.AllaApertura = [](TFormOpenSave* f) {
    EXPECT_TRUE(f->KindButton(0)->isChecked());
    EXPECT_TRUE(f->KindButton(0)->isEnabled());
    f->reject();
  };
  apri.Execute();

  TDlgOpenSave normale;
  normale.InitialDir = d.path();
  // Without IsCalcora the kind buttons are hidden and a place bar with one to four entries is
  // shown.
  normale.AllaApertura = [](TFormOpenSave* f) {
    EXPECT_FALSE(f->SbFiltriCalcora()->isVisible());
    EXPECT_FALSE(f->PlaceBar().isEmpty());
    EXPECT_LE(f->PlaceBar().size(), 4);
    f->reject();
  };
  normale.Execute();
}

TEST(DlgOpenSave, BackReturnsThroughTheHistory) {
  QTemporaryDir d;
  for (const char* n : {"A", "B", "C"}) QDir(d.path()).mkdir(n);
  TDlgOpenSave dlg;
  dlg.InitialDir = d.filePath("A");
  dlg.AllaApertura = [&](TFormOpenSave* f) {
    // Back is disabled until a folder change has been recorded; Indietro then walks the history
    // backwards, C to B to A, and Su goes to the parent folder.
    EXPECT_FALSE(f->BtnBack()->isEnabled());
    f->SelezionaCartella(d.filePath("B"));
    f->SelezionaCartella(d.filePath("C"));
    EXPECT_TRUE(f->CartellaCorrente().endsWith("/C/"));
    f->Indietro();
    EXPECT_TRUE(f->CartellaCorrente().endsWith("/B/"));
    f->Indietro();
    EXPECT_TRUE(f->CartellaCorrente().endsWith("/A/"));
    f->Su();
    EXPECT_EQ(f->CartellaCorrente(), QDir(d.path()).absolutePath() + "/");
    f->reject();
  };
  dlg.Execute();
}

TEST(DlgOpenSave, ListingFiltersSortsAndLetsTheOwnerDecide) {
  QTemporaryDir d;
  for (const char* n : {"b.xqxe", "A.XQXE", "c.txt", "skip.XQXE"}) Tocca(d.filePath(n));
  QDir(d.path()).mkdir("sub.XQXE");
  TDlgOpenSave dlg;
  dlg.DialogMode = TDlgOpenSaveMode::dmOpen;
  dlg.InitialDir = d.path();
  // The mask matches "b.xqxe" as well, so extensions are matched without regard to case, while the
  // folder "sub.XQXE" stays out of the list.
  dlg.Filter = QStringLiteral("Documenti|*.XQXE");
  // An empty title list falls back to a single "Nome File" column.
  dlg.SetTitles({});
  EXPECT_EQ(dlg.Titles(), QStringList{QStringLiteral("Nome File")});
  // The callback gets the folder path ending in "/" and the row's texts with the name in rec[0];
  // setting accept to false drops the row, so "skip" is missing and the status panel counts 2.
  dlg.OnAddFile = [](TDlgOpenSave*, const QString& path, QStringList& rec, int&, int&, bool& accept) {
    EXPECT_TRUE(path.endsWith('/'));
    if (rec[0].startsWith("skip")) accept = false;
    // Hide the extension, as the converters do.
    rec[0] = rec[0].left(rec[0].lastIndexOf('.'));
  };
  dlg.AllaApertura = [](TFormOpenSave* f) {
    AttendiListing(f);
    EXPECT_EQ(Nomi(f), (QStringList{"A", "b"}));
    EXPECT_EQ(f->StatusPanel(0)->text(), QStringLiteral("Oggetti: 2"));
    EXPECT_FALSE(f->Progress()->isVisible());
    EXPECT_EQ(f->EdtNome()->text(), QStringLiteral("A")) << "open mode selects the first file";
    f->PremiOK();
  };
  ASSERT_EQ(dlg.Execute(), 1);
  EXPECT_EQ(dlg.SelectedFileName, QStringLiteral("A"));
}

TEST(DlgOpenSave, ChangingFolderStopsTheListing) {
  QTemporaryDir d;
  QDir(d.path()).mkdir("grande");
  QDir(d.path()).mkdir("piccola");
  // 3000 files named with zero-padded five-digit numbers make the listing long enough to be still
  // running when the form opens.
  for (int i = 0; i < 3000; ++i) Tocca(d.filePath(QStringLiteral("grande/f%1.txt").arg(i, 5, 10, QChar('0'))));
  Tocca(d.filePath("piccola/solo.txt"));
  TDlgOpenSave dlg;
  dlg.InitialDir = d.filePath("grande");
  int chiamate = 0;
  dlg.OnAddFile = [&](TDlgOpenSave*, const QString&, QStringList&, int&, int&, bool&) { ++chiamate; };
  dlg.AllaApertura = [&](TFormOpenSave* f) {
    EXPECT_TRUE(f->ListingInCorso()) << "a large folder is listed a slice at a time";
    f->SelezionaCartella(d.filePath("piccola"));
    AttendiListing(f);
    EXPECT_EQ(Nomi(f), QStringList{"solo.txt"});
    EXPECT_EQ(f->StatusPanel(0)->text(), QStringLiteral("Oggetti: 1"));
    // A full listing of both folders would make 3001 callback calls; fewer shows the large listing
    // was stopped.
    EXPECT_LT(chiamate, 3001);
    f->reject();
  };
  dlg.Execute();
}

TEST(DlgOpenSave, NewFolder) {
  Messaggi m;
  QTemporaryDir d;
  TDlgOpenSave dlg;
  dlg.InitialDir = d.path();
  dlg.AllaApertura = [&](TFormOpenSave* f) {
    EXPECT_TRUE(f->BtnNewFolder()->isEnabled());
    // A second create of the same folder fails with an "ERRORE" box, and ".." is refused.
    EXPECT_TRUE(f->CreaCartella("Nuova 1"));
    EXPECT_TRUE(QDir(d.filePath("Nuova 1")).exists());
    EXPECT_FALSE(f->CreaCartella("Nuova 1")) << "an existing folder cannot be created again";
    EXPECT_EQ(m.messaggi.back().titolo, "ERRORE");
    EXPECT_FALSE(f->CreaCartella(".."));
    f->reject();
  };
  dlg.Execute();

  // The make-directory form enables OK only when the name has text other than blanks.
  TFormMakeDirectory form(d.path(), nullptr);
  EXPECT_FALSE(form.BtnOK()->isEnabled());
  form.EdtNome()->setText("  x  ");
  EXPECT_TRUE(form.BtnOK()->isEnabled());
}

TEST(FileKinds, IconLookup) {
  QTemporaryDir d;
  auto& k = FileKinds::Get();
  int i = -1;
  ASSERT_TRUE(GetFileIconIndex(d.filePath("__PREZZI.DB"), i));
  EXPECT_EQ(i, 1);
  GetFileIconIndex(d.filePath("^-X.DB"), i);
  EXPECT_EQ(i, 10);
  GetFileIconIndex(d.filePath("__PREZZI.db"), i);
  EXPECT_NE(i, 1) << "the table rules compare the extension exactly";

  // InterrogazioniSistema counts queries to the system; the fixed kinds below must leave it
  // unchanged.
  int prima = k.InterrogazioniSistema();
  GetFileIconIndex(d.filePath("report.pdf"), i);
  EXPECT_EQ(i, 40);
  GetFileIconIndex(d.filePath("doc.XQXE"), i);
  EXPECT_EQ(i, 36);
  EXPECT_EQ(k.InterrogazioniSistema(), prima) << "fixed kinds need no system query";

  GetFileIconIndex(d.filePath("lista.txt"), i);
  EXPECT_NE(i, 6) << "looked up by \".txt\", not by the kind \"TXT\"";
  int txt = i;
  int dopo = k.InterrogazioniSistema();
  // The second lookup, with an upper-case extension, must come from the cache populated by the
  // ".txt" query without another query.
  GetFileIconIndex(d.filePath("altra.TXT"), i);
  EXPECT_EQ(i, txt);
  EXPECT_EQ(k.InterrogazioniSistema(), dopo) << "cached after the first query";

  GetFileIconIndex(d.filePath("a.exe"), i);
  int a = i;
  GetFileIconIndex(d.filePath("b.exe"), i);
  // The per-path check applies only when the first index is 43 or more.
  if (a >= 43) {
    EXPECT_NE(a, i) << "each .exe is keyed by its full path";
  }
}

// The wait cursor is on while a folder is being listed and only then: once
// the listing is over the user browses and types with the normal cursor.
TEST(DlgOpenSave, WaitCursorOnlyWhileAFolderIsListed) {
  QTemporaryDir d;
  for (int i = 0; i < 50; ++i) Tocca(d.filePath(QStringLiteral("f%1.txt").arg(i)));
  int attese = 0, massimo = 0;
  // SetCursorHooks installs callbacks for wait-cursor on and off and returns the previous ones,
  // restored after Execute; attese tracks the current depth and massimo the deepest it reached.
  CursorHooks prima = SetCursorHooks({[&] { massimo = std::max(massimo, ++attese); }, [&] { --attese; }});
  TDlgOpenSave dlg;
  dlg.InitialDir = d.path();
  int durante = -1, dopo = -1;
  dlg.AllaApertura = [&](TFormOpenSave* f) {
    if (f->ListingInCorso()) durante = attese;
    AttendiListing(f);
    dopo = attese;
    f->reject();
  };
  dlg.Execute();
  SetCursorHooks(prima);
  // The during-listing value exists only if the listing was still running when the callback
  // started.
  if (durante != -1) {
    EXPECT_EQ(durante, 1);
  }
  EXPECT_EQ(massimo, 1);
  EXPECT_EQ(dopo, 0) << "the wait cursor outlived the listing";
  EXPECT_EQ(attese, 0);
}
