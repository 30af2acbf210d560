// The run that forms and driver share: how it ends on success, cancel,
// error, an empty source and a declined overwrite.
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
  EXPECT_EQ(e.messaggi[0].testo.rfind("Errore imprevisto\r\n", 0), 0u) << e.messaggi[0].testo;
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
