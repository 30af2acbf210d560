#include "IT/WDEI2005.h"

#include "IT/ApriMdb.h"
#include "IT/numeroitaliano.h"
#include "Platform/realtext.h"
#include "Platform/tables/tablesource.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/lettura.h"
#include "Shared/core/registro.h"
#include "Shared/core/routines.h"

namespace tarivox {

namespace {

// The columns of the list, found by fragments of their names.
struct Colonne {
  std::string prog, codice, descrizione, unita, euro, mano;
  bool Complete() const {
    return !prog.empty() && !codice.empty() && !descrizione.empty() && !unita.empty() && !euro.empty();
  }
};

Colonne TrovaColonne(const Table& t) {
  Colonne c;
  for (int i = 0; i < t.ColumnCount(); ++i) {
    const std::string& nome = t.ColumnAt(i).name;
    const std::string n = MaiuscoloCp1252(nome);
    // A column takes the first role whose fragment its name holds; the last
    // such column wins, but for the description, where the first does.
    if (n.find("PROG") != std::string::npos)
      c.prog = nome;
    else if (n.find("COD") != std::string::npos)
      c.codice = nome;
    else if (n.find("DES") != std::string::npos) {
      if (c.descrizione.empty()) c.descrizione = nome;
    } else if (n.find("UNIT") != std::string::npos)
      c.unita = nome;
    else if (n.find("EURO") != std::string::npos)
      c.euro = nome;
    else if (n.find("MANO") != std::string::npos)
      c.mano = nome;
  }
  return c;
}

bool IniziaConMaiuscola(const std::string& s) { return !s.empty() && s[0] >= 'A' && s[0] <= 'Z'; }

const std::pair<const char*, const char*> kEntita[] = {
    {"&#x00D7;", "x"},         {"&#x00E0;", "\xE0"},      {"&#x00E8;", "\xE8"},      {"&#x00E9;", "\xE9"},
    {"&#x00EC;", "\xEC"},      {"&#x00F2;", "\xF2"},      {"&#x00F9;", "\xF9"},      {"&#x00F7;", "\xF7"},
    {"&#x00B1;", "\xB1"},      {"&#x00B0;", "\xB0"},      {"&#x00AB;", "\xAB"},      {"&#x00BB;", "\xBB"},
    {"m<S>2</S>", "m\xB2"},    {"m<S>3</S>", "m\xB3"},    {"&#x2264;", "<="},        {"&#x2265;", ">="},
    {"&#x03BC;", "\xB5"},      {"&#x03BB;", "-lambda-"},  {"&#x0394;", "-delta-"},   {"&#x03A9;", "-omega-"},
    {"&#x00BC;", "\xBC"},      {"&#x00BD;", "\xBD"},      {"&#x00BE;", "\xBE"},      {"&#x215C;", "3/8"},
};

}  // namespace

std::string ConvertiEntitaHTML(std::string testo) {
  for (const auto& [cerca, nuovo] : kEntita) SostituisciTutto(cerca, nuovo, testo);
  return testo;
}

void LeggiPrezzarioDEI2005(const OpzioniDEI2005&, TableSource& db, TExportLivelli& exp, ContestoConversione& ctx) {
  // The table that has the list's columns, wherever it stands in the list
  // of the database's tables.
  std::unique_ptr<Table> t;
  Colonne col;
  for (const std::string& nome : db.TableNames()) {
    std::unique_ptr<Table> candidata = db.OpenTable(nome);
    Colonne c = TrovaColonne(*candidata);
    if (!c.Complete()) continue;
    t = std::move(candidata);
    col = c;
    break;
  }
  if (!t)
    throw TarivoxError(
        "Nel database non c'\xE8 una tabella del prezzario DEI: servono le colonne con \"PROG\", \"COD\", \"DES\", "
        "\"UNIT\" ed \"EURO\" nel nome.",
        Didascalia::Errore, Luogo{db.Path(), "", 0, ""}).Proprio(mb::ICONERROR);
  t->Sort(col.prog);

  std::vector<std::string> codici;
  codici.reserve(static_cast<size_t>(t->RecordCount()));
  for (t->First(); !t->Eof(); t->Next()) codici.push_back(TrimTesto(t->AsText(col.codice)));
  ctx.ImpostaMassimo(t->RecordCount());

  TRecEP& rec = exp.RecEP;
  std::string testoTitolo, testoPadre;
  size_t n = 0;
  for (t->First(); !t->Eof(); t->Next(), ++n) {
    ctx.ControllaAnnullamento();
    rec.Tariffa = codici[n];
    rec.DesEstesa = t->AsText(col.descrizione);
    // The list's notes pass over; a priced row that only mentions them
    // ("oneri indicati nelle avvertenze") is read as any other.
    const std::string testoPrezzo = TrimTesto(t->AsText(col.euro));
    const std::optional<double> valorePrezzo = NumeroItaliano(testoPrezzo);
    const bool haPrezzo = !testoPrezzo.empty() && (!valorePrezzo || *valorePrezzo != 0);
    // A price that is a number: a parent's "vedi" or "a corpo" points to
    // its items.
    const bool haNumero = valorePrezzo && *valorePrezzo != 0;
    const bool haUnita = !TrimTesto(t->AsText(col.unita)).empty();
    if ((MaiuscoloCp1252(rec.DesEstesa).find("AVVERTENZE") != std::string::npos ||
         rec.Tariffa.find("AV") != std::string::npos) &&
        !haUnita && !haPrezzo) {
      // A row passed over for its text alone, whose code is no code of the
      // notes, may be an item: a warning names it.
      if (!rec.Tariffa.empty() && rec.Tariffa.find("AV") == std::string::npos)
        ctx.Avviso("Il record \"" + rec.Tariffa + "\" \xE8 letto come una nota delle avvertenze e non \xE8 stato "
                   "convertito. (" + TestoLuogo(Luogo{db.Path(), t->Name(), t->RecNo(), col.codice}) + ")");
      continue;
    }

    SostituisciTutto("\r\n", " ", rec.DesEstesa);
    rec.DesRidotta.clear();
    rec.UnMisura = TrimTesto(t->AsText(col.unita));
    if (!col.mano.empty()) rec.IncMDO = t->AsReal(col.mano);
    // Only an item's price is read (levels, headings and parents have none):
    // a number column by its value, a text the Italian way; one that is no
    // number stops the run on its row.
    rec.Prezzo1 = 0;
    auto prezzo = [&] { rec.Prezzo1 = PrezzoCampo(*t, col.euro, rec.Tariffa, ctx); };

    const size_t lunghezza = rec.Tariffa.size();
    const bool cap = rec.Tariffa.find("CAP") != std::string::npos;
    const bool sot = rec.Tariffa.find("SOT") != std::string::npos;
    const bool maiuscole = SenzaMinuscole(rec.DesEstesa);
    auto livello = [&](auto aggiungi) {
      testoTitolo.clear();
      testoPadre.clear();
      rec.UnMisura.clear();
      rec.Prezzo1 = 0;
      rec.IncMDO = 0;
      rec.DesRidotta = rec.DesEstesa;
      std::int32_t id = (exp.*aggiungi)("", rec.DesRidotta, "");
      ctx.Avanza();
      return id;
    };

    if (lunghezza == 5 && cap && maiuscole) {
      rec.IDSpCap = livello(&TExportLivelli::AggiungiSuperCapitolo);
      rec.IDCap = 0;
      rec.IDSbCap = 0;
    } else if (lunghezza == 7 && cap && maiuscole) {
      rec.IDCap = livello(&TExportLivelli::AggiungiCapitolo);
      rec.IDSbCap = 0;
    } else if (lunghezza == 7 && (cap || sot) && !maiuscole) {
      testoTitolo = rec.DesEstesa;
      testoPadre.clear();
    } else if (lunghezza == 6 && n + 1 < codici.size() && codici[n + 1].find(rec.Tariffa) != std::string::npos) {
      // A parent item: its text leads the items below it; one with a price
      // of its own is an item too.
      if (testoTitolo.empty() || IniziaConMaiuscola(rec.DesEstesa))
        testoPadre = rec.DesEstesa;
      else
        testoPadre = testoTitolo + " " + rec.DesEstesa;
      if (haNumero) {
        prezzo();
        rec.DesEstesa = ConvertiEntitaHTML(testoPadre);
        ScriviVoce(exp, ctx);
      }
    } else if ((lunghezza == 7 && !cap) || lunghezza > 7) {
      // Items, also under codes longer than the list's own.
      prezzo();
      rec.DesEstesa = testoPadre + " " + rec.DesEstesa;
      if (rec.UnMisura == "%") {
        rec.DesEstesa += " (Percentuale " + RealToText(rec.Prezzo1) + "%)";
        rec.UnMisura.clear();
        rec.Prezzo1 = 0;
      }
      rec.DesEstesa = ConvertiEntitaHTML(rec.DesEstesa);
      ScriviVoce(exp, ctx);
    } else if (lunghezza == 6) {
      prezzo();
      if (!testoTitolo.empty() && !IniziaConMaiuscola(rec.DesEstesa))
        rec.DesEstesa = testoTitolo + " " + rec.DesEstesa;
      rec.DesEstesa = ConvertiEntitaHTML(rec.DesEstesa);
      ScriviVoce(exp, ctx);
      testoPadre.clear();
    } else if (haUnita || haNumero) {
      // A row of another length with a unit or a price: an item with its
      // own text under the open title.
      prezzo();
      if (!testoTitolo.empty() && !IniziaConMaiuscola(rec.DesEstesa))
        rec.DesEstesa = testoTitolo + " " + rec.DesEstesa;
      rec.DesEstesa = ConvertiEntitaHTML(rec.DesEstesa);
      ScriviVoce(exp, ctx);
    } else if (!rec.Tariffa.empty()) {
      ctx.Avviso("Il record \"" + rec.Tariffa + "\" non \xE8 un livello, un titolo o una voce del prezzario: non \xE8 "
                 "stato convertito. (" + TestoLuogo(Luogo{db.Path(), t->Name(), t->RecNo(), col.codice}) + ")");
    }
  }

  ChiudiLettura(exp, ctx, "Prezzario DEI");
}

void LeggiPrezzarioDEI2005(const OpzioniDEI2005& opzioni, const std::string& sorgente, TExportLivelli& exp,
                           ContestoConversione& ctx) {
  std::unique_ptr<TableSource> db = ApriDatabaseMdb(sorgente);
  LeggiPrezzarioDEI2005(opzioni, *db, exp, ctx);
}

}  // namespace tarivox
