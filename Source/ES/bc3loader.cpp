#include "ES/bc3loader.h"

#include "ES/bc3cache.h"
#include "Platform/settingsstore.h"
#include "Platform/tarivoxerror.h"

#include <cstdio>
#include <sys/stat.h>

namespace tarivox {

namespace {

// The whole file in one buffer of its size: read once, no second copy.
std::string LeggiDatabase(const std::string& percorso) {
  std::FILE* f = std::fopen(percorso.c_str(), "rb");
  if (!f) throw TarivoxError("Impossibile aprire il file \"" + percorso + "\"", Didascalia::Errore, Luogo{percorso, {}, 0, {}});
  std::string byte;
  struct stat st {};
  bool ok = ::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode);
  if (ok) {
    byte.resize(static_cast<size_t>(st.st_size));
    size_t letti = std::fread(byte.data(), 1, byte.size(), f);
    ok = letti == byte.size() && !std::ferror(f);
  }
  std::fclose(f);
  if (!ok) throw TarivoxError("Errore di lettura del file \"" + percorso + "\"", Didascalia::Errore, Luogo{percorso, {}, 0, {}});
  return byte;
}

}  // namespace

DatabaseBC3 ElaboraBC3(std::string byte, const SceltaAmbiti& scelta, const ControlloCaricamento& c) {
  CodificaBC3 codifica = RilevaCodifica(byte);
  RigheBC3 righe(ConvertiInAnsi(std::move(byte), codifica));
  righe.Inizializza(c);
  righe.PulisciFile(c);
  DatabaseBC3 db = RiorganizzaDati(righe, scelta, c);
  db.CaricaCapitoli(c);
  db.NumeraCapitoli();
  db.CaricaVociEP(c);
  return db;
}

CaricatoreBC3::CaricatoreBC3(OpzioniCaricamentoBC3 opzioni) : opzioni_(std::move(opzioni)) {}

std::string CaricatoreBC3::FileCache(const std::string& percorso) const {
  return NomeFileCache(opzioni_.cartellaCache.empty() ? SettingsStore::CacheDir() : opzioni_.cartellaCache, percorso);
}

DatabaseBC3 CaricatoreBC3::Carica(const std::string& percorso) {
  interrompi_.store(false, std::memory_order_relaxed);
  daCache_ = false;
  avvisoCache_.clear();
  ControlloCaricamento c;
  c.interrompi = &interrompi_;
  c.progresso = opzioni_.progresso;

  std::string byte = LeggiDatabase(percorso);
  c.Verifica();
  const ImprontaBC3 impronta = CalcolaImpronta(byte);
  const std::string fileCache = opzioni_.usaCache ? FileCache(percorso) : std::string();

  if (opzioni_.usaCache) {
    if (std::optional<DatabaseBC3> db = CaricaCache(fileCache, impronta)) {
      daCache_ = true;
      if (!db->AmbitiPrezzo.empty() && opzioni_.scelta) {
        // The user may change the price columns; only the item table depends on them.
        std::vector<int> prima = db->SceltaCorrente();
        std::optional<std::vector<int>> scelti = opzioni_.scelta(db->EtichetteAmbiti, prima);
        if (!scelti) throw OperazioneAnnullata();
        db->ImpostaIndiciPrezzi(*scelti);
        if (db->SceltaCorrente() != prima) {
          db->CaricaVociEP(c);
          try {
            SalvaCache(fileCache, impronta, *db);
          } catch (const TarivoxError& e) {
            avvisoCache_ = e.Messaggio();
          }
        }
      }
      return std::move(*db);
    }
  }

  DatabaseBC3 db = ElaboraBC3(std::move(byte), opzioni_.scelta, c);
  if (opzioni_.usaCache) {
    // The database is loaded whatever happens to its cache: a cache that
    // cannot be written only costs the next opening its speed.
    try {
      SalvaCache(fileCache, impronta, db);
    } catch (const TarivoxError& e) {
      avvisoCache_ = e.Messaggio();
    }
  }
  return db;
}

}  // namespace tarivox
