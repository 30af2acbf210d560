// What the listing of an STR database, its price-list reader and its bill
// writer share: the table names of a database, the works list, the units of
// the chosen document and the rows of a price list or EPU. The three parts
// live in WSTRLin32SoftXML.cpp (listing, options, run), STRListino.cpp
// (price lists and EPUs) and STRComputo.cpp (bills and accounting).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "IT/WSTRLin32SoftXML.h"
#include "Platform/tables/tablesource.h"
#include "Shared/core/lettura.h"
#include "Shared/core/routines.h"

namespace tarivox {

class TExportLivelli;
class ContestoConversione;
struct TRecEP;

namespace str {

// The table names of a database, found ignoring case as Access does.
class NomiTabelle {
 public:
  explicit NomiTabelle(std::vector<std::string> nomi) : elenco_(std::move(nomi)) {
    for (const std::string& n : elenco_) maiuscoli_.insert(MaiuscoloCp1252(n));
  }
  const std::vector<std::string>& Elenco() const { return elenco_; }
  bool Ha(const std::string& nome) const { return maiuscoli_.count(MaiuscoloCp1252(nome)) != 0; }

 private:
  std::vector<std::string> elenco_;
  std::unordered_set<std::string> maiuscoli_;
};

// The works of a COMUNI_LAVORI table into their records; any error ends the
// list where it occurred, as the program reads it for labels only.
void CaricaLavori(TableSource& db, std::vector<RecordLAV>& lavori);

// The unit-price list (EPUCOR) of a bill: from the first row of the works'
// bill table with the bill's code; nothing when no row has it.
std::optional<std::string> EPUDelComputo(Table& computi, const std::string& computo);

// The units of the chosen document.
struct UnitaMisura {
  std::unordered_map<std::string, std::string> descrizione;  // the last row of a code
  std::unordered_map<std::string, int> decimali;             // the first row of a code

  void Carica(TableSource& db, const std::string& tabella) {
    std::unique_ptr<Table> t = db.OpenTable(tabella);
    for (t->First(); !t->Eof(); t->Next()) {
      const std::string codice = t->AsText("CODICE");
      descrizione[codice] = t->AsText("DESCR");
      decimali.emplace(codice, StrToIntZero(TrimTesto(t->AsText("DECIMALI"))));
    }
  }
  std::string Descrizione(const std::string& codice) const {
    auto it = descrizione.find(codice);
    return it == descrizione.end() ? std::string() : it->second;
  }
  int Decimali(const std::string& codice) const {
    auto it = decimali.find(codice);
    return it == decimali.end() ? 0 : it->second;
  }
};

// One row of a price list or EPU table.
struct RigaElenco {
  std::string codice, codicePad, succinta, breve, estesa, um;
  int livello = 0;
  double prezzo = 0, data = 0;
  std::string qh;
  bool haIncidenza = false, haSicurezza = false;
  double incidenza = 0, sicurezza = 0;
};

// The rows of a price list or EPU table, in the order of CODICEPAD; a price
// that is no number is 0 and a run warning.
std::vector<RigaElenco> LeggiRighe(TableSource& db, const std::string& tabella, ContestoConversione& ctx);

// The code, article, reduced texts and unit of a row as the options take them.
void CampiComuni(const OpzioniSTR& o, const UnitaMisura& um, const RigaElenco& r, TRecEP& rec);
// A blank long text takes the reduced one, else the brief one.
void DesEstesaOVuota(TRecEP& rec);
// The price format of the document: "11.<decimals>|0".
void ImpostaDecimaliPrezzi(const OpzioniSTR& o, TExportLivelli& exp);

// A price list or EPU table written as a price list (STRListino.cpp).
void LeggiElencoPrezzi(const OpzioniSTR& o, TableSource& db, const std::string& tabella, const UnitaMisura& um,
                       TExportLivelli& exp, ContestoConversione& ctx);

// The bill `computo` of the works `lavoro`, priced from its EPU `epu`, or the
// works' accounting book when the options ask for it (STRComputo.cpp).
void ScriviComputo(const OpzioniSTR& o, TableSource& db, const UnitaMisura& um, TExportLivelli& exp,
                   ContestoConversione& ctx, const DocumentiSTR& d, const std::string& lavoro,
                   const std::string& computo, const std::string& epu);

}  // namespace str
}  // namespace tarivox
