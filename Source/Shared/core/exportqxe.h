// The QXE text exporter: the line-oriented exchange format of the estimating
// product (".qxe", Windows-1252, every line ending CR LF). The file is opened
// at ApriDocumento and each item, analysis row and bill item is written as it
// arrives; the super-chapter and chapter lists are written with the general
// data at the end.
//
// Lines are assembled in one buffer and reach a temporary file beside the
// target in large blocks; the temporary replaces the target when
// ScriviDatiGenerali has written the last line. A cancel, a
// failed write or a close before the general data leave the target as it was
// and no temporary behind.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Shared/core/WTarivox.h"

namespace tarivox {

class AtomicFile;

class TExportQXE : public TExportSuper {
 public:
  explicit TExportQXE(ProprietarioExport* owner);
  ~TExportQXE() override;

  std::int32_t ContaVoci = 0;                  // items written since the file was opened
  std::vector<std::string> ListaSuperCapitoli; // cleaned descriptions; position from 1 = ID
  std::vector<std::string> ListaCapitoli;

  // The output check: a missing folder is created (every level), an existing
  // file is replaced only when the user agrees.
  bool ConfermaSovrascrittura();

  // Each appends the cleaned description to its list and returns the new
  // count, the ID for IDSpCap or IDCap.
  std::int32_t AggiungiSuperCapitolo(const std::string& Descrizione);
  std::int32_t AggiungiCapitolo(const std::string& Descrizione);

  void ScriviIntestazione();

  bool ApriDocumento(std::int16_t Tipo, FlagsRicalcolo Ricalcolo) override;
  // A QXE file needs no save step; true when the file is complete on disk,
  // otherwise the failure is shown ("ERRORE") and the result is false.
  bool SalvaDocumento() override;
  // Writes the exporter's own RecEP (the argument is not read, as in the
  // program) and returns the running item count.
  std::int32_t ScriviVoceEP(const TRecEP& Rec) override;
  void ScriviDatiGeneraliAnalisi() override;
  void ScriviRigoAnalisi() override;
  // Writes the general data and the lists, then puts the file in place.
  // Throws TarivoxError when the file cannot be completed.
  void ScriviDatiGenerali() override;
  void ScriviVoceComputo() override;
  void AnnullaDocumento() override;
  void ChiudiDocumento() override;

  // The path of the output file.
  std::string FileRisultato() const;

 private:
  // Record lines built in place in the buffer (see exportqxe.cpp). The
  // write position stays in a register while a line, or an item's lines,
  // grow, and reaches pos_ when they are done.
  class Riga;

  // One record line holding the items of a list, one field each.
  void ScriviLista(std::string_view tag, const std::vector<std::string>& voci);
  // One record line holding one text value, or one integer.
  void ScriviRiga(std::string_view tag, std::string_view valore);
  void NumeroRiga(std::string_view tag, long long n);
  // The error of a line begun with no file open (kept out of the lines' way).
  [[noreturn, gnu::noinline, gnu::cold]] void NonAperto() const;
  // Hands the buffered bytes to the temporary file.
  void Svuota();
  // Room for n more bytes after w, a position in the buffer, which grows
  // (for a value longer than a block) and moves: w's place in the new one.
  [[gnu::noinline]] char* Allarga(char* w, std::size_t n);

  // Lines gather in the buffer and go to the file in blocks of this size or
  // a little more: few large writes instead of one per line.
  static constexpr std::size_t kBlocco = 256 * 1024;

  std::unique_ptr<AtomicFile> file_;
  std::vector<char> buffer_;  // bytes not yet written: the first pos_
  std::size_t pos_ = 0;
  bool completato_ = false;
  std::string copia_;  // a cleaned text that differs from its source, reused
};

}  // namespace tarivox
