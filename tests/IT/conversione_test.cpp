// The run that forms and driver share: how it ends on success, cancel,
// error, an empty source and a declined overwrite.
#include <algorithm>
#include "Shared/core/conversione.h"

#include <gtest/gtest.h>

#include "IT/WCCIAACuneo.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

struct Esecuzione {
  EsitoConversione esito;
  Righe chiamate;  // the trace lines that are not levels or items
  long voci = 0;
  std::vector<test::SinkRegistrato::Messaggio> messaggi;
};

Esecuzione Esegui(const std::string& sorgente, const std::function<void(ContestoConversione&)>& prepara = {},
                  bool apertura = true) {
  test::SinkRegistrato sink;
  ProprietarioExportStandard proprietario;
  TExportTraccia exp(&proprietario);
  exp.EsitoApertura = apertura;
  ContestoConversione ctx;
  if (prepara) prepara(ctx);
  Esecuzione e;
  e.esito = EseguiConversioneExport(
      exp, 0, RicalcoloAnalisi,
      [&] { LeggiPrezzarioCCIAACuneo(OpzioniCCIAACuneo{}, sorgente, exp, ctx); }, ctx);
  for (const std::string& r : exp.Righe())
    if (r.rfind("VoceEP", 0) == 0)
      ++e.voci;
    else if (r.find("Capitolo ") == std::string::npos && r.rfind("ValoreDG", 0) != 0)
      e.chiamate.push_back(r.substr(0, r.find(' ')));
  e.messaggi = sink.Messaggi();
  return e;
}

TEST(Conversione, RiuscitaSalvaEChiude) {
  Esecuzione e = Esegui(test::Dato("cuneo.txt"));
  EXPECT_EQ(e.esito, EsitoConversione::Riuscita);
  EXPECT_EQ(e.voci, 8);
  EXPECT_EQ(e.chiamate, (Righe{"ApriDocumento", "DatiGenerali", "SalvaDocumento", "ChiudiDocumento"}));
  EXPECT_TRUE(e.messaggi.empty());
}

TEST(Conversione, AnnullataDopoDueVociScartaIlDocumentoSenzaMessaggi) {
  Esecuzione e = Esegui(test::Dato("cuneo.txt"), [](ContestoConversione& ctx) {
    // The user's click arrives while the second item is being written.
    ctx.AllaPosizione = [&ctx](long) {
      if (ctx.VociScritte() == 2) ctx.RichiediAnnullamento();
    };
  });
  EXPECT_EQ(e.esito, EsitoConversione::Annullata);
  EXPECT_EQ(e.voci, 2);
  EXPECT_EQ(e.chiamate, (Righe{"ApriDocumento", "AnnullaDocumento", "ChiudiDocumento"}));
  EXPECT_TRUE(e.messaggi.empty());
}

TEST(Conversione, ErroreDelLettoreMostratoENonSalvato) {
  Esecuzione e = Esegui(test::CartellaTemporanea("x") + "manca.txt");
  EXPECT_EQ(e.esito, EsitoConversione::Errore);
  EXPECT_EQ(e.chiamate, (Righe{"ApriDocumento", "AnnullaDocumento", "ChiudiDocumento"}));
  ASSERT_EQ(e.messaggi.size(), 1u);
  EXPECT_EQ(e.messaggi[0].titolo, "ERRORE");
  // A source that is not there is the user's to mend: told as it is.
  EXPECT_EQ(e.messaggi[0].testo.rfind("Impossibile aprire il file \"", 0), 0u) << e.messaggi[0].testo;
  EXPECT_EQ(e.messaggi[0].flags, mb::ICONERROR | mb::TASKMODAL);
}

TEST(Conversione, SorgenteSenzaVociEUnErrore) {
  Esecuzione e = Esegui(test::Dato("cuneo_solo_intestazione.txt"));
  EXPECT_EQ(e.esito, EsitoConversione::Errore);
  EXPECT_EQ(e.chiamate, (Righe{"ApriDocumento", "DatiGenerali", "AnnullaDocumento", "ChiudiDocumento"}));
  ASSERT_EQ(e.messaggi.size(), 1u);
  EXPECT_EQ(e.messaggi[0].testo, kMsgNessunaVoce);
  EXPECT_EQ(e.messaggi[0].titolo, "ERRORE");
}

TEST(Conversione, ApertureRifiutataNonLegge) {
  Esecuzione e = Esegui(test::Dato("cuneo.txt"), {}, false);
  EXPECT_EQ(e.esito, EsitoConversione::Rifiutata);
  EXPECT_EQ(e.voci, 0);
  EXPECT_EQ(e.chiamate, (Righe{"ApriDocumento", "ChiudiDocumento"}));
}

// The success text names the file exactly as it was written: file names are
// not folded here, so "/DATI/PROVA.XQXE" would name a file that does not exist.
TEST(Conversione, TestiDiFine) {
  EXPECT_EQ(TestoConversioneRiuscitaXQXE(false, "/dati/m.rossi/Prova"),
            "Ho creato il file\r\n/dati/m.rossi/Prova.XQXE\r\nche dovr\xE0 essere aperto con un programma della "
            "famiglia Calcora.");
  EXPECT_EQ(TestoConversioneRiuscitaXQXE(false, "/dati/prova.XQXE"),
            "Ho creato il file\r\n/dati/prova.XQXE\r\nche dovr\xE0 essere aperto con un programma della famiglia "
            "Calcora.");
  EXPECT_EQ(TestoConversioneRiuscitaXQXE(true, "ignorato"),
            "Ho convertito il file . Chiudere Tarivox ed attendere l'apertura del file...\r\n\r\n   ATTENZIONE!!!\r\n"
            "L'operazione potrebbe richiedere alcuni minuti.");
  EXPECT_EQ(TestoConversioneInterrottaStandard(), "ATTENZIONE!!!\r\nConversione interrotta!!!");
}

}  // namespace
}  // namespace tarivox

namespace tarivox {
namespace {

// An exporter of a run with its own writer that records what the run asks
// of it; AnnullaDocumento can be made to fail as a disk can.
class ExportRegistrato : public TExportSuper {
 public:
  ExportRegistrato() : TExportSuper(nullptr) {}
  std::vector<std::string> chiamate;
  bool annullaFallisce = false;

  bool ApriDocumento(std::int16_t, FlagsRicalcolo) override { return Nota("Apri"), true; }
  bool SalvaDocumento() override { return Nota("Salva"), true; }
  std::int32_t ScriviVoceEP(const TRecEP&) override { return Nota("Voce"), 1; }
  void ScriviDatiGeneraliAnalisi() override {}
  void ScriviRigoAnalisi() override {}
  void ScriviDatiGenerali() override { Nota("DatiGenerali"); }
  void ScriviVoceComputo() override {}
  void AnnullaDocumento() override {
    Nota("Annulla");
    if (annullaFallisce) throw TarivoxError("Disco pieno");
  }
  void ChiudiDocumento() override { Nota("Chiudi"); }

 private:
  void Nota(const char* c) { chiamate.emplace_back(c); }
};

// A run with its own writer is guarded as the exporter's run: whatever ends
// it early (a cancel, our error, a std::exception of a library or of memory)
// discards the partial document and closes the exporter; every error is shown
// by its kind and none escapes to crash the program.
TEST(ScritturaPropria, OgniUscitaAnticipataScartaIlDocumento) {
  const struct {
    const char* caso;
    std::function<void()> scrivi;
    bool annullaFallisce;
    EsitoConversione esito;
    std::string messaggio;  // empty: no message
  } casi[] = {
      {"annullata", [] { throw OperazioneAnnullata(); }, false, EsitoConversione::Annullata, ""},
      {"errore", [] { throw TarivoxError("Riga illeggibile"); }, false, EsitoConversione::Errore,
       "Errore imprevisto\r\nRiga illeggibile"},
      {"memoria", [] { throw std::bad_alloc(); }, false, EsitoConversione::Errore,
       "Errore imprevisto\r\nstd::bad_alloc"},
      {"libreria", [] { throw std::runtime_error("xls: record troncato"); }, false, EsitoConversione::Errore,
       "Errore imprevisto\r\nxls: record troncato"},
      // Discarding fails as well: the error that ended the run is the one shown.
      {"scarto fallito", [] { throw TarivoxError("Riga illeggibile"); }, true, EsitoConversione::Errore,
       "Errore imprevisto\r\nRiga illeggibile"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caso);
    test::SinkRegistrato sink;
    ExportRegistrato exp;
    exp.annullaFallisce = c.annullaFallisce;
    EXPECT_EQ(EseguiScritturaPropria(
                  exp, 1, 0, [] {},
                  [&] {
                    exp.ScriviVoceEP(exp.RecEP);
                    c.scrivi();
                  }),
              c.esito);
    EXPECT_EQ(exp.chiamate, (Righe{"Apri", "Voce", "Annulla", "Chiudi"}));
    if (c.messaggio.empty()) {
      EXPECT_TRUE(sink.Messaggi().empty());
    } else {
      ASSERT_EQ(sink.Messaggi().size(), 1u);
      EXPECT_EQ(sink.Messaggi()[0].testo, c.messaggio);
      EXPECT_EQ(sink.Messaggi()[0].titolo, "ERRORE");
      EXPECT_EQ(sink.Messaggi()[0].flags, mb::ICONERROR | mb::TASKMODAL);
    }
  }
}

// What must be known before the exporter opens fails the same way: shown,
// nothing opened is left open.
TEST(ScritturaPropria, ErroreNellaPreparazione) {
  test::SinkRegistrato sink;
  ExportRegistrato exp;
  EXPECT_EQ(EseguiScritturaPropria(
                exp, 1, 0, [] { throw std::bad_alloc(); }, [] { FAIL() << "nothing is written"; }),
            EsitoConversione::Errore);
  EXPECT_EQ(exp.chiamate, (Righe{"Annulla", "Chiudi"}));
  ASSERT_EQ(sink.Messaggi().size(), 1u);
  EXPECT_EQ(sink.Messaggi()[0].testo, "Errore imprevisto\r\nstd::bad_alloc");
}

// The one edge: an error is shown by its kind (a failure under "Errore
// imprevisto" with the error icon, a message of the program's own as written
// with its own caption and icon), any other exception as a failure; the
// warnings of a run head its success text, one a line.
TEST(Resa, OgniEsitoPerLaSuaForma) {
  const struct {
    const char* caso;
    std::function<void()> mostra;
    std::string testo, titolo;
    unsigned flags;
  } casi[] = {
      {"imprevisto",
       [] { MostraErrore(TarivoxError("Tabella assente", Didascalia::Errore, Luogo{"a.mdb", "EP", 3, ""})); },
       "Errore imprevisto\r\nTabella assente\r\n(File: a.mdb, Tabella: EP, Riga: 3)", "ERRORE", mb::ICONERROR},
      {"proprio",
       [] { MostraErrore(TarivoxError("Indicare le tabelle.", Didascalia::Attenzione).Proprio(mb::ICONWARNING)); },
       "Indicare le tabelle.", "ATTENZIONE!!!", mb::ICONWARNING},
      {"std::exception", [] { MostraErrore(std::length_error("basic_string::_M_create")); },
       "Errore imprevisto\r\nbasic_string::_M_create", "ERRORE", mb::ICONERROR},
      {"TarivoxError come std::exception",
       [] {
         const std::exception& e = TarivoxError("Voce", Didascalia::Messaggio).Proprio(mb::ICONINFORMATION);
         MostraErrore(e);
       },
       "Voce", "Messaggio", mb::ICONINFORMATION},
      {"avviso", [] { MostraAvviso("Nessun listino", Didascalia::Informazione, mb::ICONINFORMATION); },
       "Nessun listino", "INFORMAZIONE", mb::ICONINFORMATION},
      {"edizione brasiliana",
       [] { MostraErrore(TarivoxError("Selecione um Banco de Dados.", Didascalia::Erro).Proprio(mb::ICONERROR)); },
       "Selecione um Banco de Dados.", "ERRO", mb::ICONERROR},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caso);
    test::SinkRegistrato sink;
    c.mostra();
    ASSERT_EQ(sink.Messaggi().size(), 1u);
    EXPECT_EQ(sink.Messaggi()[0].testo, c.testo);
    EXPECT_EQ(sink.Messaggi()[0].titolo, c.titolo);
    EXPECT_EQ(sink.Messaggi()[0].flags, c.flags | mb::TASKMODAL);
  }
  EXPECT_EQ(TestoRiuscitaConAvvisi({}, "Ho creato il file"), "Ho creato il file");
  EXPECT_EQ(TestoRiuscitaConAvvisi({"Riga 3 ignorata", "Riga 9 ignorata"}, "Ho creato il file"),
            "Riga 3 ignorata\r\nRiga 9 ignorata\r\nHo creato il file");
}

// Thousands of warnings still give a box that fits the screen: the first 20,
// then one line with how many more.
TEST(Resa, IlRiquadroFinaleMostraIPrimiVentiAvvisi) {
  std::vector<std::string> avvisi;
  for (int i = 1; i <= 3000; ++i) avvisi.push_back("Avviso " + std::to_string(i));
  const std::string t = TestoRiuscitaConAvvisi(avvisi, "Ho creato il file");
  EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 21);
  EXPECT_NE(t.find("Avviso 20\r\n\x85 e altri 2980 avvisi\r\nHo creato il file"), std::string::npos) << t;
  EXPECT_EQ(t.find("Avviso 21"), std::string::npos);
  avvisi.resize(20);
  EXPECT_EQ(TestoRiuscitaConAvvisi(avvisi, "x").find("altri"), std::string::npos);
}

// The run's result carries what the reader warned of and what was written,
// from the run's own context: two runs never share them.
TEST(Resa, IlRisultatoPortaAvvisiEDocumentiDellaSuaCorsa) {
  ContestoConversione prima, seconda;
  prima.Avviso("Riga 3 ignorata");
  prima.DocumentoScritto("/u/a.qxe");
  const RisultatoConversione a = RisultatoDi(EsitoConversione::Riuscita, prima, "/u/a");
  const RisultatoConversione b = RisultatoDi(EsitoConversione::Riuscita, seconda, "/u/b");
  EXPECT_TRUE(a.Riuscita());
  EXPECT_EQ(a.avvisi, Righe{"Riga 3 ignorata"});
  EXPECT_EQ(a.scritti, Righe{"/u/a.qxe"});
  EXPECT_EQ(a.nome, "/u/a");
  EXPECT_TRUE(b.avvisi.empty());
  EXPECT_TRUE(b.scritti.empty());
}

}  // namespace
}  // namespace tarivox
