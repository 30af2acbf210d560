#include "IT/WCCIAAForli02.h"

#include <algorithm>

#include "IT/ApriMdb.h"
#include "Platform/messagesink.h"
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

// The columns of one table, found by the words their names hold.
struct Colonne {
  std::string riga, codice, descrizione, misura, euro;
};

Colonne TrovaColonne(const Table& t) {
  Colonne c;
  for (int i = 0; i < t.ColumnCount(); ++i) {
    const std::string& nome = t.ColumnAt(i).name;
    const std::string n = MaiuscoloCp1252(nome);
    if (n.find("ROW") != std::string::npos)
      c.riga = nome;
    else if (n.find("COD") != std::string::npos)
      c.codice = nome;
    else if (n.find("DES") != std::string::npos && c.descrizione.empty())
      c.descrizione = nome;
    else if (n.find("MIS") != std::string::npos)
      c.misura = nome;
    else if (n.find("EURO") != std::string::npos)
      c.euro = nome;
  }
  std::string mancanti;
  for (auto [campo, nome] : {std::pair{&c.codice, "COD"}, std::pair{&c.descrizione, "DES"},
                             std::pair{&c.misura, "MIS"}, std::pair{&c.euro, "EURO"}})
    if (campo->empty()) mancanti += std::string(mancanti.empty() ? "" : ", ") + "\"" + nome + "\"";
  if (!mancanti.empty())
    throw TarivoxError("La tabella \"" + t.Name() + "\" non ha una colonna il cui nome contenga " + mancanti + ".",
                       Didascalia::Errore, Luogo{t.File(), t.Name(), 0, ""}).Proprio(mb::ICONERROR);
  return c;
}

size_t Punti(const std::string& s) { return static_cast<size_t>(std::count(s.begin(), s.end(), '.')); }

bool Contiene(const std::string& in, const std::string& cosa) {
  return !cosa.empty() && in.find(cosa) != std::string::npos;
}

// One record as the reading needs it.
struct Riga {
  std::string codice, descrizione, misura;
  bool prezzoVuoto = true;
  std::string testoPrezzo;  // "." removed and "," made "." for a text column
  long numero = 0;          // the row in the sorted table, where the price is read
};

std::string SenzaPuntoFinale(std::string s) {
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

void LeggiPrezzarioCCIAAForli02(const OpzioniCCIAAForli02& opzioni, TableSource& db, TExportLivelli& exp,
                                ContestoConversione& ctx) {
  if (opzioni.tabelle.empty())
    throw TarivoxError("Nessun Listino selezionato", Didascalia::Attenzione).Proprio(mb::ICONWARNING);

  TRecEP& rec = exp.RecEP;
  // Kept across the tables.
  std::string padre, testoPadre, testoRiservato;
  // Whether an item of the current parent has been written: a parent
  // whose items never come is written as an item of its own.
  bool servito = false;
  const std::string kRiservato = "10.4.004.002.";

  for (const std::string& nome : opzioni.tabelle) {
    std::unique_ptr<Table> t = db.OpenTable(nome);
    const Colonne col = TrovaColonne(*t);
    t->Sort(col.riga.empty() ? col.codice : col.riga);

    std::vector<Riga> righe;
    righe.reserve(static_cast<size_t>(t->RecordCount()));
    for (t->First(); !t->Eof(); t->Next()) {
      Riga r;
      r.codice = t->AsText(col.codice);
      r.descrizione = t->AsText(col.descrizione);
      r.misura = t->AsText(col.misura);
      r.numero = t->RecNo();
      Value v = t->Field(col.euro);
      if (v.kind() == Value::Kind::Integer || v.kind() == Value::Kind::Real) {
        // A number column is read by its value.
        r.prezzoVuoto = false;
        r.testoPrezzo = RealToText(t->AsReal(col.euro));
      } else {
        std::string testo = TrimTesto(t->AsText(col.euro));
        r.prezzoVuoto = testo.empty();
        SostituisciTutto(".", "", testo);
        SostituisciTutto(",", ".", testo);
        r.testoPrezzo = testo;
      }
      righe.push_back(std::move(r));
    }
    ctx.ImpostaMassimo(static_cast<long>(righe.size()));

    // A parent left without items is written as an item of its own.
    auto scriviPadre = [&] {
      rec.Tariffa = SenzaPuntoFinale(padre);
      rec.DesEstesa = testoPadre;
      rec.UnMisura.clear();
      rec.Prezzo1 = rec.Prezzo2 = 0;
      ScriviVoce(exp, ctx);
      rec.Tariffa.clear();
      rec.DesEstesa.clear();
    };

    size_t i = 0;
    // A level looks one record ahead for a continuation of its title: a
    // record without a code whose description is not blank.
    auto livello = [&](auto aggiungi) {
      if (i + 1 < righe.size() && TrimTesto(righe[i + 1].codice).empty() &&
          !TrimTesto(righe[i + 1].descrizione).empty()) {
        ++i;
        rec.DesEstesa = TrimTesto(righe[i].descrizione);
      }
      return (exp.*aggiungi)(rec.Tariffa, rec.DesRidotta, rec.DesEstesa);
    };

    for (; i < righe.size(); ++i) {
      ctx.ControllaAnnullamento();
      const Riga& r = righe[i];
      const std::string codice = TrimTesto(r.codice);
      const std::string descrizione = TrimTesto(r.descrizione);
      const bool conDati = !TrimTesto(r.misura).empty() || !r.prezzoVuoto;
      auto avvisa = [&](const std::string& cosa, const std::string& esito = "non \xE8 stata convertita") {
        ctx.Avviso("La riga " + (codice.empty() ? std::string("senza codice") : "\"" + codice + "\"") + " " + cosa +
                   ": " + esito + ". (" + TestoLuogo(Luogo{t->File(), t->Name(), r.numero, ""}) + ")");
      };
      // A code with neither text, unit nor price is named; with a unit or a
      // price it is an item with an empty text.
      if (!codice.empty() && descrizione.empty() && !conDati) {
        avvisa("non ha descrizione, unit\xE0 n\xE9 prezzo");
        continue;
      }
      const std::string& c = r.codice;

      if (c.find("..") != std::string::npos) {
        if (conDati)
          avvisa("\xE8 un capitolo con unit\xE0 o prezzo", "\xE8 scritta come capitolo senza unit\xE0 n\xE9 prezzo");
        // A level ends the current parent: one whose items have not come yet
        // is written as an item of its own, under the level it belongs to,
        // so its text is not lost.
        if (!padre.empty() && !servito) scriviPadre();
        padre.clear();
        testoPadre.clear();
        rec.Tariffa = c;
        rec.DesEstesa = r.descrizione;
        rec.DesRidotta = r.descrizione;
        if (c.find("....") != std::string::npos) {
          rec.IDSpCap = livello(&TExportLivelli::AggiungiSuperCapitolo);
          rec.IDCap = 0;
          rec.IDSbCap = 0;
        }
        if (c.find("...") != std::string::npos) {
          rec.IDCap = livello(&TExportLivelli::AggiungiCapitolo);
          rec.IDSbCap = 0;
        }
        rec.IDSbCap = livello(&TExportLivelli::AggiungiSubCapitolo);
        rec.Tariffa.clear();
        rec.DesEstesa.clear();
        rec.DesRidotta.clear();
        continue;
      }

      if (Punti(c) == 4 && c.back() == '.' && r.misura.empty() && r.prezzoVuoto) {
        if (!padre.empty() && !servito) scriviPadre();
        padre = codice;
        testoPadre = descrizione;
        servito = false;
        if (padre == kRiservato) {
          // Its text leads the items of the two parents after it.
          testoRiservato = testoPadre;
          padre.clear();
        }
        continue;
      }

      if (Punti(c) <= 3) {
        // A row of text alone passes over; a code or a price of another
        // shape is an item when it has a unit or a price, named otherwise.
        if (codice.empty() && !conDati) continue;
        if (codice.empty() || !conDati) {
          avvisa(codice.empty() ? "ha unit\xE0 o prezzo ma nessun codice" : "non \xE8 un livello, un padre o una voce");
          continue;
        }
      }
      {
        const bool delPadre = !padre.empty() && codice.rfind(padre, 0) == 0;
        // A parent whose items never came is written before the item of
        // another parent that ends it.
        if (!padre.empty() && !delPadre && !servito) scriviPadre();
        rec.Tariffa = c;
        if (delPadre && !Contiene(descrizione, testoPadre)) {
          rec.DesEstesa = TrimTesto(testoPadre + " " + descrizione);
        } else {
          rec.DesEstesa = descrizione;
          padre.clear();
          testoPadre.clear();
        }
        rec.UnMisura = r.misura;
        std::string testoPrezzo = r.testoPrezzo;
        if (!r.prezzoVuoto) {
          // Only an item's price is read: a text that is no number stops the
          // run on its row, a point before one or two digits is a decimal
          // point (and the note of a percentage says so too).
          t->GotoRecNo(r.numero);
          rec.Prezzo1 = PrezzoCampo(*t, col.euro, SenzaPuntoFinale(c), ctx);
          if (static_cast<double>(StrToFloatZero(testoPrezzo)) != rec.Prezzo1) testoPrezzo = RealToText(rec.Prezzo1);
        }
        if (rec.UnMisura == "%") {
          rec.DesEstesa += " (Percentuale " + testoPrezzo + "%)";
          rec.UnMisura.clear();
          rec.Prezzo1 = rec.Prezzo2 = 0;
        }
        if (padre == "10.4.004.003." || padre == "10.4.004.004.") rec.DesEstesa = testoRiservato + " " + rec.DesEstesa;
        rec.Tariffa = SenzaPuntoFinale(rec.Tariffa);
        ScriviVoce(exp, ctx);
        servito = !padre.empty();
        rec.Tariffa.clear();
        rec.DesEstesa.clear();
        rec.Prezzo1 = rec.Prezzo2 = 0;
      }
    }
    // The last parent of a table, left without items, is not lost.
    if (!padre.empty() && !servito) {
      scriviPadre();
      padre.clear();
      testoPadre.clear();
    }
  }

  ChiudiLettura(exp, ctx, "Prezzario C.C.I.A.A. Forl\xEC-Cesena");
}

void LeggiPrezzarioCCIAAForli02(const OpzioniCCIAAForli02& opzioni, const std::string& sorgente, TExportLivelli& exp,
                                ContestoConversione& ctx) {
  if (opzioni.tabelle.empty())
    throw TarivoxError("Nessun Listino selezionato", Didascalia::Attenzione).Proprio(mb::ICONWARNING);
  std::unique_ptr<TableSource> db = ApriDatabaseMdb(sorgente);
  LeggiPrezzarioCCIAAForli02(opzioni, *db, exp, ctx);
}

void LeggiRigaCCIAAForli02(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioCCIAAForli02(OpzioniCCIAAForli02{r.Lista("tabelle")}, r.sorgente, exp, ctx);
}

}  // namespace tarivox
