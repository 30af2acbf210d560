#include "IT/WMarche2002.h"

#include "IT/ApriMdb.h"
#include "IT/numeroitaliano.h"
#include "Platform/realtext.h"
#include "Platform/tables/tablesource.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/lettura.h"
#include "Shared/core/registro.h"
#include "Shared/core/routines.h"

namespace tarivox {

namespace {

enum class Tipo { SuperCapitolo, Capitolo, SubCapitolo, VoceLivello, VocePrimoLivello, VoceSecondoLivello, Altro };

// The part of a code before its first ".", when a "." follows it.
std::string Sezione(const std::string& codice) {
  size_t punto = codice.find('.');
  return punto == std::string::npos ? "" : codice.substr(0, punto);
}

bool SezioneSpeciale(const std::string& codice) {
  std::string s = Sezione(codice);
  return s == "1914" || s == "1916" || s == "1925";
}

// The kinds, tested in this order; "25" codes sit one level lower.
Tipo TipoRiga(const std::string& t, bool prezzo) {
  const size_t l = t.size();
  const bool f25 = t.compare(0, 2, "25") == 0;
  const bool speciale = SezioneSpeciale(t);
  if (l == 2) return Tipo::SuperCapitolo;
  if (l == 4 && !f25) return !prezzo ? Tipo::Capitolo : Tipo::VoceLivello;
  if (l == 8 && speciale) return !prezzo ? Tipo::SubCapitolo : Tipo::VoceLivello;
  if ((l == 8 && !f25) || (l == 11 && speciale) || (l == 4 && f25)) return Tipo::VocePrimoLivello;
  if (l == 11 || (l == 14 && speciale) || (l == 8 && f25)) return Tipo::VoceSecondoLivello;
  return Tipo::Altro;
}

void RegolaPercentuale(TRecEP& rec) {
  if (rec.UnMisura != "%") return;
  rec.DesEstesa += " (Percentuale " + RealToText(rec.Prezzo1) + "%)";
  rec.UnMisura.clear();
  rec.Prezzo1 = 0;
}

}  // namespace

std::string PulisciDescrizioneMarche(std::string testo) {
  for (int n = 9; n >= 2; --n) SostituisciTutto(std::string(static_cast<size_t>(n), '\xA0'), " ", testo);
  SostituisciTutto("\r\n", " ", testo);
  return testo;
}

void LeggiPrezzarioMarche2002(const OpzioniMarche2002&, TableSource& db, TExportLivelli& exp,
                              ContestoConversione& ctx) {
  std::unique_ptr<Table> t = db.OpenTable("ELPREZZI");
  RichiediCampi(*t, {"COD", "DESCRIZIONE", "UNM", "PREZZO"});
  t->Sort("COD");
  ctx.ImpostaMassimo(t->RecordCount());

  // The codes in reading order, for the look at the next row that tells a
  // parent from a plain first-level item.
  std::vector<std::string> codici;
  codici.reserve(static_cast<size_t>(t->RecordCount()));
  for (t->First(); !t->Eof(); t->Next()) codici.push_back(TrimTesto(t->AsText("COD")));

  std::string testoPadre, codicePadre;
  TRecEP& rec = exp.RecEP;
  auto livello = [&](auto aggiungi) {
    rec.UnMisura.clear();
    rec.Prezzo1 = 0;
    std::int32_t id = (exp.*aggiungi)(rec.Tariffa, "", rec.DesEstesa);
    ctx.Avanza();
    return id;
  };
  size_t n = 0;
  for (t->First(); !t->Eof(); t->Next(), ++n) {
    ctx.ControllaAnnullamento();
    const std::string& codice = codici[n];
    rec.Tariffa = codice;
    rec.DesEstesa = PulisciDescrizioneMarche(t->AsText("DESCRIZIONE"));
    rec.DesRidotta.clear();
    rec.UnMisura = TrimTesto(t->AsText("UNM"));
    rec.Prezzo1 = PrezzoCampo(*t, "PREZZO", codice, ctx);

    // A price text that is no number ("n.d.") is a price all the same: the
    // row is an item at 0, not a chapter.
    const std::string testoPrezzo = TrimTesto(t->AsText("PREZZO"));
    const bool haPrezzo = rec.Prezzo1 != 0 || (!testoPrezzo.empty() && !NumeroItaliano(testoPrezzo));
    switch (TipoRiga(codice, haPrezzo)) {
      case Tipo::SuperCapitolo: {
        // A heading with its own unit or price is an item of the list as
        // well, and so is the heading "00".
        const TRecEP riga = rec;
        rec.IDSpCap = livello(&TExportLivelli::AggiungiSuperCapitolo);
        rec.IDCap = 0;
        rec.IDSbCap = 0;
        if (riga.Prezzo1 != 0 || !riga.UnMisura.empty()) {
          rec.UnMisura = riga.UnMisura;
          rec.Prezzo1 = riga.Prezzo1;
          RegolaPercentuale(rec);
          ScriviVoce(exp, ctx);
        } else if (codice == "00") {
          ScriviVoce(exp, ctx);
        }
        break;
      }
      case Tipo::Capitolo:
        rec.IDCap = livello(&TExportLivelli::AggiungiCapitolo);
        rec.IDSbCap = 0;
        break;
      case Tipo::SubCapitolo:
        rec.IDSbCap = livello(&TExportLivelli::AggiungiSubCapitolo);
        break;
      case Tipo::VoceLivello:
        rec.IDCap = 0;
        ScriviVoce(exp, ctx);
        break;
      case Tipo::VocePrimoLivello: {
        // A parent when its code is part of the next row's code: its text
        // leads the items below it and it is not written itself.
        bool gruppo = n + 1 < codici.size() && codici[n + 1].find(codice) != std::string::npos;
        if (gruppo) {
          testoPadre = rec.DesEstesa;
          codicePadre = codice;
          // A parent with its own price is an item before its sub-items.
          if (rec.Prezzo1 != 0) {
            RegolaPercentuale(rec);
            ScriviVoce(exp, ctx);
          }
        } else {
          testoPadre.clear();
          codicePadre.clear();
          RegolaPercentuale(rec);
          ScriviVoce(exp, ctx);
        }
        break;
      }
      case Tipo::VoceSecondoLivello:
        // The open parent's text, when the row lies under it; a row whose
        // parent row is missing keeps its own text.
        rec.DesEstesa =
            (!codicePadre.empty() && codice.compare(0, codicePadre.size(), codicePadre) == 0 ? testoPadre : "") + " " +
            rec.DesEstesa;
        RegolaPercentuale(rec);
        ScriviVoce(exp, ctx);
        break;
      case Tipo::Altro:
        // A code of a length no rule names is an item of its own, without
        // a parent's text; a row without code and price holds nothing.
        if (codice.empty() && rec.Prezzo1 == 0) break;
        RegolaPercentuale(rec);
        ScriviVoce(exp, ctx);
        break;
    }
  }

  ChiudiLettura(exp, ctx, "Prezzario OO.PP. Regione MARCHE");
}

void LeggiPrezzarioMarche2002(const OpzioniMarche2002& opzioni, const std::string& sorgente, TExportLivelli& exp,
                              ContestoConversione& ctx) {
  std::unique_ptr<TableSource> db = ApriDatabaseMdb(sorgente);
  LeggiPrezzarioMarche2002(opzioni, *db, exp, ctx);
}

}  // namespace tarivox
