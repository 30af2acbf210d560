#include <gtest/gtest.h>
#include <fstream>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "Platform/fileutil.h"
#include "Platform/settingsstore.h"
#include "Shared/core/forms/winconvertitore.h"
#include "Shared/core/shell/DlgAboutIniziale.h"
#include "Shared/core/shell/l10n.h"
#include "Shared/core/shell/startup.h"
#include "qtapp.h"

namespace tarivox {
namespace {

using test::CartellaProgramma;
using test::SinkRegistrato;

std::string Valore(Radice r, const std::string& chiave, const std::string& nome) {
  return SettingsStore::Get(r).ReadString(chiave, nome).value_or("<none>");
}

TEST(Avvio, VersionConstantsOfEachEdition) {
  struct Caso {
    const char* codice;
    double versione;
    const char* testo;
    const char* registro;
  };
  const Caso casi[] = {{"FR", 5.0, "5.00 - FR", "5.00 - FR"},  {"EN", 5.0, "5.00 (en)", "5.00 (en)"},
                       {"ES", 5.03, "5.03 - ES", "5.00 - ES"}, {"PTB", 5.01, "5.01 - PTB", "5.00 - PTB"},
                       {"IT", 6.26, "6.26", "6.00"},           {"ITA", 6.26, "6.26", "6.00"}};
  for (const Caso& c : casi) {
    ImpostaVersioni(c.codice);
    EXPECT_EQ(VersioneProgramma(), c.versione) << c.codice;
    EXPECT_EQ(VersioneStr(), c.testo);
    EXPECT_EQ(VersioneRegistry(), c.registro);
    EXPECT_EQ(ChiaveRegistro(), std::string("\\SOFTWARE\\Kavro\\Tarivox\\") + c.registro);
  }
}

TEST(Avvio, RegistryReadsWriteTheirDefaultWhenTheValueIsMissing) {
  CartellaProgramma p(false);
  std::string t;
  EXPECT_FALSE(LeggiRegistro(Radice::User, "\\A\\B", "V", t));
  EXPECT_EQ(t, "");
  t = "predefinito";
  EXPECT_TRUE(LeggiRegistro(Radice::User, "\\A\\B", "V", t));
  EXPECT_EQ(Valore(Radice::User, "A\\B", "V"), "predefinito");
  // A value of any length is kept as it is, never replaced by the default:
  // a folder path of 300 characters is an ordinary setting here.
  for (size_t lunghezza : {size_t(254), size_t(255), size_t(300), size_t(4000)}) {
    const std::string lungo = "/home/m.rossi/" + std::string(lunghezza - 15, 'c') + "/";
    ASSERT_EQ(lungo.size(), lunghezza);
    ASSERT_TRUE(ScriviRegistro(Radice::User, "\\A\\B", "V", lungo));
    t = "corto";
    EXPECT_TRUE(LeggiRegistro(Radice::User, "\\A\\B", "V", t));
    EXPECT_EQ(t, lungo) << lunghezza;
    EXPECT_EQ(Valore(Radice::User, "A\\B", "V"), lungo) << lunghezza;
  }
}

TEST(Avvio, DatabaseEngineSettingsKeepLargerValues) {
  const std::string k = "SOFTWARE\\Borland\\Database Engine\\Settings\\SYSTEM\\INIT";
  struct Caso {
    const char *memoria, *handle, *memoriaDopo, *handleDopo;
  };
  const Caso casi[] = {{"2048", "100", "4096", "100"}, {"8192", "10", "8192", "64"},
                       {"abc", "", "4096", "64"},      {nullptr, nullptr, "4096", "64"}};
  for (const Caso& c : casi) {
    CartellaProgramma p(false);
    if (c.memoria) ScriviRegistro(Radice::Machine, k, "SHAREDMEMSIZE", c.memoria);
    if (c.handle) ScriviRegistro(Radice::Machine, k, "MAXFILEHANDLES", c.handle);
    ImpostaBDE();
    EXPECT_EQ(Valore(Radice::Machine, k, "SHAREDMEMSIZE"), c.memoriaDopo);
    EXPECT_EQ(Valore(Radice::Machine, k, "MAXFILEHANDLES"), c.handleDopo);
    EXPECT_EQ(Valore(Radice::Machine, k, "LOCAL SHARE"), "TRUE");
    EXPECT_EQ(Valore(Radice::Machine, k, "DEFAULT DRIVER"), "PARADOX");
    EXPECT_EQ(Valore(Radice::Machine, "SOFTWARE\\Borland\\Database Engine\\Settings\\DRIVERS\\DBASE\\TABLE CREATE",
                     "LEVEL"),
              "5");
  }
}

TEST(Avvio, EngineFilesAreRenamedByWhetherTheEngineIsInstalled) {
  const char* const nomi[] = {"bantam.dll",   "charset.cvb", "europe.btl",   "idapi32.dll",
                              "idasci32.dll", "idpdx32.dll", "idr20009.dll", "iddbas32.dll"};
  CartellaProgramma p(false);
  p.Scrivi("bantam.dll", "x");
  p.Scrivi("_europe.btl", "x");
  p.Scrivi("idapi32.dll", "x");
  p.Scrivi("_idapi32.dll", "x");  // a rename whose target exists is left alone
  // The engine folder lacks a file: the copies get their plain names back.
  for (const char* n : nomi)
    if (std::string(n) != "iddbas32.dll") p.Scrivi(std::string("bde/") + n, "x");
  ScriviRegistro(Radice::Machine, "\\SOFTWARE\\Borland\\Database Engine", "DLLPath", p.Cartella() + "bde\\");
  ControllaFileBDE(p.Cartella());
  EXPECT_TRUE(EsisteFile(p.Cartella() + "europe.btl"));
  EXPECT_TRUE(EsisteFile(p.Cartella() + "bantam.dll"));
  EXPECT_TRUE(EsisteFile(p.Cartella() + "_idapi32.dll"));
  // With all eight there, the program folder's copies step aside.
  p.Scrivi("bde/iddbas32.dll", "x");
  ScriviRegistro(Radice::Machine, "\\SOFTWARE\\Borland\\Database Engine", "DLLPath", p.Cartella() + "bde");
  ControllaFileBDE(p.Cartella());
  EXPECT_TRUE(EsisteFile(p.Cartella() + "_bantam.dll"));
  EXPECT_FALSE(EsisteFile(p.Cartella() + "bantam.dll"));
  EXPECT_TRUE(EsisteFile(p.Cartella() + "_europe.btl"));
  EXPECT_TRUE(EsisteFile(p.Cartella() + "idapi32.dll"));  // "_idapi32.dll" was already there
}

TEST(Avvio, LiraEuroRateIsRewrittenWhenItIsNotANumber) {
  const std::pair<const char*, const char*> casi[] = {
      {nullptr, "1936.27"}, {"1936,27", "1936.27"}, {"abc", "1936.27"}, {"1936.27", "1936.27"}, {"2000", "2000"}};
  for (const auto& [prima, dopo] : casi) {
    CartellaProgramma p(false);
    if (prima) ScriviRegistro(Radice::User, "\\Software\\Kavro\\euro", "CambioLiraEuro", prima);
    SinkRegistrato sink;
    LeggiCambioLiraEuro();
    EXPECT_EQ(Valore(Radice::User, "Software\\Kavro\\euro", "CambioLiraEuro"), dopo);
    EXPECT_TRUE(sink.messaggi.empty());
  }
}

TEST(Avvio, SettingsOfTheProgramAndItsVersion) {
  CartellaProgramma p(false);
  ImpostaVersioni("IT");
  RegistraAppPath();
  LeggiDBProvider();
  RegistraVersione();
  const std::string app = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\TARIVOX";
  EXPECT_EQ(Valore(Radice::Machine, app, ""), p.Cartella() + "tarivox");
  EXPECT_EQ(Valore(Radice::Machine, app, "Path"), p.Cartella().substr(0, p.Cartella().size() - 1));
  EXPECT_EQ(Valore(Radice::User, "SOFTWARE\\Kavro\\Tarivox\\6.00", ""), "Tarivox vers.6.26");
  EXPECT_EQ(Valore(Radice::User, "SOFTWARE\\Kavro\\Tarivox\\6.00", "DirProgramma"), p.Cartella());
  EXPECT_EQ(Valore(Radice::User, "SOFTWARE\\Kavro\\Tarivox\\6.00", "DBProvider"), "Microsoft.Jet.OLEDB.4.0");
  EXPECT_EQ(Valore(Radice::User, "SOFTWARE\\Kavro\\Tarivox", "VersioneRegistry"), "6.00");
  EXPECT_EQ(DirProgramma(), p.Cartella());
  // A provider set by the user is the one in force.
  ScriviRegistro(Radice::User, "\\SOFTWARE\\Kavro\\Tarivox\\6.00", "DBProvider", "Altro");
  LeggiDBProvider();
  EXPECT_EQ(DBProvider(), "Altro");
}

}  // namespace
}  // namespace tarivox

namespace tarivox {
namespace {

using test::CartellaProgramma;
using test::SinkRegistrato;

// Without the edition's language resources the "ATTENTION" message is the
// only one: the program ends with a status that says so, and the main window
// is never built (it would only show more messages about the same files).
TEST(Avvio, RisorseMancantiFinisconoSenzaFinestraPrincipale) {
  CartellaProgramma p(false);
  p.Scrivi("Calcora.RSYS", "[LANGUAGE]\r\nCurLang=FR\r\n");
  SinkRegistrato sink;
  bool finestra = false;
  const int esito = AvviaProgramma([&] {
    finestra = true;
    return 0;
  });
  ChiudiSplash();
  EXPECT_NE(esito, 0);
  EXPECT_FALSE(finestra);
  ASSERT_EQ(sink.messaggi.size(), 1u);
  EXPECT_EQ(sink.messaggi[0].titolo, "ATTENTION");
  EXPECT_EQ(sink.messaggi[0].testo.rfind("L10n - File not found! \r\n", 0), 0u) << sink.messaggi[0].testo;
}

// Qt's own texts follow the edition: the wizard of the Italian edition shows
// the standard file dialog with its buttons in Italian.
TEST(Avvio, IlWizardItalianoMostraIlDialogoDiQtInItaliano) {
  CartellaProgramma p;
  QStringList pulsanti;
  const int esito = AvviaProgramma([&] {
    TWinConvertitore f(nullptr, "Prova");
    f.show();
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialogo = qobject_cast<QFileDialog*>(w);
        if (!dialogo || !dialogo->isVisible()) continue;
        for (QAbstractButton* b : dialogo->findChildren<QDialogButtonBox*>().value(0)->buttons())
          pulsanti << b->text();
        dialogo->reject();
      }
    });
    f.BtnSfoglia->click();
    return 0;
  });
  ChiudiSplash();
  CaricaTraduzioniQt("");
  EXPECT_EQ(esito, 0);
  EXPECT_TRUE(pulsanti.contains(QStringLiteral("Annulla"))) << pulsanti.join('|').toStdString();
  EXPECT_TRUE(pulsanti.contains(QStringLiteral("&Apri"))) << pulsanti.join('|').toStdString();
}

// Started through a link in a folder of its own, with the Resources and the
// edition's settings file beside the link, the program takes that folder;
// a link elsewhere, or a name found through PATH, gives the real program.
TEST(Avvio, ProgramFolderOfALinkThatHasItsResources) {
  const std::string base = test::CartellaDiTest("avvio-link");
  const std::string vero = base + "build/tarivox";
  std::filesystem::create_directories(base + "build");
  std::filesystem::create_directories(base + "FR/Resources");
  std::filesystem::create_directories(base + "senza");
  std::ofstream(vero) << "x";
  std::filesystem::create_symlink(vero, base + "FR/tarivox");
  std::filesystem::create_symlink(vero, base + "senza/tarivox");
  EXPECT_EQ(PercorsoProgrammaAvviato(base + "FR/tarivox", vero), base + "FR/tarivox");
  EXPECT_EQ(PercorsoProgrammaAvviato(base + "senza/tarivox", vero), vero);
  EXPECT_EQ(PercorsoProgrammaAvviato("tarivox", vero), vero);
  // A relative path is taken from the current folder.
  const auto prima = std::filesystem::current_path();
  std::filesystem::current_path(base);
  EXPECT_EQ(PercorsoProgrammaAvviato("FR/tarivox", vero), base + "FR/tarivox");
  std::filesystem::current_path(prima);
}

}  // namespace
}  // namespace tarivox
