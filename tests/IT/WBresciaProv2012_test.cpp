/*
 * Checks the reader of the 2012 Brescia provincial price list, which reads a printed, column-laid
 * page text, by comparing the lines that test::Traccia returns after running Leggi over a source.
 * One test matches the whole trace of a data fixture, one calls the code normaliser directly, and
 * one table-driven test writes small temporary files and checks both the VoceEP lines and the
 * warnings. The shared constants kIntestazione and kPiePagina give the column header and the page
 * footer that the cases combine, since whether a line is read as an item depends on whether a
 * header has opened a table before it.
 */
#include "IT/WBresciaProv2012.h"

#include <gtest/gtest.h>

#include "Platform/tarivoxerror.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

// Adapts the reader to the signature Traccia calls. Every test here uses default
// OpzioniBresciaProv2012, so the expected lines hold only for default options.
void Leggi(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioBresciaProv2012(OpzioniBresciaProv2012{}, sorgente, exp, ctx);
}

const std::string kIntestazione = "Codice    Descrizione                       Umis     Prezzo";
const std::string kPiePagina = "Costruisci Bene S.P.A. - Via Xxxxx Nr. 20 - 24020 Xxxx (Bs)";

// The fixture walks the printed list's rules line by line (see data/genera_brescia.py).
TEST(BresciaProv2012, LeggeLeVociDellePagine) {
  // The expected trace opens with ApriDocumento, numbers items from 2, and ends with ValoreDG and
  // DatiGenerali. Unlike the Brescia397 trace, it has no SuperCapitolo or Capitolo lines and no
  // IDSpCap or IDCap on items. Prezzo1 is absent when the price is 0, as in item 6, whose price
  // sits in its note.
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      // Nothing before the first column header line.
      "VoceEP 2 Tariffa=\"01.01.01.01\" DesEstesa=\"Scavo di sbancamento\" UnMisura=\"m\\xB3\" Prezzo1=12.5",
      "VoceEP 3 Tariffa=\"01.01.01.02\" DesEstesa=\"Scavo a mano in terreno di qualsiasi natura\" "
      "UnMisura=\"m\\xB3\" Prezzo1=1234.5",
      // The note stays at the end over two continuation lines and a page
      // break; the "%" unit keeps its price. Double blanks are halved once.
      "VoceEP 4 Tariffa=\"01.02.03.04.a\" DesEstesa=\"Maggiorazione per notturno  eseguito in orario "
      "continuazione due della voce sopra (Percentuale del % 10.00)\" Prezzo1=10",
      // The line after the footer was not an item; a code without unit
      // keeps the unit column in its description.
      "VoceEP 5 Tariffa=\"01.03.07.06\" DesEstesa=\"Compenso a corpo\" Prezzo1=150",
      "VoceEP 6 Tariffa=\"01.04.01.01\" DesEstesa=\"Oneri di sicurezza (Percentuale del importo lavori 3%)\"",
      // The last item of the file is written.
      "VoceEP 7 Tariffa=\"01.05.01.01\" DesEstesa=\"Ultima voce della lista\" UnMisura=\"kg\" Prezzo1=2.01",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario opere edili della Provincia di BRESCIA\"",
  };
  // Whole-vector equality, so any added, dropped or reordered trace line fails this test.
  EXPECT_EQ(test::Traccia(Leggi, test::Dato("brescia2012.txt")), attese);
}

// Calls the normaliser without reading a file, so code formatting is checked apart from line
// parsing.
TEST(BresciaProv2012, NormalizzaCodice) {
  const std::pair<const char*, const char*> casi[] = {
      {"1.3.7.6", "01.03.07.06"},
      {"1.7.8.1.c", "01.07.08.01.c"},
      {"12.345.6", "12.345.06"},  // a longer piece stays whole
      {"3.9.107", "03.09.107"},
      {"1. 2.3.14.5.9", "01.02.03.14.05.09"},  // blanks go, a sixth part stays
      {"1.2.3.ab.7", "01.02.03.ab.07"},
      {"1.2", "01.02"},
  };
  // Streaming codice adds the raw input code to any failure message.
  for (const auto& [codice, atteso] : casi) EXPECT_EQ(NormalizzaCodiceBresciaProv2012(codice), atteso) << codice;
}

// Every item line is an item or a warning names it; prices by the Italian
// routine, a price that is no number 0 with a warning.
TEST(BresciaProv2012, RigheAiMarginiDellaTabella) {
  // One table row: a source written to its own temporary file, the VoceEP lines it must give in
  // order, and the warning it must raise.
  struct Caso {
    const char* nome;
    Righe sorgente;
    // Only VoceEP lines are listed, because Traccia gets "VoceEP" as its third argument. Item
    // numbers still start at 2, as in the full trace.
    Righe voci;
    // Matched whole against the single warning, unlike the Brescia397 test, which matches only a
    // start and a piece. '@' marks where the temporary file path goes, since warnings end with
    // "(File: path, Riga: n)".
    std::string avviso;  // a part of the one warning, empty for none
  } casi[] = {
      {"testo prima di ogni voce: nessuna voce senza codice",
       {"PREZZARIO 2012", kIntestazione, "  testo sciolto", "1.1.1.1 Voce   m   1,00"},
       {"VoceEP 2 Tariffa=\"01.01.01.01\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=1"},
       ""},
      {"una sola voce, ultima del file", {kIntestazione, "1.1.1.1 Voce   m   1,00"},
       {"VoceEP 2 Tariffa=\"01.01.01.01\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=1"},
       ""},
      {"righe di soli blank e righe vuote non toccano la descrizione",
       {kIntestazione, "1.1.1.1 Voce   m   1,00", "      ", "", "1.1.1.2 Altra   m   2"},
       {"VoceEP 2 Tariffa=\"01.01.01.01\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=1",
        "VoceEP 3 Tariffa=\"01.01.01.02\" DesEstesa=\"Altra\" UnMisura=\"m\" Prezzo1=2"},
       ""},
      {"intestazione senza \"Umis\": la voce fuori tabella e' nominata",
       {"Codice   Descrizione   Prezzo", "1.1.1.1 Voce   m   1,00", kIntestazione, "1.1.1.2 Voce   m   2,00"},
       {"VoceEP 2 Tariffa=\"01.01.01.02\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=2"},
       "La riga della voce \"1.1.1.1\" sta fuori da una tabella del prezzario e non \xE8 stata scritta (File: @, "
       "Riga: 2)"},
      {"prezzi all'italiana",
       {kIntestazione, "1.1.1.1 Voce   m   12.50", "1.1.1.2 Voce   m   1.250", "1.1.1.3 Voce   m   -2,50"},
       {"VoceEP 2 Tariffa=\"01.01.01.01\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=12.5",
        "VoceEP 3 Tariffa=\"01.01.01.02\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=1250",
        "VoceEP 4 Tariffa=\"01.01.01.03\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=-2.5"},
       ""},
      {"n.d.: 0 con un avviso", {kIntestazione, "1.1.1.1 Voce   m   1,00", "1.1.1.2 Voce   m   n.d."},
       {"VoceEP 2 Tariffa=\"01.01.01.01\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=1",
        "VoceEP 3 Tariffa=\"01.01.01.02\" DesEstesa=\"Voce\" UnMisura=\"m\""},
       "Il prezzo \"n.d.\" della voce \"01.01.01.02\" non \xE8 un numero: la voce \xE8 scritta con prezzo 0. (File: @, "
       "Riga: 3)"},
      {"unita' vuota, ultima voce senza prezzo",
       {kIntestazione, "1.1.1.6  Senza unita                               3,00", "1.1.1.12 Ultima senza prezzo  m"},
       {"VoceEP 2 Tariffa=\"01.01.01.06\" DesEstesa=\"Senza unita\" Prezzo1=3",
        "VoceEP 3 Tariffa=\"01.01.01.12\" DesEstesa=\"Ultima senza prezzo\" UnMisura=\"m\""},
       ""},
      {"prezzi con segno di valuta e unita' a un blank dal prezzo",
       {kIntestazione, "1.1.1.10 Prezzo euro                  m          \x80 8,00",
        "1.1.1.11 Prova                        m          L. 1.500", "1.1.1.13 Vicini   m 2,50"},
       {"VoceEP 2 Tariffa=\"01.01.01.10\" DesEstesa=\"Prezzo euro\" UnMisura=\"m\" Prezzo1=8",
        "VoceEP 3 Tariffa=\"01.01.01.11\" DesEstesa=\"Prova\" UnMisura=\"m\" Prezzo1=1500",
        "VoceEP 4 Tariffa=\"01.01.01.13\" DesEstesa=\"Vicini\" UnMisura=\"m\" Prezzo1=2.5"},
       ""},
      {"prezzo di piu' parole",
       {kIntestazione, "1.1.1.1 Prova                        m          12,50 al kg"},
       {"VoceEP 2 Tariffa=\"01.01.01.01\" DesEstesa=\"Prova\" UnMisura=\"m\""},
       "Il prezzo \"12,50 al kg\" della voce \"01.01.01.01\" non \xE8 un numero: la voce \xE8 scritta con prezzo 0. "
       "(File: @, Riga: 2)"},
      {"colonne a un solo blank: il codice apre la voce",
       {kIntestazione, "1.1.1.1 Scavo di sbancamento     m        1,00",
        "1.1.1.2 Scavo a sezione obbligata in terreno roccioso m 2,00", "1.1.1.3 Rinterro con sabbia 3,00",
        "1.1.1.4 Tubo diametro 150"},
       {"VoceEP 2 Tariffa=\"01.01.01.01\" DesEstesa=\"Scavo di sbancamento\" UnMisura=\"m\" Prezzo1=1",
        "VoceEP 3 Tariffa=\"01.01.01.02\" DesEstesa=\"Scavo a sezione obbligata in terreno roccioso\" "
        "UnMisura=\"m\" Prezzo1=2",
        "VoceEP 4 Tariffa=\"01.01.01.03\" DesEstesa=\"Rinterro con sabbia\" Prezzo1=3",
        "VoceEP 5 Tariffa=\"01.01.01.04\" DesEstesa=\"Tubo diametro 150\""},
       ""},
      {"voce di solo titolo fra due voci",
       {kIntestazione, "1.1.1.1 Scavo   m   1,00", "1.1.1.2 Voce di solo titolo", "1.1.1.3 Rinterro   m   3,00"},
       {"VoceEP 2 Tariffa=\"01.01.01.01\" DesEstesa=\"Scavo\" UnMisura=\"m\" Prezzo1=1",
        "VoceEP 3 Tariffa=\"01.01.01.02\" DesEstesa=\"Voce di solo titolo\"",
        "VoceEP 4 Tariffa=\"01.01.01.03\" DesEstesa=\"Rinterro\" UnMisura=\"m\" Prezzo1=3"},
       ""},
      {"voci rientrate di uno e piu' blank",
       {kIntestazione, "  1.1.1.1 Scavo di sbancamento     m        1,00", " 1.1.1.2 Rinterro     m        2,00"},
       {"VoceEP 2 Tariffa=\"01.01.01.01\" DesEstesa=\"Scavo di sbancamento\" UnMisura=\"m\" Prezzo1=1",
        "VoceEP 3 Tariffa=\"01.01.01.02\" DesEstesa=\"Rinterro\" UnMisura=\"m\" Prezzo1=2"},
       ""},
      {"voce a colonne strette fuori tabella: nominata",
       {"PREZZARIO 2012", "  1.1.1.0 Prima della tabella m 1,00", kIntestazione, "1.1.1.1 Voce   m   1,00"},
       {"VoceEP 2 Tariffa=\"01.01.01.01\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=1"},
       "La riga della voce \"1.1.1.0\" sta fuori da una tabella del prezzario e non \xE8 stata scritta (File: @, "
       "Riga: 2)"},
      {"unita' e prezzo sull'ultima riga della descrizione",
       {kIntestazione, "1.1.1.1 Scavo   m   1,00", "1.1.1.2 Muratura in mattoni pieni                ",
        "  a due teste                    m\xB2       3,00", "1.1.1.3 Maggiorazione", "  per notturno   %   10,00"},
       {"VoceEP 2 Tariffa=\"01.01.01.01\" DesEstesa=\"Scavo\" UnMisura=\"m\" Prezzo1=1",
        "VoceEP 3 Tariffa=\"01.01.01.02\" DesEstesa=\"Muratura in mattoni pieni a due teste\" UnMisura=\"m\\xB2\" "
        "Prezzo1=3",
        "VoceEP 4 Tariffa=\"01.01.01.03\" DesEstesa=\"Maggiorazione per notturno (Percentuale del % 10.00)\" "
        "Prezzo1=10"},
       ""},
      {"righe di testo con doppi blank: continuano la descrizione",
       {kIntestazione, "1.1.1.1 Scavo di sbancamento     m        1,00",
        "  eseguito con mezzi meccanici  compreso il carico", "anche  a mano", "1.1.1.2 Rinterro     m        2,00"},
       {"VoceEP 2 Tariffa=\"01.01.01.01\" DesEstesa=\"Scavo di sbancamento eseguito con mezzi meccanici compreso il "
        "carico anche a mano\" UnMisura=\"m\" Prezzo1=1",
        "VoceEP 3 Tariffa=\"01.01.01.02\" DesEstesa=\"Rinterro\" UnMisura=\"m\" Prezzo1=2"},
       ""},
      {"riga senza codice con un prezzo dopo una voce che ne ha gia' uno",
       {kIntestazione, "1.1.1.1 Scavo   m   1,00", "  nolo a parte   m   2,00"},
       {"VoceEP 2 Tariffa=\"01.01.01.01\" DesEstesa=\"Scavo nolo a parte m 2,00\" UnMisura=\"m\" Prezzo1=1"},
       "La riga senza codice \"nolo a parte   m   2,00\" ha un prezzo, ma la voce \"01.01.01.01\" sopra di essa ne "
       "ha gi\xE0 uno: la riga \xE8 aggiunta alla sua descrizione (File: @, Riga: 3)"},
      {"intestazione di colonna ripetuta in tabella", {kIntestazione, "1.1.1.1 Scavo   m   1,00", kIntestazione,
        "1.1.1.2 Rinterro   m   2,00"},
       {"VoceEP 2 Tariffa=\"01.01.01.01\" DesEstesa=\"Scavo\" UnMisura=\"m\" Prezzo1=1",
        "VoceEP 3 Tariffa=\"01.01.01.02\" DesEstesa=\"Rinterro\" UnMisura=\"m\" Prezzo1=2"},
       ""},
      {"voci con le parole del pie' di pagina e dell'intestazione",
       {kIntestazione, "1.1.1.1 Lamiera     m        1,00", "1.1.1.2 Foglio n. 3 di lamiera zincata     m   2,00",
        "1.1.1.3 Prezzo a Codice e Descrizione in Umis     cad        3,00", "1.1.1.4 Ultima     m        4,00"},
       {"VoceEP 2 Tariffa=\"01.01.01.01\" DesEstesa=\"Lamiera\" UnMisura=\"m\" Prezzo1=1",
        "VoceEP 3 Tariffa=\"01.01.01.02\" DesEstesa=\"Foglio n. 3 di lamiera zincata\" UnMisura=\"m\" Prezzo1=2",
        "VoceEP 4 Tariffa=\"01.01.01.03\" DesEstesa=\"Prezzo a Codice e Descrizione in Umis\" UnMisura=\"cad\" "
        "Prezzo1=3",
        "VoceEP 5 Tariffa=\"01.01.01.04\" DesEstesa=\"Ultima\" UnMisura=\"m\" Prezzo1=4"},
       ""},
      {"voce con le parole dell'intestazione fuori tabella: nominata",
       {"Foglio n. 1 di 2", "1.1.1.0 Prezzo a Codice e Descrizione in Umis   cad   3,00", kIntestazione,
        "1.1.1.1 Voce   m   1,00"},
       {"VoceEP 2 Tariffa=\"01.01.01.01\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=1"},
       "La riga della voce \"1.1.1.0\" sta fuori da una tabella del prezzario e non \xE8 stata scritta (File: @, "
       "Riga: 2)"},
      {"righe rientrate che aprono con una data, una misura, un riferimento: continuano il testo",
       {kIntestazione, "1.1.1.1 Calcestruzzo conforme al D.M.     m\xB3        100,00",
        "  14.01.2008 e alle norme UNI EN 206", "1.1.1.2 Porta interna     cad        200,00",
        "  0.80x2.10 con telaio", "1.1.1.3 Conforme al punto     m        3,00", "  5.1.2 del capitolato speciale",
        "1.1.1.4 Scavo come alla voce     m        4,00", "  1.1.1.9 maggiorato del 10%",
        "  1.1.1.5 Rientrata     m        5,00"},
       {"VoceEP 2 Tariffa=\"01.01.01.01\" DesEstesa=\"Calcestruzzo conforme al D.M. 14.01.2008 e alle norme UNI EN "
        "206\" UnMisura=\"m\\xB3\" Prezzo1=100",
        "VoceEP 3 Tariffa=\"01.01.01.02\" DesEstesa=\"Porta interna 0.80x2.10 con telaio\" UnMisura=\"cad\" "
        "Prezzo1=200",
        "VoceEP 4 Tariffa=\"01.01.01.03\" DesEstesa=\"Conforme al punto 5.1.2 del capitolato speciale\" "
        "UnMisura=\"m\" Prezzo1=3",
        "VoceEP 5 Tariffa=\"01.01.01.04\" DesEstesa=\"Scavo come alla voce 1.1.1.9 maggiorato del 10%\" "
        "UnMisura=\"m\" Prezzo1=4",
        "VoceEP 6 Tariffa=\"01.01.01.05\" DesEstesa=\"Rientrata\" UnMisura=\"m\" Prezzo1=5"},
       ""},
      {"colonne a un solo blank: prezzi all'italiana e unita' della lista",
       {kIntestazione, "1.1.1.2 Scavo in roccia m 1.250", "1.1.1.3 Scavo in roccia m 12.50",
        "1.1.1.4 Scavo in roccia m 12,50 \x80", "1.1.1.5 Scavo in roccia m 1 234,50", "1.1.1.7 Scavo in roccia m 12",
        "1.1.1.8 Nolo di ponteggio tubolare mese 12,00", "1.1.1.9 Fornitura di sabbia q.le 3,00",
        "1.1.1.10 Scavo in roccia m        2,00", "1.1.1.11 Tubo conforme UNI EN 206"},
       {"VoceEP 2 Tariffa=\"01.01.01.02\" DesEstesa=\"Scavo in roccia\" UnMisura=\"m\" Prezzo1=1250",
        "VoceEP 3 Tariffa=\"01.01.01.03\" DesEstesa=\"Scavo in roccia\" UnMisura=\"m\" Prezzo1=12.5",
        "VoceEP 4 Tariffa=\"01.01.01.04\" DesEstesa=\"Scavo in roccia\" UnMisura=\"m\" Prezzo1=12.5",
        "VoceEP 5 Tariffa=\"01.01.01.05\" DesEstesa=\"Scavo in roccia\" UnMisura=\"m\" Prezzo1=1234.5",
        "VoceEP 6 Tariffa=\"01.01.01.07\" DesEstesa=\"Scavo in roccia\" UnMisura=\"m\" Prezzo1=12",
        "VoceEP 7 Tariffa=\"01.01.01.08\" DesEstesa=\"Nolo di ponteggio tubolare\" UnMisura=\"mese\" Prezzo1=12",
        "VoceEP 8 Tariffa=\"01.01.01.09\" DesEstesa=\"Fornitura di sabbia\" UnMisura=\"q.le\" Prezzo1=3",
        "VoceEP 9 Tariffa=\"01.01.01.10\" DesEstesa=\"Scavo in roccia\" UnMisura=\"m\" Prezzo1=2",
        "VoceEP 10 Tariffa=\"01.01.01.11\" DesEstesa=\"Tubo conforme UNI EN 206\""},
       ""},
      {"colonne a un solo blank: n.d. e' 0 con un avviso",
       {kIntestazione, "1.1.1.6 Scavo in roccia m n.d."},
       {"VoceEP 2 Tariffa=\"01.01.01.06\" DesEstesa=\"Scavo in roccia\" UnMisura=\"m\""},
       "Il prezzo \"n.d.\" della voce \"01.01.01.06\" non \xE8 un numero: la voce \xE8 scritta con prezzo 0. (File: @, "
       "Riga: 2)"},
      {"un numero senza unita' in fondo a una riga del testo e' il prezzo solo se il testo finisce li'",
       {kIntestazione, "1.1.1.2 Muratura in blocchi", "  spessore cm  12",
        "  a due teste                    m\xB2       3,00", "1.1.1.3 Tubo", "  conforme UNI  206", "  in opera",
        "1.1.1.4 Voce", "  con testo     7,00", "1.3.7.6 Compenso", "  a corpo     150,00", "  compreso il trasporto"},
       {"VoceEP 2 Tariffa=\"01.01.01.02\" DesEstesa=\"Muratura in blocchi spessore cm 12 a due teste\" "
        "UnMisura=\"m\\xB2\" Prezzo1=3",
        "VoceEP 3 Tariffa=\"01.01.01.03\" DesEstesa=\"Tubo conforme UNI 206 in opera\"",
        "VoceEP 4 Tariffa=\"01.01.01.04\" DesEstesa=\"Voce con testo\" Prezzo1=7",
        "VoceEP 5 Tariffa=\"01.03.07.06\" DesEstesa=\"Compenso a corpo compreso il trasporto\" Prezzo1=150"},
       ""},
      {"riga del testo con \"Foglio n. ... di\": continua la voce, la tabella resta aperta",
       {kIntestazione, "1.1.1.1 Lamiera in acciaio     m\xB2        1,00", "  in Foglio n. 3 di spessore 8/10",
        "1.1.1.2 Seconda     m        2,00", "Foglio n. 2 di 3", "1.1.1.8 Dopo il piede     m        8,00",
        kIntestazione, "1.1.1.3 Terza     m        3,00"},
       {"VoceEP 2 Tariffa=\"01.01.01.01\" DesEstesa=\"Lamiera in acciaio in Foglio n. 3 di spessore 8/10\" "
        "UnMisura=\"m\\xB2\" Prezzo1=1",
        "VoceEP 3 Tariffa=\"01.01.01.02\" DesEstesa=\"Seconda\" UnMisura=\"m\" Prezzo1=2",
        "VoceEP 4 Tariffa=\"01.01.01.03\" DesEstesa=\"Terza\" UnMisura=\"m\" Prezzo1=3"},
       "La riga della voce \"1.1.1.8\" sta fuori da una tabella del prezzario e non \xE8 stata scritta (File: @, "
       "Riga: 6)"},
      {"voce senza prezzo fuori tabella: nominata",
       {kIntestazione, "1.1.1.1 Scavo     m        1,00", kPiePagina, "1.1.1.2 Voce di solo titolo",
        "  con testo     m     2,00", kIntestazione, "1.1.1.4 Quarta     m        4,00"},
       {"VoceEP 2 Tariffa=\"01.01.01.01\" DesEstesa=\"Scavo\" UnMisura=\"m\" Prezzo1=1",
        "VoceEP 3 Tariffa=\"01.01.01.04\" DesEstesa=\"Quarta\" UnMisura=\"m\" Prezzo1=4"},
       "La riga della voce \"1.1.1.2\" sta fuori da una tabella del prezzario e non \xE8 stata scritta (File: @, "
       "Riga: 4)"},
      {"codici 3.9.7 e 3.9.107", {kIntestazione, "3.9.7 Voce   m   1,00", "3.9.107 Altra   m   2,00"},
       {"VoceEP 2 Tariffa=\"03.09.07\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=1",
        "VoceEP 3 Tariffa=\"03.09.107\" DesEstesa=\"Altra\" UnMisura=\"m\" Prezzo1=2"},
       ""},
  };
  // Each case reads its own file and gets its own trace and warning list, so cases share no reader
  // state. SCOPED_TRACE names the failing case by nome.
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // The path is kept because it serves twice: as the source to read and as the text that
    // replaces '@' in the expected warning.
    const std::string file = test::FileTemporaneo("brescia2012.txt", c.sorgente);
    Righe avvisi;
    // Traccia fills avvisi with the warnings raised while reading, which are checked after the
    // item lines.
    EXPECT_EQ(test::Traccia(Leggi, file, "VoceEP", &avvisi), c.voci);
    std::string atteso = c.avviso;
    // Only the first '@' is replaced, which is enough because each expected warning names the file
    // once.
    if (const size_t k = atteso.find('@'); k != std::string::npos) atteso.replace(k, 1, file);
    // An empty avviso expects no warnings at all. A non-empty one expects exactly one, so an extra
    // warning, such as one raised for a line that should pass silently, fails the case.
    EXPECT_EQ(avvisi, atteso.empty() ? Righe{} : Righe{atteso});
  }
}

}  // namespace
}  // namespace tarivox
