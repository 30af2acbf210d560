// What a reader gets from whoever runs it, besides its options, its source
// and its exporter: the progress bar, the cancel request and a place for
// warnings and for the documents the run wrote, which the run hands on in
// its result. The wizard form installs hooks that move its progress bar and
// let the window breathe; the test driver and the benchmarks leave them empty.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace tarivox {

class ContestoConversione {
 public:
  // Hooks; any of them may be left empty.
  std::function<void(long massimo)> AlMassimo;     // the progress maximum is set
  std::function<void(long posizione)> AllaPosizione;  // the progress position moves
  std::function<void()> ElaboraEventi;             // let pending window events through
  std::function<void(const std::string& testo)> AlPasso;  // a named step of the run begins

  // A run made of named steps says which one begins (its caption, the
  // code page's text).
  void Passo(const std::string& testo) {
    if (AlPasso) AlPasso(testo);
  }

  // The progress maximum (the amount of work the reader counted) and position 0.
  void ImpostaMassimo(long massimo);
  // One progress step: a written item, or a heading the source counts as work.
  void Avanza();
  // The end of the source: the position jumps to the maximum.
  void Completa();
  long Posizione() const { return posizione_; }
  long Massimo() const { return massimo_; }

  // Called by the reader before each row: lets pending events through (not
  // more often than every few milliseconds, so large sources stay fast) and
  // throws OperazioneAnnullata when the user asked to stop.
  void ControllaAnnullamento();
  // The user's cancel request; safe to call from an event handler that runs
  // inside ElaboraEventi.
  void RichiediAnnullamento() { annulla_.store(true); }
  bool AnnullamentoRichiesto() const { return annulla_.load(); }
  void AzzeraAnnullamento() { annulla_.store(false); }

  // Items handed to the exporter in this run; a run that wrote none is an error.
  void VoceScritta() { ++voci_; }
  long VociScritte() const { return voci_; }

  // What the user must know about a run that succeeds (a row left out, an
  // element not found): shown with the run's success text.
  void Avviso(std::string testo) { avvisi_.push_back(std::move(testo)); }
  const std::vector<std::string>& Avvisi() const { return avvisi_; }

  // A document the run put in place, as the file system names it.
  void DocumentoScritto(std::string percorso) { scritti_.push_back(std::move(percorso)); }
  const std::vector<std::string>& DocumentiScritti() const { return scritti_; }

 private:
  std::atomic<bool> annulla_{false};
  long massimo_ = 0;
  long posizione_ = 0;
  long voci_ = 0;
  std::vector<std::string> avvisi_;
  std::vector<std::string> scritti_;
  std::chrono::steady_clock::time_point ultimiEventi_{};
};

}  // namespace tarivox
