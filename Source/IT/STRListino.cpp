// The price lists and EPUs of an STR database: chapters and items of several
// levels in one table, with the texts of the chosen levels in front of the
// items below them.
#include <algorithm>
#include <memory>

#include "IT/ApriMdb.h"
#include "IT/STRLettura.h"
#include "Platform/tables/tablesource.h"
#include "Platform/tarivoxerror.h"
#include "Shared/controls/numberformat.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/exportxqxe.h"
#include "Shared/core/lettura.h"
#include "Shared/core/routines.h"

namespace tarivox {
namespace str {

std::vector<RigaElenco> LeggiRighe(TableSource& db, const std::string& tabella, ContestoConversione& ctx) {
  std::unique_ptr<Table> t = db.OpenTable(tabella);
  RichiediCampi(*t, {"CODICE", "CODICEPAD", "LIVELLO", "SUCCINTA", "BREVE", "ESTESA", "UM", "PREZZO", "VALIDITA", "QH"});
  const bool incidenza = t->HasColumn("PERC_INCIDENZA");
  const bool sicurezza = t->HasColumn("PERC_SICUREZZA");
  t->Sort("CODICEPAD");
  std::vector<RigaElenco> righe;
  righe.reserve(static_cast<size_t>(t->RecordCount()));
  for (t->First(); !t->Eof(); t->Next()) {
    RigaElenco r;
    r.codice = t->AsText("CODICE");
    r.codicePad = t->AsText("CODICEPAD");
    // Depths are small; a wild value read from a damaged table is kept in a
    // range where "level + 1" cannot overflow.
    r.livello = static_cast<int>(std::clamp<std::int64_t>(t->AsInteger("LIVELLO"), -1, 1000));
    r.succinta = t->AsText("SUCCINTA");
    r.breve = t->AsText("BREVE");
    r.estesa = t->AsText("ESTESA");
    r.um = t->AsText("UM");
    r.prezzo = PrezzoCampo(*t, "PREZZO", TrimTesto(r.codice), ctx);
    // A row without a date is dated zero.
    r.data = t->AsDate("VALIDITA").ToSerial();
    r.qh = t->AsText("QH");
    r.haIncidenza = incidenza;
    r.haSicurezza = sicurezza;
    if (incidenza) r.incidenza = t->AsReal("PERC_INCIDENZA");
    if (sicurezza) r.sicurezza = t->AsReal("PERC_SICUREZZA");
    righe.push_back(std::move(r));
  }
  return righe;
}

namespace {

double Percentuale(double x) { return ArrotondaComeFormato("0.2|0", x); }

// A description row and what an item below it takes of it.
struct Prefisso {
  std::string lungo, ridotto;
  std::string codice, codicePad;
};

// Whether a description row belongs to an item's own branch: its code, or
// its padded code, starts the item's. A row the order of the padded codes
// put before the item from another branch lends it no text.
bool DelRamo(const Prefisso& p, const RigaElenco& r) {
  auto inizia = [](const std::string& padre, const std::string& figlio) {
    const std::string a = TrimTesto(padre), b = TrimTesto(figlio);
    return !a.empty() && a.size() < b.size() && b.compare(0, a.size(), a) == 0;
  };
  return inizia(p.codice, r.codice) || inizia(p.codicePad, r.codicePad);
}

}  // namespace

// The code, article and three descriptions of a row as the options take them.
void CampiComuni(const OpzioniSTR& o, const UnitaMisura& um, const RigaElenco& r, TRecEP& rec) {
  rec.Tariffa = o.codicePad ? r.codicePad : r.codice;
  rec.Articolo = o.codicePad ? r.codice : r.codicePad;
  rec.DesRidotta = o.breve ? r.breve : r.succinta;
  rec.DesBreve = o.breve ? r.succinta : r.breve;
  if (TrimTesto(rec.DesRidotta).empty()) rec.DesRidotta = rec.DesBreve;
  rec.UnMisura = o.usaDescrizioneUM ? um.Descrizione(r.um) : r.um;
}

void DesEstesaOVuota(TRecEP& rec) {
  if (!TrimTesto(rec.DesEstesa).empty()) return;
  rec.DesEstesa = !TrimTesto(rec.DesRidotta).empty() ? rec.DesRidotta : rec.DesBreve;
}

void ImpostaDecimaliPrezzi(const OpzioniSTR& o, TExportLivelli& exp) {
  exp.ImpostaValoreDG(ElementoDG::DGConfigNumeri, "Prezzi", "11." + std::to_string(o.decimali) + "|0");
}

void LeggiElencoPrezzi(const OpzioniSTR& o, TableSource& db, const std::string& tabella, const UnitaMisura& um,
                       TExportLivelli& exp, ContestoConversione& ctx) {
  bool usati[6] = {};
  int massimo = 0;
  for (int k = 0; k < 5; ++k)
    if (o.livelli[k]) {
      usati[k] = true;
      massimo = k;
    }
  const std::vector<RigaElenco> righe = LeggiRighe(db, tabella, ctx);
  ctx.ImpostaMassimo(static_cast<long>(righe.size()));

  std::vector<Prefisso> prefissi;
  // A row of a description level is kept whole until the next row tells
  // whether it heads deeper items or stands alone as an item.
  std::optional<TRecEP> pendente;
  int precedente = 0;
  bool scrittoProfondo = false;
  std::int32_t idSpCap = 0, idCap = 0, idSbCap = 0;
  TRecEP& rec = exp.RecEP;

  auto scriviPendente = [&] {
    TRecEP p = *pendente;
    pendente.reset();
    for (std::string* s : {&p.DesEstesa, &p.DesRidotta}) SostituisciTutto("\r\n", " ", *s);
    rec = p;
    ScriviVoce(exp, ctx);
  };

  for (const RigaElenco& r : righe) {
    ctx.ControllaAnnullamento();
    const int lev = r.livello;
    if ((scrittoProfondo && lev != massimo) || (lev == precedente && lev != massimo) ||
        (massimo != precedente && lev < precedente)) {
      prefissi.clear();
      // A row waiting is written whatever its texts: a row with a code and
      // a price but no text is an item all the same.
      if (lev <= precedente && precedente < massimo && pendente) scriviPendente();
    }
    precedente = lev;

    exp.AzzeraRecord(0);
    CampiComuni(o, um, r, rec);
    rec.DesEstesa = r.estesa;
    SostituisciTutto("\x15", " ", rec.DesEstesa);
    // Character 31 parts two words of a text: a blank, not a byte the
    // document would drop and so glue the words.
    for (std::string* t : {&rec.DesEstesa, &rec.DesRidotta, &rec.DesBreve})
      std::replace(t->begin(), t->end(), '\x1F', ' ');
    DesEstesaOVuota(rec);
    rec.Prezzo1 = r.prezzo;
    rec.Data = r.data;
    if (TrimTesto(r.qh) != "0")
      rec.IncMDO = Percentuale(static_cast<double>(StrToFloatZero(TrimTesto(r.qh))));
    else if (r.haIncidenza)
      rec.IncMDO = Percentuale(r.incidenza);
    if (r.haSicurezza) rec.IncSIC = Percentuale(r.sicurezza);

    // Chapter rows: the level of each chapter box is its value less one.
    if (o.superCapitolo && o.superCapitolo == lev + 1) {
      idSpCap = exp.AggiungiSuperCapitolo(rec.Tariffa, rec.DesRidotta, rec.DesEstesa);
      idCap = idSbCap = 0;
      pendente.reset();
      continue;
    }
    if (o.capitolo && o.capitolo == lev + 1) {
      idCap = exp.AggiungiCapitolo(rec.Tariffa, rec.DesRidotta, rec.DesEstesa);
      idSbCap = 0;
      pendente.reset();
      continue;
    }
    if (o.subCapitolo && o.subCapitolo == lev + 1) {
      idSbCap = exp.AggiungiSubCapitolo(rec.Tariffa, rec.DesRidotta, rec.DesEstesa);
      pendente.reset();
      continue;
    }
    rec.IDSpCap = idSpCap;
    rec.IDCap = idCap;
    rec.IDSbCap = idSbCap;

    const bool usato = lev >= 0 && lev <= 5 && usati[lev];
    if (usato && lev < massimo) {
      pendente = rec;
      prefissi.push_back({TrimTesto(rec.DesEstesa).empty() ? rec.DesRidotta : rec.DesEstesa, rec.DesRidotta, r.codice,
                          r.codicePad});
    } else if (usato && lev == massimo) {
      std::string estesa, ridotta;
      for (const Prefisso& p : prefissi) {
        if (!DelRamo(p, r)) continue;
        estesa += p.lungo + " ";
        ridotta += p.ridotto + " ";
      }
      rec.DesEstesa = estesa + rec.DesEstesa;
      if (o.ancheRidotta) rec.DesRidotta = ridotta + rec.DesRidotta;
      scrittoProfondo = true;
      // The row waiting is the last description row read.
      if (prefissi.empty() || DelRamo(prefissi.back(), r)) {
        // The description rows above have given their texts to this item:
        // none of them is written on its own later.
        pendente.reset();
      } else if (pendente) {
        // The description row waiting is of another branch: it heads no
        // item of its own so far, and is one, written before this row.
        const TRecEP riga = rec;
        scriviPendente();
        rec = riga;
      }
      ScriviVoce(exp, ctx);
    } else {
      if (lev > massimo && pendente) {
        // A row deeper than the deepest level takes no texts, and the
        // shallower row after it empties the prefixes: the description row
        // waiting heads no item, so it is one, written before this row.
        const TRecEP riga = rec;
        scriviPendente();
        rec = riga;
      }
      ScriviVoce(exp, ctx);
    }
  }
  // A description row at the very end heads nothing: it is an item.
  if (pendente) scriviPendente();

  exp.ScriviDatiGenerali();
  ImpostaDecimaliPrezzi(o, exp);
  ctx.Completa();
}

}  // namespace str
}  // namespace tarivox
