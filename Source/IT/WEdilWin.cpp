#include "IT/WEdilWin.h"

#include <initializer_list>

#include "IT/ApriMdb.h"
#include "Platform/realtext.h"
#include "Platform/tables/tablesource.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/lettura.h"
#include "Shared/core/registro.h"
#include "Shared/core/routines.h"

namespace tarivox {

namespace {

// EdilWin pads the parts of a full code with six blanks: "A001      0001"
// is the code "A001.0001".
std::string CodiceVoce(const std::string& siglaTot) {
  std::string t = TrimTesto(siglaTot);
  SostituisciTutto("      ", ".", t);
  return t;
}

// The length of the code tells the level.
constexpr size_t kLunghezzaSuperCapitolo = 4;
constexpr size_t kLunghezzaPadre = 9;
constexpr size_t kLunghezzaVoce = 11;

void ScriviSuperCapitolo(TExportLivelli& exp, ContestoConversione& ctx) {
  TRecEP& rec = exp.RecEP;
  rec.UnMisura.clear();
  rec.Prezzo1 = 0;
  if (rec.DesRidotta.empty()) rec.DesRidotta = rec.DesEstesa;
  // The heading has no code of its own in the list; its texts are enough.
  rec.IDSpCap = exp.AggiungiSuperCapitolo("", rec.DesRidotta, "");
  rec.IDSbCap = 0;
  ctx.Avanza();
}

// An item; a percentage keeps its rate in the text, without unit or price.
void ScriviVoceConPercentuale(TExportLivelli& exp, ContestoConversione& ctx) {
  TRecEP& rec = exp.RecEP;
  if (rec.UnMisura == "%") {
    rec.DesEstesa += " (Percentuale " + RealToText(rec.Prezzo1) + "%)";
    rec.UnMisura.clear();
    rec.Prezzo1 = 0;
  }
  ScriviVoce(exp, ctx);
}

}  // namespace

void LeggiPrezzarioEdilWin(const OpzioniEdilWin&, TableSource& db, TExportLivelli& exp, ContestoConversione& ctx) {
  std::unique_ptr<Table> voci = db.OpenTable("VoceFinita");
  std::unique_ptr<Table> unita = db.OpenTable("UdM");
  std::unique_ptr<Table> prezzi = db.OpenTable("PrezzoVoceFin");
  // A database of another shape is refused before anything is written.
  const std::string nonEdilWin = "il file non \xE8 un listino EdilWin.";
  RichiediCampi(*voci, {"lIDVoce", "sSiglaTot", "sDesRidotta", "sDesEstesa", "lIDUdM"}, nonEdilWin);
  RichiediCampi(*unita, {"lIDUdM", "sSigla"}, nonEdilWin);
  RichiediCampi(*prezzi, {"lIDVoce", "cPrezzo"}, nonEdilWin);

  voci->Sort("sSiglaTot");

  // The progress counts the records that are written: the records that only
  // carry their items' text prefix are not.
  long massimo = voci->RecordCount();
  std::vector<std::string> codici;
  for (voci->First(); !voci->Eof(); voci->Next()) {
    codici.push_back(CodiceVoce(voci->AsText("sSiglaTot")));
    if (codici.back().size() == kLunghezzaPadre) --massimo;
  }
  ctx.ImpostaMassimo(massimo);

  std::string padreEstesa, padreRidotta;
  TRecEP& rec = exp.RecEP;
  size_t n = 0;
  for (voci->First(); !voci->Eof(); voci->Next(), ++n) {
    ctx.ControllaAnnullamento();
    // A group is a parent when the record after it is one of its items.
    const bool conVoci = n + 1 < codici.size() && codici[n + 1].rfind(codici[n] + ".", 0) == 0;
    const bool conPrezzo = prezzi->Locate("lIDVoce", voci->Field("lIDVoce"));
    rec.Tariffa = CodiceVoce(voci->AsText("sSiglaTot"));
    rec.DesRidotta = voci->AsText("sDesRidotta");
    rec.DesEstesa = voci->AsText("sDesEstesa");

    // An item without a unit or a price record has none: nothing comes over
    // from the item before it.
    rec.UnMisura.clear();
    std::int64_t idUdM = voci->AsInteger("lIDUdM");
    if (idUdM != 0 && unita->Locate("lIDUdM", Value::FromInteger(idUdM)))
      rec.UnMisura = TrimTesto(unita->AsText("sSigla"));
    rec.Prezzo1 = 0;

    switch (rec.Tariffa.size()) {
      case kLunghezzaSuperCapitolo:
        padreEstesa.clear();
        padreRidotta.clear();
        ScriviSuperCapitolo(exp, ctx);
        break;
      case kLunghezzaPadre:
        padreEstesa = rec.DesEstesa;
        padreRidotta = rec.DesRidotta;
        // A priced group without items of its own is an item.
        if (!conVoci && conPrezzo) {
          rec.Prezzo1 = PrezzoCampo(*prezzi, "cPrezzo", rec.Tariffa, ctx);
          ScriviVoceConPercentuale(exp, ctx);
        }
        break;
      default:
        if (rec.Tariffa.size() >= kLunghezzaVoce || conPrezzo || !rec.UnMisura.empty()) {
          // An item: also sub-items numbered 10 and more, and a priced record
          // of another length (then with its own texts alone).
          if (conPrezzo) rec.Prezzo1 = PrezzoCampo(*prezzi, "cPrezzo", rec.Tariffa, ctx);
          if (rec.Tariffa.size() >= kLunghezzaVoce) {
            rec.DesEstesa = padreEstesa + " " + rec.DesEstesa;
            rec.DesRidotta = padreRidotta + " " + rec.DesRidotta;
          }
          ScriviVoceConPercentuale(exp, ctx);
        } else if (!rec.Tariffa.empty()) {
          ctx.Avviso("Il record \"" + rec.Tariffa + "\" non \xE8 un capitolo, un gruppo o una voce del listino: non \xE8 "
                     "stato convertito. (" +
                     TestoLuogo(Luogo{db.Path(), voci->Name(), voci->RecNo(), "sSiglaTot"}) + ")");
        }
        break;
    }
  }

  exp.ScriviDatiGenerali();
  ctx.Completa();
}

void LeggiPrezzarioEdilWin(const OpzioniEdilWin& opzioni, const std::string& sorgente, TExportLivelli& exp,
                           ContestoConversione& ctx) {
  std::unique_ptr<TableSource> db = ApriDatabaseMdb(sorgente);
  LeggiPrezzarioEdilWin(opzioni, *db, exp, ctx);
}

}  // namespace tarivox
