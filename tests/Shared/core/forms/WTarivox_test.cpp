// The base wizard form and the converter frame, driven offscreen through
// their buttons and edits, with a converter whose source is one code per line.
#include "Shared/core/forms/WTarivox.h"

#include <gtest/gtest.h>

#include <QProgressBar>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <filesystem>
#include <functional>

#include "Platform/tarivoxerror.h"
#include "Shared/core/forms/formtest.h"
#include "Shared/core/forms/winconvertitore.h"
#include "Shared/core/routines.h"
#include "Shared/core/textfile.h"

namespace tarivox {
namespace {

using test::App;

class TWinProva : public TWinConvertitore {
 public:
  explicit TWinProva(QWidget* owner = nullptr) : TWinConvertitore(owner, "Prova") {}

 protected:
  void LeggiPrezzario(TExportLivelli& exp, ContestoConversione& ctx) override {
    TextFileReader f(Sorgente());
    std::string riga;
    while (!f.AtEnd()) {
      ctx.ControllaAnnullamento();
      f.ReadLine(riga);
      if (riga.empty()) continue;
      if (riga == "GUASTO") throw TarivoxError("Riga illeggibile");
      if (riga.front() == '?') {
        ctx.Avviso("Riga " + riga + " lasciata fuori");
        continue;
      }
      exp.RecEP.Tariffa = riga;
      exp.RecEP.DesEstesa = "Voce " + riga;
      ScriviVoce(exp, ctx);
    }
    exp.ScriviDatiGenerali();
  }
};

const char* const kNomeNonValido =
    "Il nome del file/directory non \xE8 valido.\rSono ammessi solo: LETTERE (maiuscole e minuscole), SPAZIO, "
    "NUMERI, PARENTESI TONDE, TRATTINO [-], UNDERSCORE [_].";

class WizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    cartella = test::CartellaNuova("wizard");
    sorgente = cartella + "sorgente.txt";
    test::ScriviFile(sorgente, "A1\r\nA2\r\nA3\r\n");
    ImpostaUltimaCartella("");
  }
  // A form with an existing source chosen and an output named.
  std::unique_ptr<TWinProva> FormPronto(const std::string& uscita, const std::string& nome) {
    auto f = std::make_unique<TWinProva>();
    f->show();
    dialoghi.fileDaAprire = QString::fromStdString(sorgente);
    f->BtnSfoglia->click();
    dialoghi.esitoSalva = {1, QString::fromStdString(uscita), QString::fromStdString(nome)};
    f->BtnSfogliaNew->click();
    return f;
  }
  test::DialoghiFinti dialoghi;
  std::string cartella, sorgente;
};

TEST_F(WizardTest, SiApreSullaPrimaPaginaConIPulsantiDellInizio) {
  TWinProva f;
  f.show();
  EXPECT_EQ(f.windowTitle(), "Prova");
  EXPECT_EQ(f.PgcMain->currentWidget(), f.TbsImpostazioni);
  EXPECT_FALSE(f.BtnAvanti->isEnabled());
  EXPECT_FALSE(f.BtnIndietro->isEnabled());
  EXPECT_TRUE(f.BtnClose->isEnabled());
  EXPECT_TRUE(f.Chb_FgsRicANA->isHidden());
  EXPECT_TRUE(f.LblAttenzione->isHidden());
  EXPECT_FALSE(f.GrpImpostExport->isHidden());
  EXPECT_EQ(f.BtnAvanti->text(), "&Avanti >");
}

// The bar and the counter are drawn a few times a second, yet they count
// every step and show the last one.
TEST_F(WizardTest, IlProgressoContaOgniPassoEMostraLUltimo) {
  TWinProva f;
  f.show();
  f.PgbConversione->setRange(0, 5000);
  for (int i = 0; i < 10; ++i) f.AvanzaProgresso();
  EXPECT_EQ(f.PosizioneProgresso(), 10);
  EXPECT_FALSE(f.PgbConversione->isHidden());
  EXPECT_EQ(f.LblValCod->text(), "1") << "the first step is drawn, the next ones a few times a second";
  for (int i = 10; i < 5000; ++i) f.AvanzaProgresso();
  EXPECT_EQ(f.PosizioneProgresso(), 5000);
  EXPECT_EQ(f.PgbConversione->value(), 5000);
  EXPECT_EQ(f.LblValCod->text(), "5000");
  // A jump of the bar leaves the counter as it stands.
  f.ImpostaPosizioneProgresso(4000, false);
  EXPECT_EQ(f.PgbConversione->value(), 4000);
  EXPECT_EQ(f.LblValCod->text(), "5000");
}

TEST_F(WizardTest, NomeConCaratteriRifiutatiUnMessaggioPerCarattere) {
  struct {
    const char* scritto;
    const char* resta;
    size_t messaggi;
  } casi[] = {{"ab.c", "abc", 1}, {"a.b,c", "abc", 2}, {"Listino (2024)_v-1", "Listino (2024)_v-1", 0},
              {"..", "", 1}, {"prezzi\xE8", "prezzi", 1},
              // A name is no path: "../x" would write one folder up.
              {"../x", "x", 2}};
  TWinProva f;
  for (const auto& c : casi) {
    SCOPED_TRACE(c.scritto);
    test::Sink sink;
    f.EdtFileResult->setText(QTesto(c.scritto));
    EXPECT_EQ(f.EdtFileResult->text(), QTesto(c.resta));
    ASSERT_EQ(sink.messaggi.size(), c.messaggi);
    for (const auto& m : sink.messaggi) {
      EXPECT_EQ(m.testo, kNomeNonValido);
      EXPECT_EQ(m.titolo, "Messaggio");
      EXPECT_EQ(m.flags, mb::ICONINFORMATION | mb::TASKMODAL);
    }
  }
}

// Any folder the user can write to is an output folder, whatever its name:
// dots ("/home/m.rossi/"), hidden folders, accented letters; the first folder
// of the form and one chosen with the browse button pass the same check.
TEST_F(WizardTest, OgniCartellaScrivibileVaBene) {
  namespace fs = std::filesystem;
  for (const char* nome : {"m.rossi", ".nascosta", "Universit\xC3\xA0", "x.y/manca ancora"}) {
    SCOPED_TRACE(nome);
    const std::string scelta = cartella + nome + "/";
    if (std::string(nome).find("manca") == std::string::npos) fs::create_directories(scelta);
    test::Sink sink({id::OK});
    // Chosen with the browse button.
    {
      TWinProva f;
      dialoghi.esitoSalva = {1, QPercorso(scelta), QStringLiteral("prova")};
      f.BtnSfogliaNew->click();
      EXPECT_EQ(f.EdtPathCalcora->text(), QPercorso(scelta));
    }
    // The first folder of the form, the home folder.
    QByteArray casa = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(scelta));
    auto f = std::make_unique<TWinProva>();
    qputenv("HOME", casa);
    f->show();
    dialoghi.fileDaAprire = QString::fromStdString(sorgente);
    f->BtnSfoglia->click();
    f->EdtFileResult->setText(QStringLiteral("prova"));
    f->BtnAvanti->click();
    f->BtnAvanti->click();
    EXPECT_TRUE(fs::exists(scelta + "prova.XQXE"));
    // A missing folder is asked about (and made); nothing else is said.
    for (const auto& m : sink.messaggi) EXPECT_EQ(m.titolo, "ATTENZIONE!!!") << m.testo;
    EXPECT_EQ(sink.messaggi.size(), std::string(nome).find("manca") == std::string::npos ? 0u : 1u);
  }
}

// A folder the document cannot be written into is refused with the reason,
// chosen or first; a chosen one leaves the previous folder in place.
TEST_F(WizardTest, CartellaNonScrivibileRifiutataConIlMotivo) {
  // Not writable even for the administrator, who runs the tests on CI.
  const std::string chiusa = "/sys/";
  const std::string motivo =
      "Impossibile salvare il documento nella cartella \"/sys/\": non si hanno i permessi per scriverci.";
  {
    TWinProva f;
    const QString prima = f.EdtPathCalcora->text();
    test::Sink sink;
    dialoghi.esitoSalva = {1, QString::fromStdString(chiusa), QStringLiteral("prova")};
    f.BtnSfogliaNew->click();
    ASSERT_EQ(sink.messaggi.size(), 1u);
    EXPECT_EQ(sink.messaggi[0].testo, motivo);
    EXPECT_EQ(sink.messaggi[0].titolo, "ATTENZIONE!!!");
    EXPECT_EQ(f.EdtPathCalcora->text(), prima);
  }
  QByteArray casa = qgetenv("HOME");
  qputenv("HOME", QByteArray::fromStdString(chiusa));
  auto f = std::make_unique<TWinProva>();
  qputenv("HOME", casa);
  f->show();
  dialoghi.fileDaAprire = QString::fromStdString(sorgente);
  f->BtnSfoglia->click();
  f->EdtFileResult->setText(QStringLiteral("prova"));
  test::Sink sink;
  f->BtnAvanti->click();
  ASSERT_EQ(sink.messaggi.size(), 1u);
  EXPECT_EQ(sink.messaggi[0].testo, motivo);
  EXPECT_EQ(f->PgcMain->currentWidget(), f->TbsImpostazioni);
}

// Typing or pasting the path of an existing source counts as choosing it.
TEST_F(WizardTest, PercorsoScrittoAbilitaAvanti) {
  TWinProva f;
  f.show();
  struct {
    std::string testo;
    bool abilitato;
  } casi[] = {{sorgente, true}, {cartella + "manca.txt", false}, {cartella, false}, {"", false}, {sorgente, true}};
  for (const auto& c : casi) {
    f.EdtFileToConv->setText(QString::fromStdString(c.testo));
    EXPECT_EQ(f.BtnAvanti->isEnabled(), c.abilitato) << c.testo;
  }
}

TEST_F(WizardTest, SfogliaSorgente) {
  TWinProva f;
  f.show();
  ImpostaUltimaCartella("/ultima/");
  // Cancelled with nothing chosen: the forward button stays off.
  f.BtnSfoglia->click();
  ASSERT_EQ(dialoghi.aperture.size(), 1u);
  EXPECT_EQ(dialoghi.aperture[0].InitialDir, "/ultima/");
  EXPECT_FALSE(f.BtnAvanti->isEnabled());
  {
    test::Sink sink;
    dialoghi.fileDaAprire = QString::fromStdString(cartella + "manca.txt");
    f.BtnSfoglia->click();
    ASSERT_EQ(sink.messaggi.size(), 1u);
    EXPECT_EQ(sink.messaggi[0].testo, "Il file indicato non esiste");
    EXPECT_EQ(sink.messaggi[0].titolo, "ATTENZIONE!!!");
    EXPECT_FALSE(f.BtnAvanti->isEnabled());
  }
  dialoghi.fileDaAprire = QString::fromStdString(sorgente);
  f.BtnSfoglia->click();
  EXPECT_TRUE(f.BtnAvanti->isEnabled());
  EXPECT_EQ(f.EdtFileToConv->text().toStdString(), sorgente);
  EXPECT_EQ(LeggiUltimaCartella(), cartella);
  // Cancelled with a source already chosen: the choice stands.
  dialoghi.fileDaAprire.clear();
  f.BtnSfoglia->click();
  EXPECT_TRUE(f.BtnAvanti->isEnabled());
  EXPECT_EQ(f.EdtFileToConv->text().toStdString(), sorgente);
}

TEST_F(WizardTest, SfogliaDocumentoDaCreare) {
  TWinProva f;
  dialoghi.esitoSalva = {1, QString::fromStdString(cartella), QStringLiteral("prova.XQXE")};
  f.BtnSfogliaNew->click();
  ASSERT_EQ(dialoghi.salvataggi.size(), 1u);
  const OpzioniDlgOpenSave& o = dialoghi.salvataggi[0];
  EXPECT_EQ(o.Caption, "CREA NUOVO DOCUMENTO Calcora");
  EXPECT_EQ(o.Filter, "Documento di Calcora |*.XQXE");
  EXPECT_EQ(o.DialogMode, OpzioniDlgOpenSave::Modo::Save);
  EXPECT_FALSE(o.Preview);
  EXPECT_EQ(f.EdtPathCalcora->text().toStdString(), cartella);
  EXPECT_EQ(f.EdtFileResult->text(), "prova");
  EXPECT_EQ(LeggiUltimaCartella(), cartella);
  // Cancelled: nothing changes.
  dialoghi.esitoSalva = {2, QStringLiteral("/altra/"), QStringLiteral("altro")};
  f.BtnSfogliaNew->click();
  EXPECT_EQ(f.EdtFileResult->text(), "prova");
}

TEST_F(WizardTest, PassaggioDiPaginaEMessaggi) {
  auto f = FormPronto(cartella, "");
  {
    test::Sink sink;
    f->BtnAvanti->click();
    ASSERT_EQ(sink.messaggi.size(), 1u);
    EXPECT_EQ(sink.messaggi[0].testo, "Inserire un path e un nome per salvare il file convertito");
    EXPECT_EQ(sink.messaggi[0].titolo, "INFORMAZIONE");
    EXPECT_EQ(sink.messaggi[0].flags, mb::ICONINFORMATION | mb::TASKMODAL);
    EXPECT_EQ(f->PgcMain->currentWidget(), f->TbsImpostazioni);
  }
  std::string mancante = cartella + "nuova";
  f->EdtFileResult->setText("prova");
  f->EdtPathCalcora->setText(QString::fromStdString(mancante));
  std::string domanda = "La cartella \"" + mancante + "/\" non esiste \r\nvuoi crearla?";
  {
    test::Sink sink({id::CANCEL});
    f->BtnAvanti->click();
    ASSERT_EQ(sink.messaggi.size(), 1u);
    EXPECT_EQ(sink.messaggi[0].testo, domanda);
    EXPECT_EQ(sink.messaggi[0].titolo, "ATTENZIONE!!!");
    EXPECT_EQ(sink.messaggi[0].flags, mb::OKCANCEL | mb::ICONINFORMATION | mb::TASKMODAL);
    EXPECT_EQ(f->PgcMain->currentWidget(), f->TbsImpostazioni);
  }
  // The folder edit now ends with "/"; OK moves on without creating it
  // (the exporter creates it when it opens).
  EXPECT_EQ(f->EdtPathCalcora->text().toStdString(), mancante + "/");
  {
    test::Sink sink({id::OK});
    f->BtnAvanti->click();
    EXPECT_EQ(sink.messaggi.size(), 1u);
    EXPECT_EQ(f->PgcMain->currentWidget(), f->TbsConversione);
    EXPECT_EQ(f->BtnAvanti->text(), "Fine");
    EXPECT_TRUE(f->BtnIndietro->isEnabled());
    EXPECT_FALSE(std::filesystem::exists(mancante));
  }
  f->BtnIndietro->click();
  EXPECT_EQ(f->PgcMain->currentWidget(), f->TbsImpostazioni);
  EXPECT_EQ(f->BtnAvanti->text(), "Avanti >");
  EXPECT_FALSE(f->BtnIndietro->isEnabled());
}

TEST_F(WizardTest, ConversioneRiuscitaMostraIlFileEChiude) {
  auto f = FormPronto(cartella, "prova");
  test::Sink sink;
  f->BtnAvanti->click();
  f->BtnAvanti->click();
  ASSERT_EQ(dialoghi.risultati.size(), 1u);
  // The file as it was written: not upper-cased.
  std::string nome = cartella + "prova.XQXE";
  EXPECT_EQ(TestoCp1252(dialoghi.risultati[0]),
            "Ho creato il file\r\n" + nome + "\r\nche dovr\xE0 essere aperto con un programma della famiglia Calcora.");
  EXPECT_TRUE(sink.messaggi.empty());
  EXPECT_TRUE(dialoghi.coloriDellaForm[0]) << "a completed conversion shows the form's colours";
  EXPECT_TRUE(std::filesystem::exists(cartella + "prova.XQXE"));
  EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(f->result(), QDialog::Accepted);
}

// The reader's warnings reach the user with the run's end: one a line,
// ahead of the success text in the end-of-conversion box, and no other box.
TEST_F(WizardTest, AvvisiDellaCorsaNelBoxDiFine) {
  test::ScriviFile(sorgente, "A1\r\n?X\r\nA2\r\n?Y\r\n");
  auto f = FormPronto(cartella, "prova");
  test::Sink sink;
  f->BtnAvanti->click();
  f->BtnAvanti->click();
  ASSERT_EQ(dialoghi.risultati.size(), 1u);
  EXPECT_EQ(TestoCp1252(dialoghi.risultati[0]),
            "Riga ?X lasciata fuori\r\nRiga ?Y lasciata fuori\r\nHo creato il file\r\n" + cartella +
                "prova.XQXE\r\nche dovr\xE0 essere aperto con un programma della famiglia Calcora.");
  EXPECT_TRUE(sink.messaggi.empty());
  EXPECT_TRUE(std::filesystem::exists(cartella + "prova.XQXE"));
}

// What escapes a run reaches the wizard's last catch, which shows it as
// every error is shown: by its kind, caption and icon, the run interrupted.
TEST_F(WizardTest, ErroreSfuggitoAllaCorsaMostratoPerLaSuaForma) {
  class TWinGuasta : public TWinProva {
   public:
    std::function<void()> guasto;
    RisultatoConversione EseguiConversione() override {
      guasto();
      return {};
    }
  };
  const struct {
    const char* caso;
    std::function<void()> guasto;
    std::string testo, titolo;
    unsigned flags;
  } casi[] = {
      {"proprio", [] { throw TarivoxError("Manca il listino.", Didascalia::Attenzione).Proprio(mb::ICONWARNING); },
       "Manca il listino.", "ATTENZIONE!!!", mb::ICONWARNING},
      {"imprevisto", [] { throw TarivoxError("Tabella assente"); }, "Errore imprevisto\r\nTabella assente", "ERRORE",
       mb::ICONERROR},
      {"memoria", [] { throw std::bad_alloc(); }, "Errore imprevisto\r\nstd::bad_alloc", "ERRORE", mb::ICONERROR},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caso);
    TWinGuasta f;
    f.guasto = c.guasto;
    f.show();
    dialoghi.fileDaAprire = QString::fromStdString(sorgente);
    f.BtnSfoglia->click();
    dialoghi.esitoSalva = {1, QString::fromStdString(cartella), QStringLiteral("prova")};
    f.BtnSfogliaNew->click();
    dialoghi.risultati.clear();
    test::Sink sink;
    f.BtnAvanti->click();
    f.BtnAvanti->click();
    ASSERT_EQ(sink.messaggi.size(), 1u);
    EXPECT_EQ(sink.messaggi[0].testo, c.testo);
    EXPECT_EQ(sink.messaggi[0].titolo, c.titolo);
    EXPECT_EQ(sink.messaggi[0].flags, c.flags | mb::TASKMODAL);
    ASSERT_EQ(dialoghi.risultati.size(), 1u);
    EXPECT_EQ(dialoghi.risultati[0], "ATTENZIONE!!!\r\nConversione interrotta!!!");
  }
}

TEST_F(WizardTest, SorgenteIlleggibileLasciaLaFormUsabile) {
  auto f = FormPronto(cartella, "prova");
  f->BtnAvanti->click();
  std::filesystem::remove(sorgente);
  test::Sink sink;
  f->BtnAvanti->click();
  ASSERT_EQ(sink.messaggi.size(), 1u);
  EXPECT_EQ(sink.messaggi[0].titolo, "ERRORE");
  EXPECT_EQ(sink.messaggi[0].testo,
            "Impossibile aprire il file da convertire \"" + sorgente + "\".");
  ASSERT_EQ(dialoghi.risultati.size(), 1u);
  EXPECT_EQ(dialoghi.risultati[0], "ATTENZIONE!!!\r\nConversione interrotta!!!");
  EXPECT_FALSE(dialoghi.coloriDellaForm[0]);
  // Still open, back on the first page, nothing left reading "Annulla".
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->PgcMain->currentWidget(), f->TbsImpostazioni);
  EXPECT_EQ(f->BtnAvanti->text(), "&Avanti >");
  EXPECT_TRUE(f->BtnClose->isEnabled());
  EXPECT_FALSE(f->BtnIndietro->isEnabled());
  EXPECT_FALSE(std::filesystem::exists(cartella + "prova.XQXE"));
}

// The wait cursor is on while the source is read and off again before any
// message about the run; a reader's error is shown as such (not as a cancel),
// writes nothing and ends the form.
TEST_F(WizardTest, CursoreDiAttesaSoloDuranteLaLettura) {
  struct {
    const char* nome;
    const char* contenuto;
    const char* traccia;
    bool documento;
  } casi[] = {
      {"riuscita", "A1\r\nA2\r\n", "attesa;ripristina;", true},
      {"errore del lettore", "A1\r\nGUASTO\r\nA3\r\n",
       "attesa;ripristina;ERRORE:Errore imprevisto\r\nRiga illeggibile;", false},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    test::ScriviFile(sorgente, c.contenuto);
    std::string traccia;
    CursorHooks prima = SetCursorHooks({[&] { traccia += "attesa;"; }, [&] { traccia += "ripristina;"; }});
    MessageSink sinkPrima = SetMessageSink([&](const std::string& testo, const std::string& titolo, unsigned) {
      traccia += titolo + ":" + testo + ";";
      return id::OK;
    });
    std::string nome = std::string("c") + (c.documento ? "1" : "2");
    auto f = FormPronto(cartella, nome);
    f->BtnAvanti->click();
    traccia.clear();
    f->BtnAvanti->click();
    SetMessageSink(sinkPrima);
    SetCursorHooks(prima);
    EXPECT_EQ(traccia, c.traccia);
    ASSERT_FALSE(dialoghi.risultati.empty());
    EXPECT_EQ(dialoghi.risultati.back() == "ATTENZIONE!!!\r\nConversione interrotta!!!", !c.documento);
    EXPECT_EQ(std::filesystem::exists(cartella + nome + ".XQXE"), c.documento);
    EXPECT_FALSE(f->isVisible());
  }
}

// Italian users keep their lists in folders such as "Universit\u00e0": the
// source is found and read there, the first output folder (the home folder)
// is written into, and the success text names it.
TEST_F(WizardTest, PercorsiConLettereAccentate) {
  namespace fs = std::filesystem;
  const std::string accentata = cartella + "Universit\xC3\xA0/";  // as the file system spells it
  fs::create_directories(accentata);
  const std::string sorgenteAccentata = accentata + "listino.txt";
  test::ScriviFile(sorgenteAccentata, "A1\r\nA2\r\n");
  QByteArray casa = qgetenv("HOME");
  qputenv("HOME", QByteArray::fromStdString(accentata));
  TWinProva f;
  qputenv("HOME", casa);
  f.show();
  EXPECT_EQ(f.EdtPathCalcora->text(), QString::fromStdString(accentata));
  test::Sink sink;
  dialoghi.fileDaAprire = QString::fromStdString(sorgenteAccentata);
  f.BtnSfoglia->click();
  EXPECT_TRUE(f.BtnAvanti->isEnabled());
  f.EdtFileResult->setText("prova");
  f.BtnAvanti->click();
  f.BtnAvanti->click();
  EXPECT_TRUE(sink.messaggi.empty()) << sink.messaggi[0].testo;
  EXPECT_TRUE(fs::exists(accentata + "prova.XQXE"));
  ASSERT_EQ(dialoghi.risultati.size(), 1u);
  EXPECT_EQ(TestoCp1252(dialoghi.risultati[0]), "Ho creato il file\r\n" + cartella +
                                                    "Universit\xE0/prova.XQXE\r\nche dovr\xE0 essere aperto con un "
                                                    "programma della famiglia Calcora.");
}

TEST_F(WizardTest, AvviatoDalProgrammaDiComputo) {
  std::string atteso = cartella + "documento.qxe";
  test::Argomento arg(atteso);
  auto f = FormPronto("", "");
  f->EdtPathCalcora->setText(QString::fromStdString(cartella + "manca"));
  EXPECT_TRUE(f->GrpImpostExport->isHidden());
  EXPECT_FALSE(f->LblAttenzione->isHidden());
  test::Sink sink;
  // No output asked for, no question about the missing folder.
  f->BtnAvanti->click();
  EXPECT_TRUE(sink.messaggi.empty());
  ASSERT_EQ(f->PgcMain->currentWidget(), f->TbsConversione);
  f->BtnAvanti->click();
  EXPECT_TRUE(sink.messaggi.empty());
  ASSERT_EQ(dialoghi.risultati.size(), 1u);
  EXPECT_TRUE(dialoghi.risultati[0].startsWith("Ho convertito il file . Chiudere Tarivox"));
  // Written where the estimating product asked, with its extension changed.
  EXPECT_TRUE(std::filesystem::exists(cartella + "documento.XQXE"));
}

// The run's result names the document where the writer put it: the output
// folder and name, or the estimating product's document with its extension
// changed; and carries the reader's warnings.
TEST_F(WizardTest, IlRisultatoNominaIlDocumentoScritto) {
  test::ScriviFile(sorgente, "A1\r\n?X\r\n");
  const struct {
    const char* caso;
    std::string argomento, scritto;
  } casi[] = {
      {"dall'utente", "", cartella + "prova.XQXE"},
      {"dal programma di computo", cartella + "documento.qxe", cartella + "documento.XQXE"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caso);
    test::Argomento arg(c.argomento);
    auto f = FormPronto(cartella, "prova");
    test::Sink sink;
    const RisultatoConversione r = f->EseguiConversione();
    EXPECT_TRUE(r.Riuscita());
    EXPECT_EQ(r.scritti, std::vector<std::string>{c.scritto});
    EXPECT_TRUE(std::filesystem::exists(c.scritto));
    EXPECT_EQ(r.avvisi, std::vector<std::string>{"Riga ?X lasciata fuori"});
  }
}

// The switches "calcora" and "/noCtrlEsec" are no output path: the wizard
// asks for the output as after a start by the user, asks about a missing
// folder, and writes there; nothing goes to the working folder.
TEST_F(WizardTest, SwitchDiAvvioScrivonoDoveDiceLaProcedura) {
  namespace fs = std::filesystem;
  const fs::path lavoro = fs::current_path();
  for (const char* arg : {"calcora", "/noCtrlEsec"}) {
    SCOPED_TRACE(arg);
    const std::string corrente = test::CartellaNuova("corrente");
    fs::current_path(corrente);
    test::Argomento a(arg);
    const std::string uscita = cartella + "uscita-" + std::to_string(arg[0] == '/') + "/";
    auto f = FormPronto(uscita, "prova");
    EXPECT_FALSE(f->GrpImpostExport->isHidden());
    EXPECT_TRUE(f->LblAttenzione->isHidden());
    test::Sink sink({id::OK});
    f->BtnAvanti->click();
    ASSERT_EQ(sink.messaggi.size(), 1u);
    EXPECT_EQ(sink.messaggi[0].testo, "La cartella \"" + uscita + "\" non esiste \r\nvuoi crearla?");
    f->BtnAvanti->click();
    fs::current_path(lavoro);
    EXPECT_TRUE(fs::exists(uscita + "prova.XQXE"));
    EXPECT_TRUE(fs::is_empty(corrente));
    EXPECT_FALSE(fs::exists("/noCtrlEsec.XQXE"));
    ASSERT_EQ(dialoghi.risultati.size(), 1u);
    EXPECT_EQ(TestoCp1252(dialoghi.risultati[0]),
              "Ho creato il file\r\n" + uscita + "prova.XQXE\r\nche dovr\xE0 essere aperto con un programma della "
              "famiglia Calcora.");
    dialoghi.risultati.clear();
    fs::remove_all(corrente);
  }
}

}  // namespace
}  // namespace tarivox
