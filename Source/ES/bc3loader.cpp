#include "ES/bc3loader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <span>

#include "ES/bc3cache.h"
#include "ES/bc3messaggi.h"
#include "Platform/settingsstore.h"
#include "Platform/tarivoxerror.h"

namespace tarivox {

namespace {

// The record that holds byte `pos` of the converted text, as a message names
// it; the line that holds it where no record opens before it.
std::string RecordDelByte(std::string_view t, size_t pos) {
  auto riga = [&](size_t da) {
    const size_t a = t.find_first_of("\r\n", da);
    return t.substr(da, a == std::string_view::npos ? std::string_view::npos : a - da);
  };
  for (size_t j = std::min(pos, t.size()); j-- > 0;) {
    if (t[j] != '~' || !ApreRecordBC3(t.substr(j, 2))) continue;
    // A record opens at the start of a line, or after the "|" closing the
    // record before it on the same line.
    size_t k = j;
    bool aCapo = false;
    while (k > 0 && static_cast<unsigned char>(t[k - 1]) <= ' ') {
      --k;
      if (t[k] == '\r' || t[k] == '\n') aCapo = true;
    }
    if (k == 0 || aCapo || t[k - 1] == '|') return std::string(Trim(TagECodiceBC3(riga(j))));
  }
  const size_t a = t.find_last_of("\r\n", pos);
  return std::string(Trim(riga(a == std::string_view::npos ? 0 : a + 1).substr(0, 40)));
}

// What the bytes alone did not say of the code page the text was read in.
std::vector<std::string> AvvisiCodifica(const LetturaCodifica& l, std::string_view testo) {
  std::vector<std::string> avvisi;
  auto pagina = [](CodificaBC3 k) { return k == CodificaBC3::Ansi ? "ANSI" : "850"; };
  if (!l.ignota.empty()) avvisi.push_back(TestoMessaggio(msg::es::CodificaIgnota, {l.ignota}));
  if (!l.utf8.empty()) avvisi.push_back(TestoMessaggio(msg::es::Utf8Dichiarato, {l.utf8}));
  if (l.codifica == CodificaBC3::Utf8 && l.spuri > 0)
    avvisi.push_back(TestoMessaggio(msg::es::ByteNonUtf8, {std::to_string(l.spuri), RecordDelByte(testo, l.primoSpurio),
                                                           pagina(l.dichiarata)}));
  if (l.codifica != CodificaBC3::Utf8 && l.sequenze > 0)
    avvisi.push_back(TestoMessaggio(msg::es::SequenzeUtf8, {std::to_string(l.sequenze),
                                                            RecordDelByte(testo, l.primaSequenza), pagina(l.codifica),
                                                            std::to_string(l.spuri)}));
  return avvisi;
}

}  // namespace

DatabaseBC3 ElaboraBC3(TestoBC3 byte, const SceltaAmbiti& scelta, const ControlloCaricamento& c) {
  // The tables made late in the load take the pages of those dropped earlier.
  RiusoMemoriaGrande riuso;
  if (!byte.scrivibile && !byte.byte.empty()) {
    // Bytes shared with someone else are converted in a copy of their own.
    auto copia = std::make_shared<BufferGrande>(byte.byte.size());
    std::memcpy(copia->data(), byte.byte.data(), byte.byte.size());
    byte = TestoBC3{copia, std::string_view(copia->data(), copia->size()), copia->data()};
  }
  // The text is converted where it was read: one buffer, one pass.
  LetturaCodifica lettura;
  const std::string_view testo = ConvertiInPosto(byte.scrivibile, byte.byte.size(), &lettura);
  // Named before the lines rewrite the text.
  std::vector<std::string> avvisiCodifica = AvvisiCodifica(lettura, testo);
  // The lines may rewrite the text too: records of several lines are joined
  // where they stand.
  char* const scrivibile = byte.scrivibile + (testo.data() - byte.scrivibile);
  RigheBC3 righe(TestoBC3{std::move(byte.proprietario), testo, scrivibile});
  byte = {};
  righe.Inizializza(c);
  righe.PulisciFile(c);
  DatabaseBC3 db = RiorganizzaDati(righe, scelta, c);
  // What the whole text was read as comes before what its records gave.
  db.Avvisi.insert(db.Avvisi.begin(), std::make_move_iterator(avvisiCodifica.begin()),
                   std::make_move_iterator(avvisiCodifica.end()));
  db.AvvisiRecord += avvisiCodifica.size();
  db.CaricaCapitoli(c);
  db.NumeraCapitoli();
  db.CaricaVociEP(c);
  return db;
}

DatabaseBC3 ElaboraBC3(std::string byte, const SceltaAmbiti& scelta, const ControlloCaricamento& c) {
  auto t = std::make_shared<std::string>(std::move(byte));
  std::string_view v = *t;
  char* scrivibile = t->data();
  return ElaboraBC3(TestoBC3{std::move(t), v, scrivibile}, scelta, c);
}

CaricatoreBC3::CaricatoreBC3(OpzioniCaricamentoBC3 opzioni) : opzioni_(std::move(opzioni)) {}

std::string CaricatoreBC3::FileCache(const std::string& percorso) const {
  return NomeFileCache(opzioni_.cartellaCache.empty() ? SettingsStore::CacheDir() : opzioni_.cartellaCache, percorso);
}

namespace {

// The share of the whole load each phase covers, from where it begins to
// where it ends.
struct QuotaFase {
  std::string_view fase;
  double da, a;
};
// A load from the file, in the shares of its time measured on a 15 MB
// real-shaped database (72-106 ms): reading 8.5%, hashing 3.5%, converting
// and splitting the lines 7%, cleaning 12.5%, reorganising 25%, the chapters
// and items 8.5%, writing the cache the last 35% (most of it putting the
// file in place).
constexpr double kLetto = 0.085, kHash = 0.12, kElaborato = 0.65;
constexpr QuotaFase kFasiFile[] = {{"Inizializzazione", 0.19, 0.215},
                                   {"Pulisci file", 0.215, 0.315},
                                   {"Riorganizza Dati", 0.315, 0.565},
                                   {"Carica CAPITOLI", 0.565, 0.605},
                                   {"Carica EP", 0.605, kElaborato}};
// A cache hit (18-26 ms on the same database): the source hashed 32-40%,
// the cache restored the rest; the item table rebuilt after it when another
// price scope was chosen.
constexpr double kHashCache = 0.36, kCacheLetta = 0.97;
constexpr QuotaFase kFasiCache[] = {{"Carica EP", kCacheLetta, 0.99}};

}  // namespace

DatabaseBC3 CaricatoreBC3::Carica(const std::string& percorso) {
  interrompi_.store(false, std::memory_order_relaxed);
  daCache_ = false;
  avvisoCache_.clear();
  double fatto = 0;
  // Never back, and 1 only at the end.
  auto riporta = [&](double q) {
    q = std::min(q, 0.99);
    if (q <= fatto) return;
    fatto = q;
    if (opzioni_.avanzamento) opzioni_.avanzamento(q);
  };
  std::span<const QuotaFase> fasi = kFasiCache;
  ControlloCaricamento c;
  c.interrompi = &interrompi_;
  c.progresso = [&](std::string_view fase, size_t n, size_t totale) {
    if (opzioni_.progresso) opzioni_.progresso(fase, n, totale);
    for (const QuotaFase& f : fasi)
      if (f.fase == fase && totale) riporta(f.da + (f.a - f.da) * static_cast<double>(std::min(n, totale)) / static_cast<double>(totale));
  };

  const std::string fileCache = opzioni_.usaCache ? FileCache(percorso) : std::string();
  if (opzioni_.usaCache) {
    // A cache names the size and hash of the file it was made from. When the
    // size matches, the file is read only to hash it, a piece at a time, so
    // that a hit never holds the source in memory.
    std::optional<ImprontaBC3> attesa = ImprontaCache(fileCache);
    struct stat st {};
    std::optional<ImprontaBC3> letta;
    if (attesa && ::stat(percorso.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<uint64_t>(st.st_size) == attesa->dimensione)
      letta = ImprontaFileBC3(percorso, [&](uint64_t n, uint64_t totale) {
        c.Verifica();
        if (totale) riporta(kHashCache * static_cast<double>(n) / static_cast<double>(totale));
      });
    c.Verifica();
    std::optional<DatabaseBC3> db;
    if (letta && *letta == *attesa)
      db = CaricaCache(fileCache, *letta, [&](double q) { riporta(kHashCache + (kCacheLetta - kHashCache) * q); });
    if (db) {
      daCache_ = true;
      if (db->NumeroAmbiti() > 1 && opzioni_.scelta) {
        // The user may change the price columns; only the item table depends on them.
        std::vector<int> prima = db->SceltaCorrente();
        std::optional<std::vector<int>> scelti = opzioni_.scelta(db->EtichetteAmbiti, prima);
        if (!scelti) throw OperazioneAnnullata();
        db->ImpostaIndiciPrezzi(*scelti);
        if (db->SceltaCorrente() != prima) {
          db->CaricaVociEP(c);
          try {
            SalvaCache(fileCache, *letta, *db);
          } catch (const TarivoxError& e) {
            avvisoCache_ = e.Messaggio();
          }
        }
      }
      if (opzioni_.avanzamento) opzioni_.avanzamento(1.0);
      return std::move(*db);
    }
  }

  // A cache that missed may have moved the bar: the load from the file
  // starts it again.
  fatto = 0;
  if (opzioni_.avanzamento) opzioni_.avanzamento(0);
  fasi = kFasiFile;
  TestoBC3 byte = LeggiFileBC3(percorso);
  c.Verifica();
  riporta(kLetto);
  const ImprontaBC3 impronta = opzioni_.usaCache ? CalcolaImpronta(byte.byte) : ImprontaBC3{};
  riporta(kHash);
  DatabaseBC3 db = ElaboraBC3(std::move(byte), opzioni_.scelta, c);
  riporta(kElaborato);
  if (opzioni_.usaCache) {
    // The database is loaded whatever happens to its cache: a cache that
    // cannot be written only costs the next opening its speed.
    try {
      SalvaCache(fileCache, impronta, db, [&](double q) { riporta(kElaborato + (1 - kElaborato) * q); });
    } catch (const TarivoxError& e) {
      avvisoCache_ = e.Messaggio();
    }
  }
  if (opzioni_.avanzamento) opzioni_.avanzamento(1.0);
  return db;
}

}  // namespace tarivox
