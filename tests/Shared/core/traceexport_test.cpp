// The trace exporter that reader tests use: its lines and its refusal of
// calls out of order.
#include "Shared/core/traceexport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tarivox {
namespace {

TEST(TExportTraccia, RecordsACompleteRun) {
  TExportTraccia t;
  ASSERT_TRUE(t.ApriDocumento(0, RicalcoloAnalisi));
  const std::int32_t sc = t.AggiungiSuperCapitolo("A", "Scavi", "Scavi e \"rinterri\"");
  // AggiungiSuperCapitolo returned 1; it goes into the item so the trace shows IDSpCap=1.
  t.RecEP.IDSpCap = sc;
  t.RecEP.IDCap = t.AggiungiCapitolo("A.1", "", "Sbancamenti");
  // Editing the chapter through UltimoCapitolo is not traced here; it later appears as a second
  // Capitolo line marked "(modificato)", after the DatiGenerali line.
  t.UltimoCapitolo()->DesEstesa += " a sezione";
  t.RecDGAN.Spese = "13";
  t.ScriviDatiGeneraliAnalisi();
  t.RecAN.Tipo = 1;
  t.RecAN.IDEP = 5;
  t.RecAN.Descrizione = "Operaio\r\n";
  t.RecAN.Prezzo = "30.5";
  t.ScriviRigoAnalisi();
  t.RecEP.Tariffa = "A.1.001";
  t.RecEP.DesEstesa = "Scavo a sezione obbligata, profondit\xE0 2 m";
  t.RecEP.Prezzo1 = 12.5;
  t.RecEP.Prezzo2 = 0.00001;
  t.RecEP.Analisi = true;
  t.RecEP.Data = 46000;
  // ScriviVoceEP returns the item's id, 2 here and 3 for the next one. Its trace line lists only
  // the fields set on the record: Prezzo2 0.00001 is printed as 1E-5, and the CR LF and the
  // non-ASCII byte are printed as escape sequences.
  EXPECT_EQ(t.ScriviVoceEP(t.RecEP), 2);
  t.AzzeraRecord(0);
  EXPECT_EQ(t.ScriviVoceEP(t.RecEP), 3);  // a reset item shows no field
  // After the reset, only the field that was changed is listed: FlagBit9=0.
  t.RecEP.FlagBit9 = false;
  t.ScriviVoceEP(t.RecEP);
  t.RecVC.IDEP = 2;
  t.RecVC.RigoMis.Descrizione = "Muro";
  t.ScriviVoceComputo();
  // ImpostaValoreDG writes its own ValoreDG line, naming the element and the key.
  t.ImpostaValoreDG(ElementoDG::DGAnalisi, "SpeseUtili", "-1");
  t.RecDG.DesTarif = "Prezzario";
  t.RecDG.Valuta = "lire";
  t.ScriviDatiGenerali();
  t.ImpostaValoreDG(ElementoDG::DGDatiGenerali, "DesTarif", "Titolo");
  EXPECT_TRUE(t.SalvaDocumento());
  t.ChiudiDocumento();
  EXPECT_EQ(t.Testo(),
            "ApriDocumento Tipo=0 Ricalcolo=2147614720\n"
            "SuperCapitolo 1 Codice=\"A\" DesSintetica=\"Scavi\" DesEstesa=\"Scavi e \\\"rinterri\\\"\"\n"
            "Capitolo 1 Codice=\"A.1\" DesSintetica=\"\" DesEstesa=\"Sbancamenti\"\n"
            "DatiGeneraliAnalisi Spese=\"13\"\n"
            "RigoAnalisi Tipo=1 IDEP=5 Descrizione=\"Operaio\\r\\n\" Prezzo=\"30.5\"\n"
            "VoceEP 2 Tariffa=\"A.1.001\" DesEstesa=\"Scavo a sezione obbligata, profondit\\xE0 2 m\" Prezzo1=12.5 "
            "Prezzo2=1E-5 IDSpCap=1 IDCap=1 Analisi=1 Data=09/12/2025\n"
            "VoceEP 3\n"
            "VoceEP 4 FlagBit9=0\n"
            "VoceComputo IDEP=2 RigoMis.Descrizione=\"Muro\"\n"
            "ValoreDG DGAnalisi SpeseUtili=\"-1\"\n"
            "DatiGenerali DesTarif=\"Prezzario\" Valuta=\"lire\"\n"
            "Capitolo 1 DesEstesa=\"Sbancamenti a sezione\" (modificato)\n"
            "ValoreDG DGDatiGenerali DesTarif=\"Titolo\"\n"
            "SalvaDocumento\n"
            "ChiudiDocumento\n");
  // Righe filters by the first word of each line, so the modified chapter counts as a second
  // Capitolo line.
  EXPECT_EQ(t.Righe("VoceEP").size(), 3u);
  EXPECT_EQ(t.Righe("Capitolo").size(), 2u);
}

TEST(TExportTraccia, RefusesCallsOutOfOrder) {
  struct Caso {
    const char* nome;
    std::function<void(TExportTraccia&)> prima;
    std::function<void(TExportTraccia&)> errata;
  } casi[] = {
      {"item before the open", [](TExportTraccia&) {}, [](TExportTraccia& t) { t.ScriviVoceEP(t.RecEP); }},
      {"level before the open", [](TExportTraccia&) {},
       [](TExportTraccia& t) { t.AggiungiCapitolo("a", "b", "c"); }},
      {"second open", [](TExportTraccia& t) { t.ApriDocumento(0, 0); },
       [](TExportTraccia& t) { t.ApriDocumento(0, 0); }},
      {"item after the general data",
       [](TExportTraccia& t) {
         t.ApriDocumento(0, 0);
         t.ScriviDatiGenerali();
       },
       [](TExportTraccia& t) { t.ScriviVoceEP(t.RecEP); }},
      {"second general data",
       [](TExportTraccia& t) {
         t.ApriDocumento(0, 0);
         t.ScriviDatiGenerali();
       },
       [](TExportTraccia& t) { t.ScriviDatiGenerali(); }},
      {"save without general data", [](TExportTraccia& t) { t.ApriDocumento(0, 0); },
       [](TExportTraccia& t) { t.SalvaDocumento(); }},
      {"save with analysis rows no item took",
       [](TExportTraccia& t) {
         t.ApriDocumento(0, 0);
         // An analysis row waits for an item with the Analisi flag; an item without it leaves the
         // row pending, so a later save is refused.
         t.ScriviRigoAnalisi();
         t.ScriviVoceEP(t.RecEP);  // no analysis flag: the row still waits
         t.ScriviDatiGenerali();
       },
       [](TExportTraccia& t) { t.SalvaDocumento(); }},
      {"write after a cancel",
       [](TExportTraccia& t) {
         t.ApriDocumento(0, 0);
         t.AnnullaDocumento();
       },
       [](TExportTraccia& t) { t.ScriviVoceEP(t.RecEP); }},
      {"save after a cancel",
       [](TExportTraccia& t) {
         t.ApriDocumento(0, 0);
         t.AnnullaDocumento();
       },
       [](TExportTraccia& t) { t.SalvaDocumento(); }},
      {"anything after the close", [](TExportTraccia& t) { t.ChiudiDocumento(); },
       [](TExportTraccia& t) { t.ApriDocumento(0, 0); }},
      {"second close",
       [](TExportTraccia& t) {
         t.ApriDocumento(0, 0);
         t.ChiudiDocumento();
       },
       [](TExportTraccia& t) { t.ChiudiDocumento(); }},
  };
  for (const auto& c : casi) {
    TExportTraccia t;
    c.prima(t);
    // Each call out of order throws ErroreOrdineChiamate and also leaves a final trace line
    // beginning "ERRORE ".
    EXPECT_THROW(c.errata(t), ErroreOrdineChiamate) << c.nome;
    ASSERT_FALSE(t.Righe().empty()) << c.nome;
    EXPECT_EQ(t.Righe().back().rfind("ERRORE ", 0), 0u) << c.nome;
  }
}

TEST(TExportTraccia, DeclinedOpenAndCancelledRun) {
  TExportTraccia t;
  // With EsitoApertura false, ApriDocumento returns false, and the close is still traced after the
  // refused open.
  t.EsitoApertura = false;
  EXPECT_FALSE(t.ApriDocumento(0, 0));
  t.ChiudiDocumento();
  EXPECT_EQ(t.Testo(), "ApriDocumento Tipo=0 Ricalcolo=0\nChiudiDocumento\n");

  TExportTraccia u;
  ASSERT_TRUE(u.ApriDocumento(0, 0));
  u.ScriviVoceEP(u.RecEP);
  // A cancel keeps the items already traced and adds an AnnullaDocumento line; the close that
  // follows is still allowed.
  u.AnnullaDocumento();
  u.ChiudiDocumento();
  EXPECT_EQ(u.Testo(), "ApriDocumento Tipo=0 Ricalcolo=0\nVoceEP 2\nAnnullaDocumento\nChiudiDocumento\n");
}

}  // namespace
}  // namespace tarivox
