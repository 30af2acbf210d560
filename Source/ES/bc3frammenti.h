// The XQXE fragments that the browser hands to the estimating product when
// the user drags a chapter level, a plain item, an item with its analysis or
// a parametric combination. They are written from fixed text templates, in
// Windows-1252 bytes, without line breaks; a fragment that cannot be built
// throws TarivoxError and is never handed over empty.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <string_view>
#include <string>
#include <vector>

#include "ES/bc3database.h"
#include "ES/bc3interprete.h"

namespace tarivox {

// The registered format names under which the fragments are offered.
inline constexpr const char* kFormatoVoce = "XMLQxe_EP";
inline constexpr const char* kFormatiCapitoli[3] = {"XMLSuperCapitoli", "XMLCapitoli", "XMLSubCapitoli"};

// A chapter row with its level in the tree (0 = top), in tree order.
struct NodoCapitolo {
  size_t riga;  // index in DatabaseBC3::CDS_Capitoli
  int livello;
};
// The chapter tree walked depth first (children before the next sibling);
// a chapter is hung under the first row of its parent's code and a chapter
// that would contain itself is left out, so the walk always ends.
std::vector<NodoCapitolo> AlberoCapitoli(const DatabaseBC3& db);

// The price of a decomposed item in the scope of price column `colonna`
// (0 to 4, a column with a scope chosen), computed from its rows in that
// scope at that scope's decimals for the cost of an item, or for a
// composite used in a row when it is written as a `componente`; nullopt,
// with the reason in `errore`, when it cannot be computed.
std::optional<std::string> PrezzoNellAmbito(const DatabaseBC3& db, InterpreteBC3& in, const std::string& codice,
                                            size_t colonna, std::string* errore, bool componente = false);

// What the item panel shows: the item dragged with its analysis.
struct PannelloVoce {
  std::string Codice, Riassunto, Testo, UnMisura, Prezzo;
  std::vector<RigoAnalisi> Righe;
};

class FrammentiBC3 {
 public:
  FrammentiBC3(const DatabaseBC3& db, InterpreteBC3& interprete);

  // Every chapter of tree level 0, 1 or 2; another level is an error.
  std::string FrammentoCapitoli(int livello);
  // Plain items of the price grid (parametric rows are skipped), without analysis.
  std::string FrammentoGriglia(const std::vector<const VoceEP*>& righe);
  // The item of the panel with its analysis and every component below it.
  std::string FrammentoVoce(const PannelloVoce& p);

  // The panel of an item as the browser shows it (plain or decomposed), and
  // of the selected combination of the interpreter's current family.
  PannelloVoce Pannello(const VoceEP& voce);
  PannelloVoce PannelloParametrico();

 private:
  struct Voce {
    std::string codice, desRidotta, desEstesa, um, prezzo;
    bool scomposta = false;  // a decomposed component: its price is the computed one
    std::string prezzoCalcolato;
  };
  struct RigaCap {
    std::string codice, sintesi;
    int idx;
  };
  struct Minore {
    bool operator()(const std::string& a, const std::string& b) const;
  };

  void Azzera();
  // Lists a component (and, when it is decomposed, the components below it)
  // and returns the code it is listed under, which its analysis row names.
  // `origine` is the code the analysis gave it, when the row shows another
  // (a bare "%"): that is the concept the row stands for. `tasso` is the rate
  // of a percentage row, the price its item carries. `padre` is the item
  // whose row names it and `riga` that row's statement in a family: a
  // component that does not exist is an error naming them.
  std::string EsplodiAnalisi(std::string codice, const std::string& quantita, int profondita,
                             const std::string& origine = {}, const std::string& tasso = {},
                             const std::string& padre = {}, const std::string& riga = {});
  // The code a percentage row at rate `tasso` is listed under: its own
  // code at the first rate the fragment meets for it; at another rate an
  // element of its own, "code (rate)", so that every row is priced at the
  // rate of its own decomposition.
  std::string CodiceDelTasso(const std::string& codice, const std::string& tasso);
  std::string IDCapitoliVoce(const std::string& codice);
  // The chapter whose standing decomposition lists the item, or null.
  const Concetto* CapitoloDellaVoce(const std::string& codice);
  std::string ScriviEPItem(const std::string& codice, const std::string& desRidotta, const std::string& desEstesa,
                           const std::string& um, const std::string prezzi[5], bool conAnalisi);
  std::string VociSenzaAnalisi();
  std::string VociConAnalisi();
  std::string TestataFrammentoVoci();
  std::string Documento();
  int Posizione(const std::string& codice) const;

  const DatabaseBC3& db_;
  InterpreteBC3& in_;
  std::map<std::string, Voce, Minore> voci_;
  // The place of each item in voci_'s order, counted when the document is written.
  mutable std::unordered_map<std::string, int> posizioni_;
  // A row of an item of the fragment: the item it names, its quantity, and
  // the code the row writes (a percentage's mask covers rows by it).
  struct RigaVoce {
    std::string componente, quantita, scritto;
  };
  std::map<std::string, std::vector<RigaVoce>, Minore> analisi_;
  std::vector<RigaCap> capitoli_[3];
  std::unordered_set<std::string> capitoliVisti_[3];  // code, summary and number of each listed chapter
  std::unordered_map<std::string_view, const CapitoloBC3*> capitoliPerID_;
  std::string evidenziato_;
  // The first rate of each percentage code listed.
  std::unordered_map<std::string, std::string> tassi_;
  // The chapters listing each child code, by the child's concept code, built once.
  std::unordered_map<std::string, const Concetto*> padri_;
  bool padriPronti_ = false;
};

}  // namespace tarivox
