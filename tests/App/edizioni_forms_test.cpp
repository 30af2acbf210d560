// The program as a person sees it, edition by edition: every converter form
// of an edition shows the texts of that edition's language file, and every
// form of every edition fits a 1366x768 screen with its buttons on it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <set>

#include "App/formfactory.h"
#include "Platform/codepage.h"
#include "Platform/fileutil.h"
#include "Shared/controls/widgets/DlgOpenSave.h"
#include "Shared/controls/widgets/EditKavro.h"
#include "Shared/core/TabellaProcedure.h"
#include "Shared/core/registro.h"
#include "Shared/core/forms/WTarivox.h"
#include "Shared/core/forms/dialoghiconvertitore.h"
#include "ES/forms/WES_BC3.h"
#include "ES/forms/ricercabc3.h"
#include "Shared/core/shell/DlgAbout.h"
#include "Shared/core/shell/DlgResultConv.h"
#include "Shared/core/shell/l10n.h"
#include "Shared/core/shell/qtapp.h"
#include "support/qtapp.h"

namespace tarivox {
namespace {

// The screen of these tests: 1366x768, a laptop's.
[[maybe_unused]] const bool kSchermo = [] {
  test::SchermoOffscreen(1366, 768, std::filesystem::temp_directory_path().string());
  return true;
}();

using test::CartellaProgramma;
using test::SinkRegistrato;

// Every text of the edition's language file, as the controls show it.
std::set<QString> TestiDellaLingua(const std::string& codice) {
  std::set<QString> testi;
  const auto file = LeggiFileLingua(LeggiFile(test::Risorse() + "/" + codice + "/Tarivox." + codice + ".LSYS"));
  for (const auto& [sezione, chiavi] : file)
    for (const auto& [chiave, testo] : chiavi) testi.insert(QTesto(testo));
  return testi;
}

// The texts a person reads on a window: labels, buttons, group titles.
std::vector<std::pair<QString, QString>> TestiVisibili(QWidget* w) {
  std::vector<std::pair<QString, QString>> testi;
  for (QWidget* c : w->findChildren<QWidget*>()) {
    QString t;
    if (auto* l = qobject_cast<QLabel*>(c)) t = l->text();
    else if (auto* b = qobject_cast<QAbstractButton*>(c)) t = b->text();
    else if (auto* g = qobject_cast<QGroupBox*>(c)) t = g->title();
    else if (auto* e = qobject_cast<QLineEdit*>(c)) t = e->placeholderText();
    // A text of one character is a sign ("i", "..."), not a word.
    if (t.trimmed().size() > 1) testi.emplace_back(c->objectName(), t);
  }
  return testi;
}

// Words of the Italian wizard that a French or English user must not meet.
const char* const kParoleItaliane[] = {"Sfoglia", "Avanti", "Indietro", "Esci",      "Fine",   "Annulla",
                                       "Nome",    "Path e", "cartella", "Ricalcola", "Voce",   "nessuno",
                                       "convertire", "esportazione", "transcodifica", "Tutti", "Cerca"};

void NessunaParolaItaliana(const QString& testo) {
  for (const char* p : kParoleItaliane)
    EXPECT_FALSE(testo.contains(QLatin1String(p))) << testo.toStdString() << " holds \"" << p << "\"";
}

TEST(Edizioni, OgniFormParlaLaLinguaDellaSuaEdizione) {
  test::App();
  for (const char* codice : {"FR", "EN"}) {
    SCOPED_TRACE(codice);
    CartellaProgramma p;
    p.Edizione(codice);
    const std::set<QString> lingua = TestiDellaLingua(codice);
    const QString aiuto =
        QString::fromStdString(LeggiFile(test::Risorse() + "/sorgenti/" + codice + ".txt"));
    Edizione e;
    ASSERT_TRUE(EdizioneDaCodice(codice, e));
    int forms = 0;
    for (const Procedura& proc : TabellaProcedure(e)) {
      if (proc.azione != AzioneProcedura::Convertitore) continue;
      SinkRegistrato sink;
      std::unique_ptr<QDialog> f(CreaFormConvertitore(proc.form, proc.caption, nullptr));
      ASSERT_NE(f, nullptr) << proc.form;
      SCOPED_TRACE(proc.form);
      f->show();
      QApplication::processEvents();
      ++forms;
      for (const auto& [nome, testo] : TestiVisibili(f.get())) {
        EXPECT_TRUE(lingua.count(testo)) << nome.toStdString() << ": \"" << testo.toStdString()
                                         << "\" is not a text of the language file";
        NessunaParolaItaliana(testo);
      }
      auto* w = dynamic_cast<TWinTarivox*>(f.get());
      ASSERT_NE(w, nullptr);
      // The source dialog's filter names its files in the edition's language
      // and keeps the row's patterns.
      if (const DescrittoreConvertitore* d = TrovaConvertitore(proc.form); d && d->filtro) {
        const QString filtro = w->OpDlg.Filter;
        EXPECT_TRUE(lingua.count(filtro)) << filtro.toStdString();
        NessunaParolaItaliana(filtro);
        const QStringList parti = filtro.split('|'), italiane = QString::fromLatin1(d->filtro).split('|');
        ASSERT_EQ(parti.size(), italiane.size()) << filtro.toStdString();
        for (int i = 1; i < parti.size(); i += 2) EXPECT_EQ(parti[i], italiane[i]);
      }
      // The results and the forward button's captions of a run.
      w->NomeFileRisultato = "/tmp/prova";
      RisultatoConversione risultato;
      risultato.esito = EsitoConversione::Riuscita;
      risultato.nome = "/tmp/prova";
      const std::string riuscita = w->TestoConversioneRiuscita(risultato);
      NessunaParolaItaliana(QTesto(riuscita));
      EXPECT_EQ(riuscita.rfind(KVL10n().Testo(ris::HoCreatoFile), 0), 0u) << riuscita;
      EXPECT_EQ(w->TestoConversioneInterrotta(), KVL10n().Testo(ris::ConversioneInterrotta));
      EXPECT_TRUE(lingua.count(QTesto(KVL10n().Testo(ris::Fine))));
      // The help names the buttons as the form labels them.
      for (const QString& bottone : {w->BtnAvanti->text(), w->BtnClose->text(), w->BtnSfoglia->text(),
                                     QTesto(KVL10n().Testo(ris::Annulla))})
        EXPECT_TRUE(aiuto.contains(QString(bottone).remove('&'))) << bottone.toStdString();
      f->close();
      EXPECT_TRUE(sink.messaggi.empty());
    }
    EXPECT_GT(forms, 0);
  }
}

TEST(Edizioni, IlDialogoDeiFileParlaLaLinguaDellEdizione) {
  test::App();
  for (const char* codice : {"FR", "EN", "ES", "PTB"}) {
    SCOPED_TRACE(codice);
    CartellaProgramma p;
    p.Edizione(codice);
    const std::set<QString> lingua = TestiDellaLingua(codice);
    for (TDlgOpenSaveMode modo : {TDlgOpenSaveMode::dmSave, TDlgOpenSaveMode::dmOnlyDir}) {
      TDlgOpenSave dlg(nullptr);
      dlg.DialogMode = modo;
      dlg.Filter = QStringLiteral("Document |*.XQXE");
      std::vector<std::pair<QString, QString>> testi;
      dlg.AllaApertura = [&](TFormOpenSave* form) {
        testi = TestiVisibili(form);
        testi.emplace_back(QStringLiteral("Caption"), form->windowTitle());
        form->reject();
      };
      EXPECT_EQ(dlg.Execute(), 2);
      ASSERT_FALSE(testi.empty());
      for (const auto& [nome, testo] : testi) {
        // The status bar and the place bar show folders, which are data.
        if (testo.startsWith('/') || nome == QLatin1String("PlaceBar")) continue;
        EXPECT_TRUE(lingua.count(testo) || lingua.count(testo.section(QLatin1Char(' '), 0, -2)))
            << nome.toStdString() << ": \"" << testo.toStdString() << "\"";
        if (std::string(codice) != "EN")
          EXPECT_FALSE(testo.contains(QRegularExpression(QStringLiteral("\\bCancel\\b")))) << testo.toStdString();
      }
    }
  }
}

}  // namespace
}  // namespace tarivox

namespace tarivox {
namespace {

void NienteTagliato(QWidget* f, const std::string& dove);

// Shows every control a run may show later (panels filled after a source is
// read, the warning of a start by the estimating product), as the fullest
// page a person can meet.
void MostraTutto(QWidget* pagina) {
  for (QWidget* c : pagina->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!c->isWindow()) c->show();
}

// The buttons of a window that a person can reach: visible, and lying
// inside the window, which itself fits the screen.
void BottoniSulloSchermo(QWidget* f, const std::string& dove) {
  const QRect schermo(0, 0, 1366, 768);
  EXPECT_LE(f->frameGeometry().width(), schermo.width()) << dove;
  EXPECT_LE(f->frameGeometry().height(), schermo.height()) << dove;
  // Where the window stands, not only its size: its whole frame lies on
  // the screen, so the buttons at its bottom can be reached.
  EXPECT_TRUE(schermo.contains(f->frameGeometry()))
      << dove << ": frame at " << f->frameGeometry().x() << "," << f->frameGeometry().y() << " "
      << f->frameGeometry().width() << "x" << f->frameGeometry().height();
  EXPECT_LE(f->minimumSizeHint().height(), schermo.height()) << dove;
  for (QAbstractButton* b : f->findChildren<QAbstractButton*>()) {
    if (!b->isVisibleTo(f) || b->window() != f) continue;
    // A button on a page that scrolls is reached by scrolling: the page's
    // visible part must lie on the window.
    QWidget* w = b;
    for (QWidget* a = b->parentWidget(); a && a != f; a = a->parentWidget())
      if (auto* sa = qobject_cast<QScrollArea*>(a)) w = sa;
    const QRect r(w->mapTo(f, QPoint(0, 0)), w->size());
    // Its caption is not cut.
    if (qobject_cast<QPushButton*>(b) && b->text().size() > 1)
      EXPECT_GE(b->width(), b->sizeHint().width()) << dove << ": " << b->objectName().toStdString() << " \""
                                                   << b->text().toStdString() << "\" is cut";
    EXPECT_TRUE(f->rect().contains(r)) << dove << ": " << b->objectName().toStdString() << " \""
                                       << b->text().toStdString() << "\" at " << r.x() << "," << r.y() << " "
                                       << r.width() << "x" << r.height() << " outside " << f->width() << "x"
                                       << f->height();
  }
}

// A window adjusts to its pages one event round after another.
void Assesta() {
  for (int i = 0; i < 4; ++i) QApplication::processEvents();
}

TEST(Edizioni, OgniFormStaInUnoSchermoDa1366x768) {
  test::App();
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1366, 768));
  // The main window as a person leaves it: near the top of the screen, so
  // that a form opens 150 pixels below its top.
  QWidget principale;
  principale.setGeometry(0, 40, 1366, 700);
  principale.show();
  for (const char* codice : {"IT", "FR", "EN", "ES", "PTB"}) {
    SCOPED_TRACE(codice);
    CartellaProgramma p;
    p.Edizione(codice);
    Edizione e;
    ASSERT_TRUE(EdizioneDaCodice(codice, e));
    for (const Procedura& proc : TabellaProcedure(e)) {
      if (proc.azione != AzioneProcedura::Convertitore) continue;
      SinkRegistrato sink;
      std::unique_ptr<QDialog> f(CreaFormConvertitore(proc.form, proc.caption, &principale));
      if (!f) continue;
      const std::string dove = proc.form + " " + Cp1252ToUtf8(proc.caption);
      f->show();
      Assesta();
      BottoniSulloSchermo(f.get(), dove + " (opened)");
      NienteTagliato(f.get(), dove + " (opened)");
      // Texts written in one encoding and read in another ("NÂ°", "cittÃ ").
      for (const auto& [nome, testo] : TestiVisibili(f.get()))
        EXPECT_FALSE(testo.contains(QRegularExpression(QStringLiteral("[\\x{0080}-\\x{009F}]|[ÂÃ][\\x{0080}-\\x{00BF}]"))))
            << dove << ": " << nome.toStdString() << " \"" << testo.toStdString() << "\"";
      // Every page of a wizard, at its fullest.
      const auto pagine = f->findChildren<QStackedWidget*>();
      for (QStackedWidget* s : pagine) {
        for (int i = 0; i < s->count(); ++i) {
          s->setCurrentIndex(i);
          MostraTutto(s->widget(i));
          Assesta();
          BottoniSulloSchermo(f.get(), dove + " page " + std::to_string(i));
        }
      }
      f->close();
    }
  }
}

}  // namespace
}  // namespace tarivox

namespace tarivox {
namespace {

// Enter on the first page goes forward, as the page's default button does;
// it never opens a file dialog.
TEST(Edizioni, InvioVaAvanti) {
  test::App();
  int dialoghi = 0;
  const auto apri = ImpostaApriFile([&](QWidget*, const OpzioniApriFile&, QString&) { return ++dialoghi, false; });
  const auto dlg = ImpostaDlgOpenSave([&](QWidget*, const OpzioniDlgOpenSave&) { return ++dialoghi, EsitoDlgOpenSave{}; });
  for (const char* codice : {"IT", "FR", "EN", "PTB"}) {
    CartellaProgramma p;
    p.Edizione(codice);
    Edizione e;
    ASSERT_TRUE(EdizioneDaCodice(codice, e));
    for (const Procedura& proc : TabellaProcedure(e)) {
      if (proc.azione != AzioneProcedura::Convertitore) continue;
      SinkRegistrato sink;
      std::unique_ptr<QDialog> f(CreaFormConvertitore(proc.form, proc.caption, nullptr));
      auto* w = dynamic_cast<TWinTarivox*>(f.get());
      if (!w) continue;
      SCOPED_TRACE(proc.form + " " + Cp1252ToUtf8(proc.caption));
      f->show();
      QApplication::processEvents();
      for (QPushButton* b : f->findChildren<QPushButton*>())
        if (b->isDefault()) EXPECT_EQ(b, w->BtnAvanti) << b->objectName().toStdString();
      EXPECT_TRUE(w->BtnAvanti->isDefault());
      w->EdtFileToConv->setFocus();
      QTest::keyClick(w->EdtFileToConv, Qt::Key_Return);
      EXPECT_EQ(dialoghi, 0);
      // Every integer and number field of the settings page passes Enter on
      // to "Avanti" (Bolzano 2002's "N° di caratteri" among them).
      int avanti = 0;
      const auto conn = QObject::connect(w->BtnAvanti, &QPushButton::clicked, [&] { ++avanti; });
      for (QWidget* campo : f->findChildren<QWidget*>()) {
        if (!qobject_cast<TIntEditBase*>(campo) && !qobject_cast<QAbstractSpinBox*>(campo)) continue;
        // The panel that holds it is shown and the field enabled, as the
        // form does once its choices are made.
        for (QWidget* a = campo; a && a->parentWidget() != w->PgcMain && a != f.get(); a = a->parentWidget())
          a->show();
        for (QWidget* a = campo; a && a != f.get(); a = a->parentWidget())
          if (a->parentWidget() == w->PgcMain) w->PgcMain->setCurrentWidget(a);
        campo->setEnabled(true);
        if (!campo->isVisibleTo(f.get())) continue;
        w->BtnAvanti->setEnabled(true);
        w->BtnAvanti->setText(QStringLiteral("Avanti >"));
        campo->setFocus();
        const int prima = avanti;
        QTest::keyClick(campo, Qt::Key_Return);
        EXPECT_EQ(avanti, prima + 1) << campo->objectName().toStdString();
      }
      QObject::disconnect(conn);
      dialoghi = 0;
      f->close();
    }
  }
  ImpostaApriFile(apri);
  ImpostaDlgOpenSave(dlg);
}

}  // namespace
}  // namespace tarivox

namespace tarivox {
namespace {

// Nothing of a window is cut: each label shows its whole text inside the
// window, each button its whole caption.
void NienteTagliato(QWidget* f, const std::string& dove) {
  for (QLabel* l : f->findChildren<QLabel*>()) {
    if (!l->isVisibleTo(f) || l->text().isEmpty()) continue;
    // On a page that scrolls, the page holds it; elsewhere the window.
    QWidget* dentro = f;
    for (QWidget* a = l->parentWidget(); a && a != f; a = a->parentWidget())
      if (auto* sa = qobject_cast<QScrollArea*>(a)) dentro = sa->widget();
    const QRect r(l->mapTo(dentro, QPoint(0, 0)), l->size());
    EXPECT_TRUE(dentro->rect().contains(r)) << dove << ": " << l->objectName().toStdString() << " at " << r.y()
                                            << "+" << r.height() << " in " << dentro->height();
    if (l->wordWrap())
      EXPECT_GE(l->height(), l->heightForWidth(l->width())) << dove << ": " << l->text().toStdString();
    else
      EXPECT_GE(l->width(), l->sizeHint().width()) << dove << ": " << l->text().toStdString();
  }
  for (QPushButton* b : f->findChildren<QPushButton*>()) {
    if (!b->isVisibleTo(f)) continue;
    if (b->text().size() > 1) EXPECT_GE(b->width(), b->sizeHint().width()) << dove << ": " << b->text().toStdString();
    EXPECT_TRUE(f->rect().contains(QRect(b->mapTo(f, QPoint(0, 0)), b->size()))) << dove;
  }
}

TEST(Edizioni, LaFinestraInformazioniMostraTuttiISuoiTesti) {
  test::App();
  for (const char* codice : {"IT", "FR", "EN", "ES", "PTB"}) {
    CartellaProgramma p;
    p.Edizione(codice);
    TDlgAboutTarivox about(nullptr);
    about.show();
    QApplication::processEvents();
    NienteTagliato(&about, codice);
    about.close();
    TAboutBox esito;
    esito.ImpostaEsito(KVL10n().Testo(ris::HoCreatoFile) + "\r\n/tmp/PROVA.XQXE\r\n" + KVL10n().Testo(ris::DaAprireConCalcora));
    esito.show();
    QApplication::processEvents();
    NienteTagliato(&esito, std::string(codice) + " result box");
    esito.close();
  }
}

}  // namespace
}  // namespace tarivox

namespace tarivox {
namespace {

// The Spanish edition's browser shows the texts of its language file.
TEST(Edizioni, IlBrowserBC3ParlaSpagnolo) {
  test::App();
  CartellaProgramma p;
  p.Edizione("ES");
  const std::set<QString> lingua = TestiDellaLingua("ES");
  SinkRegistrato sink;
  TWinES_BC3 f(nullptr);
  f.show();
  QApplication::processEvents();
  for (const auto& [nome, testo] : TestiVisibili(&f)) {
    EXPECT_TRUE(lingua.count(testo)) << nome.toStdString() << ": \"" << testo.toStdString() << "\"";
    NessunaParolaItaliana(testo);
  }
  // At its default width, opening the search leaves the item grid as wide
  // as it was: the window grows for the panel, within the screen.
  f.Pgc->setCurrentWidget(f.TbSheetDati);
  Assesta();
  const int griglia = f.GrdEP->width();
  f.BtnMostraCerca->click();
  Assesta();
  EXPECT_TRUE(f.PnlCerca->isVisible());
  EXPECT_GE(f.GrdEP->width(), griglia);
  EXPECT_TRUE(QRect(0, 0, 1366, 768).contains(f.frameGeometry()));
  f.close();
}

}  // namespace
}  // namespace tarivox

#include <QTextEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "Shared/core/shell/WMain.h"

namespace tarivox {
namespace {

// On a 1366x768 screen the tree opens wide enough for every caption of its
// edition: none is shortened, and the help pane keeps room to be read.
TEST(Edizioni, LAlberoMostraOgniDidascaliaIntera) {
  test::App();
  for (const char* codice : {"IT", "FR", "EN", "ES", "PTB"}) {
    SCOPED_TRACE(codice);
    CartellaProgramma p;
    p.Edizione(codice);
    TWinMain w;
    w.show();
    Assesta();
    QTreeWidget* t = w.TreeViewProcedure;
    t->expandAll();
    Assesta();
    EXPECT_TRUE(QRect(0, 0, 1366, 768).contains(w.frameGeometry()));
    EXPECT_GE(w.RchEdtHelpShow->width(), 300);
    for (QTreeWidgetItemIterator it(t); *it; ++it) {
      const QRect cella = t->visualItemRect(*it);
      const int testo = cella.width() - t->iconSize().width() - 12;
      EXPECT_LE(t->fontMetrics().horizontalAdvance((*it)->text(0)), testo) << (*it)->text(0).toStdString();
    }
  }
}

}  // namespace
}  // namespace tarivox
