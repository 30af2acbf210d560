// An exporter for reader tests: it writes no document but records every call
// as one text line, so that a reader's test states the source's rules (which
// levels, which items with which fields) without depending on the XML writer.
//
// Line format (one line per call; fields are "Name=value", texts quoted):
//   ApriDocumento Tipo=0 Ricalcolo=0
//   SuperCapitolo 1 Codice="A" DesSintetica="Scavi" DesEstesa="Scavi e rinterri"
//     (also Capitolo, SubCapitolo, SuperCategoria, Categoria, SubCategoria;
//      the number is the ID returned; the arguments as given)
//   VoceEP 2 Tariffa="A.01" DesEstesa="Scavo" UnMisura="m3" Prezzo1=12.5 IDSpCap=1
//     (the ID returned, as the XQXE exporter numbers items: 2, 3, ...; then
//      the fields of the record passed that differ from their reset values,
//      in the record's order; a reset item shows no field)
//   DatiGeneraliAnalisi Spese="13" Utili="10"     (RecDGAN, fields off reset)
//   RigoAnalisi Tipo=1 IDEP=5 Descrizione="Operaio" Qt="2" Prezzo="30.5"
//   VoceComputo ID=1 IDEP=2 RigoMis.Descrizione="..."   (RecVC, fields off reset)
//   NuovaVoceComputo
//   ValoreDG DGAnalisi SpeseUtili="-1"
//   DatiGenerali DesTarif="Prezzario"             (RecDG, fields off reset)
//   SuperCapitolo 1 DesEstesa="..." (modificato)  (at DatiGenerali, for a level
//     whose texts a converter changed after adding it)
//   SalvaDocumento / AnnullaDocumento / ChiudiDocumento
//
// Texts are quoted with '"'; '"' and '\' are escaped with '\', CR, LF and TAB
// appear as \r, \n, \t, and any other byte below 20 hex or from 80 hex up as
// \xHH (the texts are Windows-1252 bytes), so a trace is plain ASCII.
// Numbers are written as the XQXE exporter writes them ("12.5", "1E-5"),
// dates as DD/MM/YYYY, flags as 1 or 0.
//
// A call out of order (a write before ApriDocumento or after a cancel, a
// second ApriDocumento or ScriviDatiGenerali, an item after the general data,
// a save without the general data or with analysis rows that no item took, any
// call after ChiudiDocumento) adds an "ERRORE ..." line and throws
// ErroreOrdineChiamate, which is not a TarivoxError, so that a reader cannot
// mistake it for an error of its source.
#pragma once

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "Shared/core/WTarivox.h"

namespace tarivox {

class ErroreOrdineChiamate : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class TExportTraccia : public TExportLivelli {
 public:
  explicit TExportTraccia(ProprietarioExport* owner = nullptr);

  const std::vector<std::string>& Righe() const { return righe_; }
  // The lines joined with "\n", a "\n" after each.
  std::string Testo() const;
  // Only the lines that begin with the given word ("VoceEP", "Capitolo", ...).
  std::vector<std::string> Righe(const std::string& chiamata) const;

  // What ApriDocumento answers; false plays a user who declines to overwrite.
  bool EsitoApertura = true;

  bool ApriDocumento(std::int16_t Tipo, FlagsRicalcolo Ricalcolo) override;
  bool SalvaDocumento() override;
  std::int32_t ScriviVoceEP(const TRecEP& Rec) override;
  void ScriviDatiGeneraliAnalisi() override;
  void ScriviRigoAnalisi() override;
  void ScriviDatiGenerali() override;
  void ScriviVoceComputo() override;
  void AnnullaDocumento() override;
  void ChiudiDocumento() override;

  std::int32_t AggiungiSuperCapitolo(const std::string& Codice, const std::string& DesSintetica,
                                     const std::string& DesEstesa) override;
  std::int32_t AggiungiCapitolo(const std::string& Codice, const std::string& DesSintetica,
                                const std::string& DesEstesa) override;
  std::int32_t AggiungiSubCapitolo(const std::string& Codice, const std::string& DesSintetica,
                                   const std::string& DesEstesa) override;
  std::int32_t AggiungiSuperCategoria(const std::string& Codice, const std::string& DesSintetica,
                                      const std::string& DesEstesa) override;
  std::int32_t AggiungiCategoria(const std::string& Codice, const std::string& DesSintetica,
                                 const std::string& DesEstesa) override;
  std::int32_t AggiungiSubCategoria(const std::string& Codice, const std::string& DesSintetica,
                                    const std::string& DesEstesa) override;
  RecSupCap* UltimoSuperCapitolo() override;
  RecCap* UltimoCapitolo() override;
  void ImpostaValoreDG(ElementoDG elemento, const std::string& tag, const std::string& valore) override;
  void NuovaVoceComputo() override;

  // The lines as written by the trace: a quoted, escaped text.
  static std::string Quota(const std::string& s);

 private:
  enum class Stato { Creato, Aperto, DatiGenerali, Salvato, Annullato, Chiuso };
  struct Livello {
    RecLivello rec;
    RecLivello originale;
  };
  struct Lista {
    const char* nome;
    std::deque<Livello> livelli;
  };

  void Richiedi(bool condizione, const std::string& chiamata, const std::string& motivo);
  void RichiediAperto(const std::string& chiamata);
  std::int32_t Aggiungi(Lista& lista, const std::string& Codice, const std::string& DesSintetica,
                        const std::string& DesEstesa);

  Stato stato_ = Stato::Creato;
  std::int32_t contaVoci_ = 1;
  int righiInAttesa_ = 0;
  std::vector<std::string> righe_;
  Lista liste_[6] = {{"SuperCapitolo", {}}, {"Capitolo", {}},    {"SubCapitolo", {}},
                     {"SuperCategoria", {}}, {"Categoria", {}}, {"SubCategoria", {}}};
};

}  // namespace tarivox
