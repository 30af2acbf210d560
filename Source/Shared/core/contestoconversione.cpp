#include "Shared/core/contestoconversione.h"

#include "Platform/tarivoxerror.h"

namespace tarivox {

void ContestoConversione::ImpostaMassimo(long massimo) {
  massimo_ = massimo;
  posizione_ = 0;
  if (AlMassimo) AlMassimo(massimo_);
  if (AllaPosizione) AllaPosizione(posizione_);
}

void ContestoConversione::Avanza() {
  ++posizione_;
  if (AllaPosizione) AllaPosizione(posizione_);
}

void ContestoConversione::Completa() {
  posizione_ = massimo_;
  if (AllaPosizione) AllaPosizione(posizione_);
}

void ContestoConversione::ControllaAnnullamento() {
  if (ElaboraEventi) {
    // Delivering window events once per row would cost more than reading
    // the row; a few dozen times a second keeps the window alive and the
    // cancel click reaches us at the next row after it was delivered.
    auto ora = std::chrono::steady_clock::now();
    if (ora - ultimiEventi_ >= std::chrono::milliseconds(30)) {
      ultimiEventi_ = ora;
      ElaboraEventi();
    }
  }
  if (annulla_.load()) throw OperazioneAnnullata();
}

}  // namespace tarivox
