#include "ES/forms/caricamentobc3.h"

#include "Platform/tarivoxerror.h"

namespace tarivox {

CaricamentoBC3::CaricamentoBC3(QObject* padre) : QObject(padre) {}

CaricamentoBC3::~CaricamentoBC3() {
  Interrompi();
  if (thread_.joinable()) thread_.join();
}

void CaricamentoBC3::Interrompi() {
  interrompi_ = true;
  if (caricatore_) caricatore_->Interrompi();
}

void CaricamentoBC3::Avvia(const std::string& percorso, const std::string& cartellaCache, Scelta scelta) {
  if (InCorso()) return;
  interrompi_ = false;
  db_.reset();
  errore_.reset();
  annullato_ = false;
  OpzioniCaricamentoBC3 opzioni;
  opzioni.cartellaCache = cartellaCache;
  opzioni.scelta = [this, scelta = std::move(scelta)](const std::vector<std::string>& etichette,
                                                      const std::vector<int>& scelti) {
    std::optional<std::vector<int>> esito;
    if (interrompi_) return esito;
    // The dialog runs on the window's thread; the load waits for its answer.
    QMetaObject::invokeMethod(
        this, [&] { esito = scelta(etichette, scelti); }, Qt::BlockingQueuedConnection);
    return esito;
  };
  opzioni.progresso = [this](std::string_view, size_t, size_t) {
    // A stop asked before the load reset its own flag is passed on here.
    if (interrompi_) caricatore_->Interrompi();
  };
  percento_ = -1;
  opzioni.avanzamento = [this](double quota) {
    if (interrompi_) caricatore_->Interrompi();
    // Told only when the bar would move.
    const int p = static_cast<int>(quota * kQuotaCaricamento);
    if (p == percento_) return;
    percento_ = p;
    emit Avanzamento(p);
  };
  caricatore_ = std::make_unique<CaricatoreBC3>(std::move(opzioni));
  // The thread alone writes the results; this object's thread reads them
  // only after joining it.
  thread_ = std::thread([this, percorso] {
    try {
      db_ = std::make_unique<DatabaseBC3>(caricatore_->Carica(percorso));
    } catch (const TarivoxError& e) {
      errore_ = e;
    } catch (const OperazioneAnnullata&) {
      annullato_ = true;
    } catch (const std::exception& e) {
      // A failure of memory or of a library: shown as one.
      errore_ = TarivoxError(e.what());
    }
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (thread_.joinable()) thread_.join();
          emit Concluso();
        },
        Qt::QueuedConnection);
  });
}

std::unique_ptr<DatabaseBC3> CaricamentoBC3::PrendiDatabase() { return std::move(db_); }

}  // namespace tarivox
