#include "IT/WCCIAAReggioEmilia2010.h"

#include <algorithm>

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

const char* const kTabella = "LISTINO_LISRE10";

size_t Punti(const std::string& codice) { return static_cast<size_t>(std::count(codice.begin(), codice.end(), '.')); }

// "P occurs in C": a parent code that is part of the row's code.
bool Contiene(const std::string& codice, const std::string& padre) {
  return !padre.empty() && codice.find(padre) != std::string::npos;
}

bool IsLetteraAscii(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A row with neither unit nor price only carries text for the rows below it.
bool SenzaUnitaEPrezzo(const std::string& unita, double prezzo) {
  return TogliSpazi(unita).empty() && prezzo == 0;
}

}  // namespace

void LeggiPrezzarioReggioEmilia2010(const OpzioniReggioEmilia2010&, TableSource& db, TExportLivelli& exp,
                                    ContestoConversione& ctx) {
  std::unique_ptr<Table> t = db.OpenTable(kTabella);
  RichiediCampi(*t, {"CODICE", "ESTESA", "UM", "PREZZO"});
  t->Sort("CODICE");
  ctx.ImpostaMassimo(t->RecordCount());

  // The codes of the rows, in order, for the look at the row that follows
  // a possible sub-chapter.
  std::vector<std::string> codici;
  codici.reserve(static_cast<size_t>(t->RecordCount()));
  for (t->First(); !t->Eof(); t->Next()) codici.push_back(TrimTesto(t->AsText("CODICE")));

  std::string padre, testoPadre, testoSottoPadre;
  TRecEP& rec = exp.RecEP;
  size_t n = 0;
  for (t->First(); !t->Eof(); t->Next(), ++n) {
    ctx.ControllaAnnullamento();
    const std::string c = t->AsText("CODICE");
    std::string d = t->AsText("ESTESA");
    // A unit of blanks is no unit.
    std::string u = TrimTesto(t->AsText("UM"));
    double x = PrezzoCampo(*t, "PREZZO", c, ctx);
    const bool conDati = !SenzaUnitaEPrezzo(u, x);
    auto avvisa = [&](const std::string& perche, const std::string& esito = "non \xE8 stata convertita") {
      ctx.Avviso("La riga " + (c.empty() ? std::string("senza codice") : "\"" + c + "\"") + " " + perche + ": " +
                 esito + ". (" + TestoLuogo(Luogo{db.Path(), t->Name(), t->RecNo(), ""}) + ")");
    };

    // A row without a code belongs to no case of the list; with a unit or a
    // price it is named.
    if (c.empty()) {
      if (conDati) avvisa("ha unit\xE0 o prezzo ma nessun codice");
      continue;
    }

    if (c.find('.') == std::string::npos || Punti(c) == 1) {
      // The levels have no price: one that holds a unit or a price is named.
      if (conDati)
        avvisa("\xE8 un capitolo con unit\xE0 o prezzo", "\xE8 scritta come capitolo senza unit\xE0 n\xE9 prezzo");
    }
    if (c.find('.') == std::string::npos) {
      // The short text runs up to the first blank of the first double blank.
      size_t doppio = d.find("  ");
      std::string breve = doppio == std::string::npos ? "" : d.substr(0, doppio + 1);
      rec.IDSpCap = exp.AggiungiSuperCapitolo(c, breve, d);
      rec.IDCap = 0;
      rec.IDSbCap = 0;
      continue;
    }
    if (Punti(c) == 1) {
      rec.IDCap = exp.AggiungiCapitolo(c, d, "");
      rec.IDSbCap = 0;
      testoSottoPadre.clear();
      continue;
    }
    if (c == "C.02.01" && !conDati) continue;  // a heading of the list that is no level

    const std::string dt = TrimTesto(d);
    // A two-dot row with a unit or a price is an item, never a sub-chapter.
    if (Punti(c) == 2 && (dt.empty() || dt.back() != ':') && !conDati) {
      // A sub-chapter, unless the code after it ends with a letter and two
      // more characters: then it is a parent of lettered items.
      const std::string& seguente = n + 1 < codici.size() ? codici[n + 1] : std::string();
      bool lettera = seguente.size() >= 3 && IsLetteraAscii(seguente[seguente.size() - 3]);
      if (!lettera) {
        rec.IDSbCap = exp.AggiungiSubCapitolo(c, d, "");
        testoSottoPadre.clear();
        continue;
      }
    }

    // A row without a description and without unit and price is named; with
    // them it is an item with an empty text.
    if (d.empty() && !conDati) {
      avvisa("non ha descrizione, unit\xE0 n\xE9 prezzo");
      continue;
    }
    // A row without unit and price carries the text of the rows below it;
    // when no row below it holds its code it is an item of its own. A row
    // with the same code is no row below it: two records with one code are
    // two items.
    const std::string& seguente = n + 1 < codici.size() ? codici[n + 1] : std::string();
    bool descrizione = !dt.empty() && seguente != TrimTesto(c) && Contiene(seguente, TrimTesto(c));
    if (descrizione && Contiene(c, padre) && SenzaUnitaEPrezzo(u, x)) {
      testoSottoPadre = d;
      continue;
    }
    if (descrizione && SenzaUnitaEPrezzo(u, x)) {
      padre = c;
      testoPadre = d;
      testoSottoPadre.clear();
      continue;
    }

    if (u == "%") {
      d += " ( Percentuale " + RealToText(x) + " " + u + " )";
      u.clear();
      x = 0;
    }
    rec.Tariffa = c;
    if (Contiene(c, padre))
      rec.DesEstesa = testoPadre + (testoSottoPadre.empty() ? "" : " " + testoSottoPadre) + " " + d;
    else
      rec.DesEstesa = d;
    rec.UnMisura = u;
    rec.Prezzo1 = x;
    ScriviVoce(exp, ctx);
  }

  exp.RecDG.Comune = "-";
  exp.RecDG.Provincia = "-";
  ChiudiLettura(exp, ctx, "Prezzario C.C.I.A.A. Reggio Emilia");
}

void LeggiPrezzarioReggioEmilia2010(const OpzioniReggioEmilia2010& opzioni, const std::string& sorgente,
                                    TExportLivelli& exp, ContestoConversione& ctx) {
  std::unique_ptr<TableSource> db = ApriDatabaseMdb(sorgente);
  LeggiPrezzarioReggioEmilia2010(opzioni, *db, exp, ctx);
}

}  // namespace tarivox
