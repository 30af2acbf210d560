#include "ES/bc3cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "ES/bc3loader.h"
#include "Platform/fileutil.h"
#include "Platform/settingsstore.h"
#include "Platform/tarivoxerror.h"

using namespace tarivox;
namespace fs = std::filesystem;

namespace {

const char* const kDatabase =
    "~V|Prueba|FIEBDC-3/2020|test|Ambitos\\Madrid\\Sevilla\\|ANSI|\r\n"
    "~K|\\3\\4\\5\\6\\7\\3\\EUR\\|\r\n"
    "~C|R##||Obra|\r\n"
    "~C|C1#||Cap\xEDtulo|\r\n"
    "~C|A|m2|Partida con acento: cami\xF3n|10\\20\\|010124|0|\r\n"
    "~C|B\\BSIN|kg|Material|1.5\\2.5\\|010124|3|\r\n"
    "~D|R##|C1#\\1\\1\\|\r\n"
    "~D|C1#|A\\1\\1\\|\r\n"
    "~D|A|B\\1\\2\\|\r\n"
    "~T|A|Texto largo\r\nde la partida|\r\n";

class CacheBC3 : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tarivox-bc3-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "cache");
    bc3_ = (dir_ / "PREZZI.bc3").string();
    Scrivi(kDatabase);
  }
  void TearDown() override {
    ImpostaGuastoScrittura(0);
    fs::remove_all(dir_);
  }
  void Scrivi(const std::string& testo) {
    std::ofstream(bc3_, std::ios::binary) << testo;
  }
  OpzioniCaricamentoBC3 Opzioni(std::vector<int> scelta, std::vector<std::vector<int>>* offerte = nullptr) {
    OpzioniCaricamentoBC3 o;
    o.cartellaCache = (dir_ / "cache").string();
    o.scelta = [scelta, offerte](const std::vector<std::string>&, const std::vector<int>& scelti) {
      if (offerte) offerte->push_back(scelti);
      return std::optional<std::vector<int>>(scelta);
    };
    return o;
  }
  std::string FileCache() const { return (dir_ / "cache" / "PREZZI.bc3QX").string(); }
  size_t FileInCache() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir_ / "cache"), fs::directory_iterator()));
  }

  fs::path dir_;
  std::string bc3_;
};

void StessoContenuto(const DatabaseBC3& a, const DatabaseBC3& b) {
  EXPECT_EQ(a.Sinonimi, b.Sinonimi);
  ASSERT_EQ(a.Concetti.size(), b.Concetti.size());
  for (size_t i = 0; i < a.Concetti.size(); ++i) EXPECT_EQ(a.TestoConcetto(a.Concetti[i]), b.TestoConcetto(b.Concetti[i]));
  ASSERT_EQ(a.RegD.size(), b.RegD.size());
  for (size_t i = 0; i < a.RegD.size(); ++i) EXPECT_EQ(a.RegD[i].Testo, b.RegD[i].Testo);
  ASSERT_EQ(a.Cds_EP.size(), b.Cds_EP.size());
  for (size_t i = 0; i < a.Cds_EP.size(); ++i) {
    const VoceEP &x = a.Cds_EP[i], &y = b.Cds_EP[i];
    EXPECT_EQ(x.Tariffa(), y.Tariffa());
    EXPECT_EQ(x.DesRidotta(), y.DesRidotta());
    EXPECT_EQ(x.DesEstesa(), y.DesEstesa());
    EXPECT_EQ(x.UnMisura(), y.UnMisura());
    EXPECT_EQ(x.Prezzo, y.Prezzo);
    EXPECT_EQ(x.Data, y.Data);
    EXPECT_EQ(x.Tipo, y.Tipo);
    EXPECT_EQ(x.IsPar, y.IsPar);
  }
  ASSERT_EQ(a.CDS_Capitoli.size(), b.CDS_Capitoli.size());
  for (size_t i = 0; i < a.CDS_Capitoli.size(); ++i) {
    EXPECT_EQ(a.CDS_Capitoli[i].ID, b.CDS_Capitoli[i].ID);
    EXPECT_EQ(a.CDS_Capitoli[i].ID_Parent, b.CDS_Capitoli[i].ID_Parent);
    EXPECT_EQ(a.CDS_Capitoli[i].Descrizione, b.CDS_Capitoli[i].Descrizione);
    EXPECT_EQ(a.CDS_Capitoli[i].IdxCap, b.CDS_Capitoli[i].IdxCap);
  }
  EXPECT_EQ(a.RegV, b.RegV);
  EXPECT_EQ(a.RegK, b.RegK);
  EXPECT_EQ(a.IndiciPrezzi, b.IndiciPrezzi);
  EXPECT_EQ(a.EtichetteAmbiti, b.EtichetteAmbiti);
  EXPECT_EQ(a.NumeroAmbiti(), b.NumeroAmbiti());
  EXPECT_EQ(a.DecimaliPrezzo, b.DecimaliPrezzo);
  EXPECT_EQ(a.DecimaliRendimento, b.DecimaliRendimento);
  EXPECT_EQ(a.DecimaliImporto, b.DecimaliImporto);
  EXPECT_EQ(a.Avvisi, b.Avvisi);
}

}  // namespace

TEST_F(CacheBC3, SecondOpeningComesFromTheCacheWithTheSameDatabase) {
  std::vector<std::vector<int>> offerte;
  CaricatoreBC3 c(Opzioni({2, 1}, &offerte));
  DatabaseBC3 primo = c.Carica(bc3_);
  EXPECT_FALSE(c.DaCache());
  EXPECT_TRUE(c.AvvisoCache().empty());
  EXPECT_TRUE(EsisteFile(FileCache()));
  EXPECT_EQ(FileInCache(), 1u);  // no temporary left behind

  DatabaseBC3 secondo = c.Carica(bc3_);
  EXPECT_TRUE(c.DaCache());
  StessoContenuto(primo, secondo);
  // The choice is offered again with the cached columns.
  ASSERT_EQ(offerte.size(), 2u);
  EXPECT_TRUE(offerte[0].empty());
  EXPECT_EQ(offerte[1], (std::vector<int>{2, 1}));
  // The restored database answers lookups.
  ASSERT_NE(secondo.CercaConcetto("a"), nullptr);
  EXPECT_EQ(secondo.CercaConcetto("BSIN"), secondo.CercaConcetto("B"));
  EXPECT_EQ(secondo.CercaConcetto("A")->TestoEsteso(), "Texto largo\r\nde la partida");
  EXPECT_EQ(secondo.DecimaliPrezzo, 3);
  EXPECT_EQ(secondo.Cds_EP[0].Prezzo[0], 20);
}

TEST_F(CacheBC3, AnyChangeOfTheBytesRefreshesTheCache) {
  CaricatoreBC3 c(Opzioni({1}));
  c.Carica(bc3_);
  // A blank more inside a description is a change of the file.
  std::string t = kDatabase;
  t.replace(t.find("Material"), 8, "Mate rial");
  Scrivi(t);
  DatabaseBC3 db = c.Carica(bc3_);
  EXPECT_FALSE(c.DaCache());
  EXPECT_EQ(db.CercaConcetto("B")->Riassunto, "Mate rial");
  db = c.Carica(bc3_);
  EXPECT_TRUE(c.DaCache());
  EXPECT_EQ(db.CercaConcetto("B")->Riassunto, "Mate rial");
  // A change that keeps the size is found by the hash.
  t.replace(t.find("1.5\\2.5"), 3, "9.5");
  Scrivi(t);
  db = c.Carica(bc3_);
  EXPECT_FALSE(c.DaCache());
  EXPECT_EQ(db.CercaConcetto("B")->Prezzo, "9.5\\2.5\\");
}

// The check value of a file read a piece at a time is the value of its bytes
// read whole, wherever the pieces end.
TEST_F(CacheBC3, TheCheckValueReadInPiecesIsTheValueOfTheWholeFile) {
  std::string t;
  for (size_t n : {size_t{0}, size_t{31}, size_t{32}, size_t{1} << 20, (size_t{1} << 20) + 5, (size_t{3} << 20) + 17}) {
    SCOPED_TRACE(n);
    t.resize(n);
    for (size_t i = 0; i < n; ++i) t[i] = static_cast<char>((i * 131 + n) & 0xFF);
    Scrivi(t);
    std::optional<ImprontaBC3> letta = ImprontaFileBC3(bc3_);
    ASSERT_TRUE(letta.has_value());
    EXPECT_EQ(*letta, CalcolaImpronta(t));
  }
  EXPECT_FALSE(ImprontaFileBC3((dir_ / "manca.bc3").string()).has_value());
  EXPECT_FALSE(ImprontaFileBC3(dir_.string()).has_value());  // a folder
}

TEST_F(CacheBC3, ABrokenCacheIsProcessedAfreshAndRewritten) {
  CaricatoreBC3 c(Opzioni({1}));
  DatabaseBC3 buono = c.Carica(bc3_);
  const std::string intero = LeggiFile(FileCache());
  // The first item's date as the cache holds it (length, text), then its
  // type (given, 0) and its empty chapter code.
  using namespace std::string_literals;
  const std::string data = "\x08\0\0\0" "01/01/24"s, tipo = "\x01\0\0\0\0"s, vuoto = "\0\0\0\0"s;
  const size_t voce = intero.find(data + tipo + vuoto);
  ASSERT_NE(voce, std::string::npos);
  const std::string danni[] = {
      // A date longer than any date an item holds, the rest in place.
      std::string(intero).replace(voce, data.size(), "\x0b\0\0\0" "01/01/24/24"s),
      // A chapter code, which no item is written with.
      std::string(intero).replace(voce + data.size() + tipo.size(), vuoto.size(), "\x02\0\0\0" "C1"s),
      intero.substr(0, intero.size() / 2),                // cut short
      intero.substr(0, intero.size() - 1),                // last byte missing
      "rubbish",                                          // not a cache
      std::string(intero).replace(18, 1, 1, static_cast<char>(kVersioneCacheBC3 + 1)),  // another version
  };
  for (const auto& d : danni) {
    ScriviFileAtomico(FileCache(), d);
    DatabaseBC3 db = c.Carica(bc3_);
    EXPECT_FALSE(c.DaCache());
    StessoContenuto(buono, db);
    EXPECT_EQ(LeggiFile(FileCache()), intero);
  }
}

// A cache of the right size and shape whose bytes were changed afterwards
// (by the disk or a copy) is not used: one byte anywhere after the header
// makes the load start afresh and write the file again.
TEST_F(CacheBC3, ACacheWithOneByteChangedIsProcessedAfreshAndRewritten) {
  CaricatoreBC3 c(Opzioni({1}));
  const DatabaseBC3 buono = c.Carica(bc3_);
  const std::string intero = LeggiFile(FileCache());
  using namespace std::string_literals;
  struct Danno {
    const char* dove;
    size_t posto;
    char byte;
  };
  const size_t testo = intero.find("cami\xF3n"), prezzo = intero.find("\0\0\0\0\0\0\x24\x40"s),
               capitolo = intero.rfind("Cap\xEDtulo");
  ASSERT_NE(testo, std::string::npos);
  ASSERT_NE(prezzo, std::string::npos);
  ASSERT_LT(intero.find("Cap\xEDtulo"), capitolo);  // the summary in the text block, the chapter's row after it
  const Danno danni[] = {
      {"a summary in the text block", testo + 3, 'o'},
      {"A's price 10 made 19", prezzo + 6, '\x33'},
      {"a chapter's description", capitolo, 'K'},
      {"the stored hash", intero.size() - 12, static_cast<char>(intero[intero.size() - 12] ^ 0x01)},
  };
  for (const Danno& d : danni) {
    SCOPED_TRACE(d.dove);
    ASSERT_NE(intero[d.posto], d.byte);
    std::string guasto = intero;
    guasto[d.posto] = d.byte;
    ScriviFileAtomico(FileCache(), guasto);
    DatabaseBC3 db = c.Carica(bc3_);
    EXPECT_FALSE(c.DaCache());
    StessoContenuto(buono, db);
    EXPECT_EQ(LeggiFile(FileCache()), intero);
  }
}

// A cache far larger than one read of its structure, whose texts and rows
// end anywhere in a 32-byte block, written in pieces and read in others: the
// hash of its bytes does not depend on where the pieces end, and one byte
// changed anywhere, early or late, is found.
TEST_F(CacheBC3, ALargeCacheWrittenAndReadInPiecesIsUsedAndCheckedWhole) {
  std::string testo = "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~C|R##||Obra|\r\n~D|R##|";
  for (int i = 0; i < 30000; ++i) testo += "P" + std::to_string(i) + "\\1\\1\\";
  testo += "|\r\n";
  for (int i = 0; i < 30000; ++i)
    testo += "~C|P" + std::to_string(i) + "|m2|" + std::string(1 + i % 37, 'a' + i % 26) + "|1.5|010124|0|\r\n";
  const DatabaseBC3 db = ElaboraBC3(testo, {}, ControlloCaricamento{});
  ASSERT_EQ(db.Cds_EP.size(), 30000u);
  SalvaCache(FileCache(), ImprontaBC3{1, 2}, db);
  ASSERT_GT(fs::file_size(FileCache()), 2u << 20);
  std::optional<DatabaseBC3> letto = CaricaCache(FileCache(), ImprontaBC3{1, 2});
  ASSERT_TRUE(letto.has_value());
  StessoContenuto(db, *letto);

  const std::string intero = LeggiFile(FileCache());
  const std::string guasto = (dir_ / "guasto").string();
  for (size_t posto : {size_t{46}, intero.size() / 3, intero.size() / 2, intero.size() - 1000, intero.size() - 12}) {
    for (unsigned char x : {0x01, 0x80}) {
      SCOPED_TRACE(::testing::Message() << posto << " ^ " << int{x});
      std::string d = intero;
      d[posto] = static_cast<char>(d[posto] ^ x);
      ScriviFileAtomico(guasto, d);
      EXPECT_FALSE(CaricaCache(guasto, ImprontaBC3{1, 2}).has_value());
    }
  }
}

TEST_F(CacheBC3, ChangingTheScopesOnAHitRebuildsTheItemsAndRewritesTheCache) {
  {
    CaricatoreBC3 c(Opzioni({1}));
    DatabaseBC3 db = c.Carica(bc3_);
    EXPECT_EQ(db.Cds_EP[0].Prezzo[0], 10);
  }
  std::vector<std::vector<int>> offerte;
  CaricatoreBC3 c(Opzioni({2}, &offerte));
  DatabaseBC3 db = c.Carica(bc3_);
  EXPECT_TRUE(c.DaCache());
  EXPECT_EQ(db.IndiciPrezzi, (std::array<int, 5>{2, 0, 0, 0, 0}));
  EXPECT_EQ(db.Cds_EP[0].Tariffa(), "A");
  EXPECT_EQ(db.Cds_EP[0].Prezzo[0], 20);
  EXPECT_EQ(db.Cds_EP[1].Prezzo[0], 2.5);
  // The new choice was stored.
  db = c.Carica(bc3_);
  EXPECT_TRUE(c.DaCache());
  EXPECT_EQ(offerte.back(), (std::vector<int>{2}));
  EXPECT_EQ(db.Cds_EP[0].Prezzo[0], 20);
}

TEST_F(CacheBC3, CancellingTheScopesOnAHitStopsTheLoad) {
  CaricatoreBC3(Opzioni({1})).Carica(bc3_);
  OpzioniCaricamentoBC3 o = Opzioni({1});
  o.scelta = [](const auto&, const auto&) { return std::optional<std::vector<int>>(); };
  CaricatoreBC3 c(o);
  EXPECT_THROW(c.Carica(bc3_), OperazioneAnnullata);
}

TEST_F(CacheBC3, ACacheThatCannotBeWrittenLeavesTheLoadWhole) {
  for (long n = 1; n <= 2; ++n) {
    fs::remove(FileCache());
    ImpostaGuastoScrittura(n);
    CaricatoreBC3 c(Opzioni({1}));
    DatabaseBC3 db = c.Carica(bc3_);
    ImpostaGuastoScrittura(0);
    EXPECT_EQ(db.Cds_EP.size(), 2u);
    EXPECT_FALSE(c.AvvisoCache().empty());
    EXPECT_EQ(FileInCache(), 0u);  // neither a cache nor a temporary
    db = c.Carica(bc3_);
    EXPECT_FALSE(c.DaCache());
  }
}

TEST_F(CacheBC3, TheUsersCacheFolderHoldsTheFileByName) {
  CaricatoreBC3 c;
  EXPECT_EQ(c.FileCache("/qualche/cartella/PREZZI.bc3"), SettingsStore::CacheDir() + "PREZZI.bc3QX");
  EXPECT_EQ(NomeFileCache("/tmp/x", "PREZZI.bc3"), "/tmp/x/PREZZI.bc3QX");
}

TEST_F(CacheBC3, MissingFileAndStopFlag) {
  CaricatoreBC3 c(Opzioni({1}));
  try {
    c.Carica((dir_ / "manca.bc3").string());
    ADD_FAILURE() << "no error";
  } catch (const TarivoxError& e) {
    EXPECT_NE(e.Messaggio().find("Impossibile aprire il file"), std::string::npos);
  }

  OpzioniCaricamentoBC3 o = Opzioni({1});
  CaricatoreBC3* self = nullptr;
  bool ferma = true;
  o.progresso = [&](std::string_view fase, size_t, size_t) {
    if (ferma && fase == "Pulisci file") self->Interrompi();
  };
  CaricatoreBC3 c2(o);
  self = &c2;
  EXPECT_THROW(c2.Carica(bc3_), OperazioneAnnullata);
  EXPECT_FALSE(EsisteFile(FileCache()));
  // The next load starts with the flag cleared.
  ferma = false;
  EXPECT_EQ(c2.Carica(bc3_).Cds_EP.size(), 2u);
}

TEST_F(CacheBC3, EveryPrefixOfACacheIsRefused) {
  CaricatoreBC3 c(Opzioni({1}));
  c.Carica(bc3_);
  const std::string intero = LeggiFile(FileCache());
  const ImprontaBC3 impronta = CalcolaImpronta(LeggiFile(bc3_));
  ASSERT_TRUE(CaricaCache(FileCache(), impronta).has_value());
  const std::string corto = (dir_ / "corto").string();
  for (size_t n = 0; n < intero.size(); ++n) {
    ScriviFileAtomico(corto, std::string_view(intero).substr(0, n));
    EXPECT_FALSE(CaricaCache(corto, impronta).has_value()) << n;
  }
}

TEST_F(CacheBC3, ASingleScopeIsNeverOfferedNeitherFirstNorOnAHit) {
  std::string t = kDatabase;
  t.replace(t.find("Ambitos\\Madrid\\Sevilla\\"), 23, "Ambitos\\Madrid");
  Scrivi(t);
  std::vector<std::vector<int>> offerte;
  CaricatoreBC3 c(Opzioni({2}, &offerte));
  DatabaseBC3 db = c.Carica(bc3_);
  db = c.Carica(bc3_);
  EXPECT_TRUE(c.DaCache());
  EXPECT_TRUE(offerte.empty());
  EXPECT_EQ(db.IndiciPrezzi, (std::array<int, 5>{1, 0, 0, 0, 0}));
  EXPECT_EQ(db.Cds_EP[0].Prezzo[0], 10);  // the first sub-field of a price line
}

// A "~V" record without labels: the scopes are the prices the concepts
// give, offered first and on a hit alike.
TEST_F(CacheBC3, ScopesWithoutLabelsAreOfferedOnAHitToo) {
  std::string t = kDatabase;
  t.replace(t.find("Ambitos\\Madrid\\Sevilla\\"), 23, "");
  Scrivi(t);
  std::vector<std::vector<int>> offerte;
  CaricatoreBC3 c(Opzioni({2}, &offerte));
  DatabaseBC3 primo = c.Carica(bc3_);
  DatabaseBC3 db = c.Carica(bc3_);
  EXPECT_TRUE(c.DaCache());
  EXPECT_EQ(offerte.size(), 2u);
  EXPECT_EQ(db.NumeroAmbiti(), 2);
  EXPECT_EQ(db.IndiciPrezzi, (std::array<int, 5>{2, 0, 0, 0, 0}));
  StessoContenuto(primo, db);
}

// Writing the cache of a large database moves the load's bar: the writer
// tells its share as the texts go out, and 1 only once the file is in place.
TEST_F(CacheBC3, WritingTheCacheTellsItsShareAsItGoes) {
  std::string testo = "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n";
  for (int i = 0; i < 3000; ++i)
    testo += "~C|P" + std::to_string(i) + "|m2|Partida|1.5|\r\n~T|P" + std::to_string(i) + "|" +
             std::string(1000, 'a' + i % 26) + "|\r\n";
  const DatabaseBC3 db = ElaboraBC3(testo, {}, ControlloCaricamento{});
  std::vector<double> quote;
  std::vector<bool> presente;
  SalvaCache(FileCache(), ImprontaBC3{1, 2}, db, [&](double q) {
    quote.push_back(q);
    presente.push_back(fs::exists(FileCache()));
  });
  ASSERT_GE(quote.size(), 3u);
  EXPECT_TRUE(std::is_sorted(quote.begin(), quote.end()));
  EXPECT_GT(quote.front(), 0);
  EXPECT_LT(quote.front(), 0.5);
  EXPECT_EQ(quote.back(), 1.0);
  EXPECT_EQ(std::count(quote.begin(), quote.end(), 1.0), 1);
  EXPECT_TRUE(presente.back());
  EXPECT_FALSE(presente[presente.size() - 2]);
  EXPECT_TRUE(CaricaCache(FileCache(), ImprontaBC3{1, 2}).has_value());
}

// The warnings of a load come back with the database from the cache: a
// second opening tells the user what the first one did.
TEST_F(CacheBC3, TheLoadsWarningsComeBackFromTheCache) {
  Scrivi(std::string(kDatabase) + "~C|MALO|u|Precio malo|doce\\7\\|\r\n~C||u|Sin codigo|3|\r\n");
  CaricatoreBC3 c(Opzioni({1}));
  DatabaseBC3 primo = c.Carica(bc3_);
  ASSERT_EQ(primo.Avvisi.size(), 2u);
  DatabaseBC3 secondo = c.Carica(bc3_);
  EXPECT_TRUE(c.DaCache());
  EXPECT_EQ(secondo.Avvisi, primo.Avvisi);
  // Another scope made the item table again: the record's warning stays,
  // the price that is a number in that scope warns no more.
  DatabaseBC3 terzo = CaricatoreBC3(Opzioni({2})).Carica(bc3_);
  EXPECT_EQ(terzo.Avvisi, std::vector<std::string>{primo.Avvisi[0]});
}
