// The browser's load of a database on a thread of its own: the window hears
// of its progress and of its end through signals, asks for the price scopes
// on its own thread, and stops it at once when it closes.
#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ES/bc3loader.h"
#include "Platform/tarivoxerror.h"

namespace tarivox {

class CaricamentoBC3 : public QObject {
  Q_OBJECT

 public:
  // The scope choice, run on the thread of this object.
  using Scelta = std::function<std::optional<std::vector<int>>(const std::vector<std::string>& etichette,
                                                               const std::vector<int>& scelti)>;

  // The bar's share of the load itself; the rest is the window's filling
  // (views, search, chapter tree, the page shown). Measured on a 15 MB
  // real-shaped database, the load is 81-83 % of the opening from the file
  // (72-106 ms of 88-128) and 69-80 % from its cache (hand-over included).
  static constexpr int kQuotaCaricamento = 80;

  explicit CaricamentoBC3(QObject* padre);
  // Stops a running load and waits for its thread.
  ~CaricamentoBC3() override;

  // Starts the load of a file; nothing while one runs.
  void Avvia(const std::string& percorso, const std::string& cartellaCache, Scelta scelta);
  bool InCorso() const { return thread_.joinable(); }
  // The running load ends at its next element; the scope choice is not asked.
  void Interrompi();

  // After Concluso: the database loaded (none when it was stopped or failed),
  // the error that ended it (shown by its kind), and whether it was stopped
  // or the choice cancelled. The thread has ended when these are read.
  std::unique_ptr<DatabaseBC3> PrendiDatabase();
  const std::optional<TarivoxError>& Errore() const { return errore_; }
  bool Annullato() const { return annullato_; }

 signals:
  // Share of the whole opening done, 0 to kQuotaCaricamento: it rises
  // through every phase of the load; the window's own filling of its views
  // takes the bar from there to 100.
  void Avanzamento(int percento);
  void Concluso();

 private:
  std::thread thread_;
  std::unique_ptr<CaricatoreBC3> caricatore_;
  std::atomic<bool> interrompi_{false};
  int percento_ = -1;  // last share told, on the loading thread
  std::unique_ptr<DatabaseBC3> db_;
  std::optional<TarivoxError> errore_;
  bool annullato_ = false;
};

}  // namespace tarivox
