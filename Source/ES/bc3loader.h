// Loading a FIEBDC-3 database for the browser, without any window: the file
// is read once, taken from the cache when the cache holds the same bytes,
// otherwise cleaned, split, organised into concepts and tables, and cached.
// A load may run off the user-interface thread; Interrompi stops it from any
// thread. The callbacks run on the loading thread: a window that shows the
// scope choice or the progress hands them over to its own thread.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

#include "ES/bc3database.h"

namespace tarivox {

struct OpzioniCaricamentoBC3 {
  // Asked for the price scopes when the database names more than one; on a
  // cache hit it gets the cached choice. None: the first five, in order.
  SceltaAmbiti scelta;
  // Step name ("Inizializzazione", "Pulisci file", "Riorganizza Dati",
  // "Carica CAPITOLI", "Carica EP"), elements done, elements of the step.
  std::function<void(std::string_view fase, size_t fatto, size_t totale)> progresso;
  // Share of the whole load done, 0 to 1, through every phase (the file read
  // and hashed, its steps above, the cache written; on a cache hit the file
  // hashed and the cache restored): it rises, and reaches 1 when the
  // database is loaded, not before. A cache found stale after hashing
  // starts it again from 0 for the load from the file.
  std::function<void(double quota)> avanzamento;
  // Folder of the cache files; empty: the user's cache folder.
  std::string cartellaCache;
  bool usaCache = true;
};

class CaricatoreBC3 {
 public:
  explicit CaricatoreBC3(OpzioniCaricamentoBC3 opzioni = {});

  // Loads a database. Throws TarivoxError when the file cannot be read and
  // OperazioneAnnullata when the load was stopped or the scope choice cancelled.
  DatabaseBC3 Carica(const std::string& percorso);

  // Sets the stop flag; the running load ends at its next element.
  void Interrompi() { interrompi_.store(true, std::memory_order_relaxed); }

  // Whether the last load came from the cache.
  bool DaCache() const { return daCache_; }
  // Why the cache could not be written on the last load ("" when it was).
  const std::string& AvvisoCache() const { return avvisoCache_; }
  std::string FileCache(const std::string& percorso) const;

 private:
  OpzioniCaricamentoBC3 opzioni_;
  std::atomic<bool> interrompi_{false};
  bool daCache_ = false;
  std::string avvisoCache_;
};

// Processes the bytes of a database (code page detected, cleaned, split,
// organised, tables built), without the cache.
DatabaseBC3 ElaboraBC3(TestoBC3 byte, const SceltaAmbiti& scelta, const ControlloCaricamento& c);
DatabaseBC3 ElaboraBC3(std::string byte, const SceltaAmbiti& scelta, const ControlloCaricamento& c);

}  // namespace tarivox
