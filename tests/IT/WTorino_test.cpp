#include "IT/WTorino.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Platform/fileutil.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/lettura.h"
#include "Shared/core/traceexport.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

namespace fs = std::filesystem;

const char* const kCaption = "Listini CITTA' di TORINO";

std::string Campione() { return test::Dato("torino/PREZZI.TO"); }

EsitoConversione Esegui(const std::string& sorgente, const std::string& cartella, ContestoConversione& ctx,
                        const std::string& materiali = "si") {
  ProprietarioExportStandard proprietario;
  proprietario.CaricaTabSostituzioni();
  RichiestaLettura r{kCaption, sorgente, {{"materiali", materiali}}};
  return EseguiTorino(r, DestinazioneDocumento{cartella, "torino", &proprietario}, ctx);
}

std::vector<std::string> File(const std::string& cartella) {
  std::vector<std::string> v;
  for (const fs::directory_entry& f : fs::directory_iterator(cartella)) v.push_back(f.path().filename().string());
  std::sort(v.begin(), v.end());
  return v;
}

// The items the reader hands to each of the two exporters.
struct Tracce {
  std::vector<std::string> opere, materiali, avvisi;
};
Tracce Leggi(const std::string& sorgente, bool conMateriali = true, bool materialiScritti = true) {
  ProprietarioExportStandard proprietario;
  TExportTraccia opere(&proprietario), materiali(&proprietario);
  opere.ApriDocumento(0, 0);
  materiali.ApriDocumento(0, 0);
  ContestoConversione ctx;
  OpzioniTorino o;
  o.Materiali = conMateriali;
  LeggiPrezzarioTorino(o, sorgente, &opere, materialiScritti ? &materiali : nullptr, ctx);
  return {opere.Righe("VoceEP"), materiali.Righe("VoceEP"), ctx.Avvisi()};
}

// Both files of the sample (see data/genera_torino.py): the "A00" records
// passed over, the materials group and its sub-item in the materials file,
// the works groups and sub-items in the works file, group items with "@G"
// and sub-items with "@S" and no "@V", the short text of a sub-item made of
// its group's title and its own text, the DOS letters in Windows-1252, the
// general data in each file. UPDATE_GOLDEN=1 rewrites golden/torino*.qxe.
TEST(Torino, DueFileQxeComeIGolden) {
  const std::string u = test::CartellaTemporanea("torino-golden");
  ContestoConversione ctx;
  test::SinkRegistrato sink;
  ASSERT_EQ(Esegui(Campione(), u, ctx), EsitoConversione::Riuscita);
  EXPECT_TRUE(sink.Messaggi().empty());
  EXPECT_EQ(File(u), (std::vector<std::string>{"torino-Mat.qxe", "torino.qxe"}));
  const char* agg = std::getenv("UPDATE_GOLDEN");
  for (const char* nome : {"torino.qxe", "torino-Mat.qxe"}) {
    SCOPED_TRACE(nome);
    const std::string scritto = LeggiFile(u + nome);
    const std::string golden = std::string(TARIVOX_TEST_DATA) + "/golden/" + nome;
    if (agg && std::string(agg) == "1") std::ofstream(golden, std::ios::binary) << scritto;
    EXPECT_EQ(scritto, LeggiFile(golden));
  }
  // The files written, the materials file first, one a line, named as
  // they were written (not upper-cased).
  EXPECT_EQ(TestoConversioneRiuscitaTorino(false, u + "torino", RisultatoDi(EsitoConversione::Riuscita, ctx, "")),
            "Ho creato il file " + u + "torino-Mat.qxe" + "\r\n" + u + "torino.qxe" +
                " che dovr\xE0 essere aperto con un programma della famiglia Calcora.");
}

TEST(Torino, EdizioneDalNomeDelFile) {
  const struct {
    const char* sorgente;
    int edizione;
  } casi[] = {
      {"C:\\Torino\\PREZZI.TO", 1},  {"/dati/torino/Prezzi.To", 1}, {"/dati/prezzi.txt", 2},
      {"/dati/vecchi-prezzi.txt", 2}, {"/dati/LPAE030.TXT", 3},      {"/dati/listino.txt", 0},
      // Only the file's own name counts, not its folder's.
      {"/dati/prezzi.to/listino.txt", 0},
  };
  for (const auto& c : casi) EXPECT_EQ(EdizioneTorino(c.sorgente), c.edizione) << c.sorgente;
  EXPECT_EQ(DataEdizioneTorino(1), "01.01.1991");
  EXPECT_EQ(DataEdizioneTorino(2), "03.05.1993");
  EXPECT_EQ(DataEdizioneTorino(3), "01.07.1991");
}

TEST(Torino, PartiDelBlocco) {
  using R = std::vector<std::string>;
  const struct {
    R righe;
    BloccoTorino atteso;
  } casi[] = {
      {{}, {"", "", "", ""}},
      {{"Solo  titolo"}, {"Solo titolo", "Solo  titolo", "", ""}},
      {{"Titolo", "12"}, {"Titolo", "Titolo", "Titolo", "12"}},
      // Two lines, the second without a digit: the text and its unit, no price.
      {{"ultima senza prezzo", "m"}, {"ultima senza prezzo", "ultima senza prezzo", "m", ""}},
      {{"Titolo..", "m2", "12"}, {"Titolo.", "Titolo..", "m2", "12"}},
      // From four lines: the text is lines 2 to n-2; a "-" at the end of a
      // line (blanks after it allowed) joins the next line directly.
      {{"T", "Scavo in ter-", "reno  duro..", "m3", "7"}, {"T", "Scavo in terreno duro. ", "m3", "7"}},
      {{"T", "Intonaco a-   ", "rustico", "di malta", "m2", "8"}, {"T", "Intonaco arustico di malta ", "m2", "8"}},
  };
  for (const auto& c : casi) {
    const BloccoTorino b = ComponiBloccoTorino(c.righe);
    EXPECT_EQ(b.titolo, c.atteso.titolo);
    EXPECT_EQ(b.descrizione, c.atteso.descrizione);
    EXPECT_EQ(b.unita, c.atteso.unita);
    EXPECT_EQ(b.prezzo, c.atteso.prezzo);
  }
  EXPECT_EQ(PulisciBloccoTorino("a    b ... c"), "a b . c");
}

// A NUL byte in a block (data/genera_torino.py): the title's blanks and
// ".." are cleaned around it as anywhere else, the run ends, and the folder
// holds the two files and nothing else (the run once looped for ever and,
// stopped, left its temporary files behind).
TEST(Torino, UnNulNelBloccoNonFermaLaLettura) {
  const std::string s = test::Dato("torino/nul-prezzi.to");
  EXPECT_EQ(PulisciBloccoTorino(std::string("SCAVI\0  E  RINTERRI..", 21)), std::string("SCAVI\0 E RINTERRI.", 18));
  EXPECT_EQ(Leggi(s).opere,
            (std::vector<std::string>{
                "VoceEP 2 Gruppo=\"A01.002.\" DesEstesa=\"SCAVI\\x00  E  RINTERRI..\"",
                "VoceEP 3 SubVoce=\"A01/B\" DesRidotta=\"SCAVI\\x00 E RINTERRI. a mano\\x00..\" "
                "DesEstesa=\"a mano\\x00..\" UnMisura=\"m3\" Prezzo1=12500"}));
  const std::string u = test::CartellaTemporanea("torino-nul");
  ContestoConversione ctx;
  test::SinkRegistrato sink;
  ASSERT_EQ(Esegui(s, u, ctx), EsitoConversione::Riuscita);
  EXPECT_EQ(File(u), (std::vector<std::string>{"torino-Mat.qxe", "torino.qxe"}));
}

// A materials group and its sub-item, whose text begins with the first line
// of its block.
TEST(Torino, GruppoESottovoceDeiMateriali) {
  const std::string s = test::FileTemporaneo(
      "prezzi.to", {"P01001 000", "CALCI  E CEMENTI", "Leganti per", "malte", "", "", "01.01.1991", "P01001 A01 B",
                    "Cemento", "in sacchi da 50 kg", "q", "9800", "01.01.1991"});
  const Tracce t = Leggi(s);
  EXPECT_TRUE(t.opere.empty());
  EXPECT_EQ(t.materiali, (std::vector<std::string>{
                             "VoceEP 2 Gruppo=\"P01.001.\" DesEstesa=\"Leganti per malte \"",
                             "VoceEP 3 SubVoce=\"A01/B\" DesRidotta=\"CALCI E CEMENTI Cemento in sacchi da 50 kg\" "
                             "DesEstesa=\"Cemento in sacchi da 50 kg \" UnMisura=\"q\" Prezzo1=9800",
                         }));
}

// A sub-item number wider than its column is kept whole: "A100" was cut to
// "A10", and its letter lost, so it could clash with a real "A10".
TEST(Torino, CodiciDelleSottovoci) {
  const std::pair<const char*, const char*> casi[] = {
      {"A01002 A01 B", "A01/B"},
      {"A01002 A99 B", "A99/B"},
      {"A01002 A100 B", "A100/B"},
      {"A01002 A1000 C", "A1000/C"},
  };
  for (const auto& [codice, atteso] : casi) {
    SCOPED_TRACE(codice);
    const Tracce t = Leggi(test::FileTemporaneo("prezzi.to", {"A01002 000", "SCAVI", "01.01.1991", codice, "cento",
                                                              "m", "100", "01.01.1991"}));
    ASSERT_EQ(t.opere.size(), 2u);
    EXPECT_NE(t.opere[1].find(std::string("SubVoce=\"") + atteso + "\""), std::string::npos) << t.opere[1];
  }
}

// A title, a note and a date before the first record are no record (the
// title was once a materials group "PRE.ZZI.").
TEST(Torino, TitoloPrimaDelPrimoRecord) {
  const std::string s = test::FileTemporaneo(
      "prezzi.to", {"PREZZI CITTA DI TORINO 1991", "Note generali", "01.01.1991", "A01002 000", "SCAVI", "01.01.1991",
                    "A01002 A01 B", "a mano", "m3", "10", "01.01.1991"});
  const Tracce t = Leggi(s);
  EXPECT_TRUE(t.materiali.empty()) << t.materiali.front();
  EXPECT_EQ(t.opere, (std::vector<std::string>{
                         "VoceEP 2 Gruppo=\"A01.002.\" DesEstesa=\"SCAVI\"",
                         "VoceEP 3 SubVoce=\"A01/B\" DesRidotta=\"SCAVI a mano\" DesEstesa=\"a mano\" "
                         "UnMisura=\"m3\" Prezzo1=10",
                     }));
}

// The source is typed in the DOS code page: its letters reach the files in
// the program's own (and never the other way round).
TEST(Torino, TestiDalCodicePaginaDos) {
  // "Scavo profondit" a-grave "" in code page 850: byte 85 hex.
  const std::string s = test::FileTemporaneo(
      "prezzi.txt", {"A01001 000", "SCAVI \x8A PROFONDIT\xB7", "03.05.1993", "A01001 A01 A", "Scavo profondit\x85",
                     "m\xFD", "10", "03.05.1993"});
  const Tracce t = Leggi(s);
  ASSERT_EQ(t.opere.size(), 2u);
  EXPECT_EQ(t.opere[0], "VoceEP 2 Gruppo=\"A01.001.\" DesEstesa=\"SCAVI \\xE8 PROFONDIT\\xC0\"");
  EXPECT_EQ(t.opere[1],
            "VoceEP 3 SubVoce=\"A01/A\" DesRidotta=\"SCAVI \\xE8 PROFONDIT\\xC0 Scavo profondit\\xE0\" "
            "DesEstesa=\"Scavo profondit\\xE0\" UnMisura=\"m\\xB2\" Prezzo1=10");
}

// The percent sub-item, the materials box cleared, and a file the user
// chose not to write.
TEST(Torino, PercentualeEMaterialiEsclusi) {
  const std::string s = test::FileTemporaneo(
      "prezzi.to",
      {"P01001 000", "LEGANTI", "01.01.1991", "P01001 A01 B", "Calce", "t", "50", "01.01.1991", "A02002 000",
       "SCAVI", "01.01.1991", "A02002 A01 A", "Aumento", "per acqua", "%", "5", "01.01.1991"});
  const Tracce t = Leggi(s, false);
  EXPECT_TRUE(t.materiali.empty());
  EXPECT_EQ(t.opere, (std::vector<std::string>{
                         "VoceEP 2 Gruppo=\"A02.002.\" DesEstesa=\"SCAVI\"",
                         "VoceEP 3 SubVoce=\"A01/A\" DesRidotta=\"SCAVI Aumento per acqua (5%)\" "
                         "DesEstesa=\"Aumento per acqua  (5%)\" UnMisura=\"%\"",
                     }));
  // Materials asked for but their file not written: the works file is the
  // same.
  const Tracce n = Leggi(s, true, false);
  EXPECT_EQ(n.opere, t.opere);
}

// Prices by the Italian routine (the run once refused anything but whole
// numbers); a lone "-" is no price; a text that is no number is 0 and a
// warning names the sub-item, the text and its line.
TEST(Torino, Prezzi) {
  const struct {
    const char* prezzo;
    const char* atteso;  // the end of the sub-item's trace
    const char* avviso;  // the start of the one warning, empty for none
  } casi[] = {
      {"0012500", " Prezzo1=12500", ""},   {"12,50", " Prezzo1=12.5", ""},   {"12.50", " Prezzo1=12.5", ""},
      {"1.250", " Prezzo1=1250", ""},      {"-2,50", " Prezzo1=-2.5", ""},   {"1.234,56", " Prezzo1=1234.56", ""},
      {"-", "", ""},
      {"n.d.", "", "Il prezzo \"n.d.\" della voce \"A01001 A01 A\" non \xE8 un numero: la voce \xE8 scritta con prezzo 0."},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.prezzo);
    const Tracce t = Leggi(test::FileTemporaneo(
        "prezzi.txt", {"A01001 000", "SCAVI", "03.05.1993", "A01001 A01 A", "Scavo", "m3", c.prezzo, "03.05.1993"}));
    ASSERT_EQ(t.opere.size(), 2u);
    EXPECT_EQ(t.opere[1], std::string("VoceEP 3 SubVoce=\"A01/A\" DesRidotta=\"SCAVI Scavo\" DesEstesa=\"Scavo\" "
                                      "UnMisura=\"m3\"") + c.atteso);
    if (!*c.avviso) {
      EXPECT_TRUE(t.avvisi.empty()) << ::testing::PrintToString(t.avvisi);
      continue;
    }
    ASSERT_EQ(t.avvisi.size(), 1u);
    EXPECT_EQ(t.avvisi[0].rfind(c.avviso, 0), 0u) << t.avvisi[0];
    EXPECT_NE(t.avvisi[0].find("Riga: 7)"), std::string::npos) << t.avvisi[0];
  }
}

// The third edition has no materials file; its blocks end at "01.07.1991".
TEST(Torino, TerzaEdizioneSoloOpere) {
  const std::string s = test::FileTemporaneo(
      "LPAE030.TXT", {"P05001 000", "TUBI", "01.07.1991", "I05002 000", "CALDAIE", "01.07.1991", "I05002 A01 A",
                      "Caldaia murale", "cad", "900000", "01.07.1991"});
  const std::string u = test::CartellaTemporanea("torino-terza");
  ContestoConversione ctx;
  test::SinkRegistrato sink;
  ASSERT_EQ(Esegui(s, u, ctx), EsitoConversione::Riuscita);
  EXPECT_EQ(File(u), std::vector<std::string>{"torino.qxe"});
  const std::string opere = LeggiFile(u + "torino.qxe");
  EXPECT_EQ(opere.find("@GP05"), std::string::npos);
  EXPECT_NE(opere.find("@GI05.002.\r\n"), std::string::npos);
  EXPECT_NE(opere.find("@P900000|0|0|0|0\r\n"), std::string::npos);
  EXPECT_EQ(TestoConversioneRiuscitaTorino(false, "", RisultatoDi(EsitoConversione::Riuscita, ctx, "")),
            "Ho creato il file " + u + "torino.qxe" +
                " che dovr\xE0 essere aperto con un programma della famiglia Calcora.");
}

// Sources that are not a Turin list, or not a whole one: the error is shown,
// nothing is written, and the files already in the folder stay as they were.
TEST(Torino, ErroreNonToccaIFile) {
  const std::string u = test::CartellaTemporanea("torino-errori");
  const struct {
    std::string sorgente;
    std::string testo;
  } casi[] = {
      {test::FileTemporaneo("listino.txt", {"A01001 000", "X", "01.01.1991"}),
       "Non sono presenti file validi per la conversione"},
      {test::FileTemporaneo("prezzi.to", {"A01001 000", "SCAVI", "01.01.1991", "A01001 A01 A", "Scavo", "m3", "12"}),
       "Il file termina prima della riga \"01.01.1991\" che chiude la voce \"A01001 A01 A\": non "
       "\xE8 un listino della Citt\xE0 di Torino completo.\r\n(File: "},
      // No item: the program's own message, never an unexpected failure.
      {test::FileTemporaneo("prezzi.to", {"", "A01A00 000", "X", "01.01.1991"}),
       "Nel file da convertire non \xE8 stata trovata nessuna voce di prezzario."},
      {test::Dato("torino/manca-prezzi.to"), "Impossibile aprire il file \"" + test::Dato("torino/manca-prezzi.to") + "\""},
  };
  for (const char* nome : {"torino.qxe", "torino-Mat.qxe"}) ScriviFileAtomico(u + nome, "prima");
  for (const auto& c : casi) {
    SCOPED_TRACE(c.sorgente);
    ContestoConversione ctx;
    test::SinkRegistrato sink;
    EXPECT_EQ(Esegui(c.sorgente, u, ctx), EsitoConversione::Errore);
    // The overwrite questions, when the source names an edition, then the error.
    ASSERT_FALSE(sink.Messaggi().empty());
    EXPECT_EQ(sink.Messaggi().back().testo.rfind(c.testo, 0), 0u) << sink.Messaggi().back().testo;
    EXPECT_EQ(sink.Messaggi().back().titolo, "ERRORE");
    EXPECT_EQ(File(u), (std::vector<std::string>{"torino-Mat.qxe", "torino.qxe"}));
    for (const char* nome : {"torino.qxe", "torino-Mat.qxe"}) EXPECT_EQ(LeggiFile(u + nome), "prima");
  }
}

// A write that fails at any point, the last rename of the pair included,
// leaves both files as they were and nothing else; a cancel likewise.
TEST(Torino, IDueFileInsiemeONessuno) {
  const std::string u = test::CartellaTemporanea("torino-guasti");
  for (const char* nome : {"torino.qxe", "torino-Mat.qxe"}) ScriviFileAtomico(u + nome, "prima");
  bool riuscita = false;
  for (long n = 1; n < 20 && !riuscita; ++n) {
    SCOPED_TRACE(n);
    ContestoConversione ctx;
    test::SinkRegistrato sink;
    ImpostaGuastoScrittura(n);
    const EsitoConversione e = Esegui(Campione(), u, ctx);
    ImpostaGuastoScrittura(0);
    EXPECT_EQ(File(u), (std::vector<std::string>{"torino-Mat.qxe", "torino.qxe"}));
    if (e == EsitoConversione::Riuscita) {
      riuscita = true;
      // Four writes fail first: each file's lines and its rename.
      EXPECT_EQ(n, 5);
      break;
    }
    EXPECT_EQ(e, EsitoConversione::Errore);
    for (const char* nome : {"torino.qxe", "torino-Mat.qxe"}) EXPECT_EQ(LeggiFile(u + nome), "prima");
  }
  EXPECT_TRUE(riuscita);

  const std::string v = test::CartellaTemporanea("torino-annullato");
  ContestoConversione ctx;
  ctx.RichiediAnnullamento();
  EXPECT_EQ(Esegui(Campione(), v, ctx), EsitoConversione::Annullata);
  EXPECT_TRUE(fs::is_empty(v));
}

// The user keeps the existing materials file: the works file alone is
// written; keeping both ends the run with nothing read.
TEST(Torino, SovrascritturaRifiutata) {
  const std::string u = test::CartellaTemporanea("torino-rifiuto");
  for (const char* nome : {"torino.qxe", "torino-Mat.qxe"}) ScriviFileAtomico(u + nome, "prima");
  {
    ContestoConversione ctx;
    test::SinkRegistrato sink({id::CANCEL, id::OK});
    ASSERT_EQ(Esegui(Campione(), u, ctx), EsitoConversione::Riuscita);
    ASSERT_EQ(sink.Messaggi().size(), 2u);
    EXPECT_NE(sink.Messaggi()[0].testo.find("torino-Mat.qxe"), std::string::npos);
    EXPECT_EQ(LeggiFile(u + "torino-Mat.qxe"), "prima");
    EXPECT_EQ(LeggiFile(u + "torino.qxe"), LeggiFile(std::string(TARIVOX_TEST_DATA) + "/golden/torino.qxe"));
  }
  ScriviFileAtomico(u + "torino.qxe", "prima");
  ContestoConversione ctx;
  test::SinkRegistrato sink({id::CANCEL, id::CANCEL});
  EXPECT_EQ(Esegui(Campione(), u, ctx), EsitoConversione::Rifiutata);
  for (const char* nome : {"torino.qxe", "torino-Mat.qxe"}) EXPECT_EQ(LeggiFile(u + nome), "prima");
}

}  // namespace
}  // namespace tarivox
