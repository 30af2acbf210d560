#include "IT/WArchCuneo2000.h"

#include <cmath>
#include <unordered_map>
#include <vector>

#include "IT/ApriMdb.h"
#include "IT/numeroitaliano.h"
#include "Platform/realtext.h"
#include "Platform/tables/tablesource.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/lettura.h"
#include "Shared/core/registro.h"
#include "Shared/core/routines.h"

namespace tarivox {

namespace {

const char* const kTitolo = "Prezzario Ordine degli Arch. Provincia di Cuneo";
const char* const kInUso = "Il database potrebbe essere in uso!";

// The error of an open, with the hint that the database may be in use; shown
// as the error itself was (a fault of the source, or a failure).
[[noreturn]] void ConInUso(const TarivoxError& e) {
  TarivoxError n(e.Messaggio() + "\r\n" + kInUso, e.Caption(), e.Dove());
  throw e.Resa() == Forma::Proprio ? n.Proprio(e.Flags()) : n;
}

// A table the reader needs, with its fields; a failure names the database
// as possibly in use, as the list's own program did.
std::unique_ptr<Table> ApriTabella(TableSource& db, const char* nome, std::initializer_list<std::string_view> campi) {
  try {
    std::unique_ptr<Table> t = db.OpenTable(nome);
    RichiediCampi(*t, campi);
    return t;
  } catch (const TarivoxError& e) {
    ConInUso(e);
  }
}

// The texts of a column in the order of "n_ord"; a table without that field
// keeps its stored order.
std::vector<std::string> Testi(Table& t, const char* campo) {
  if (t.HasColumn("n_ord")) t.Sort("n_ord");
  std::vector<std::string> out;
  for (t.First(); !t.Eof(); t.Next()) out.push_back(t.AsText(campo));
  return out;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> TabSostituzioniArchCuneo2000() {
  return {{"\r", ""}, {"\n", ""}, {"\t", " "}};
}

std::string FiltroArchCuneo2000(const std::string& caption) {
  if (caption.find("PIACENZA") == std::string::npos) return "File Cuneo(*.ele)|*.ele|Tutti i Files (*.*)|*.*";
  return "File Piacenza(*.mdb)|*.mdb|Tutti i Files (*.*)|*.*";
}

void LeggiPrezzarioArchCuneo2000(const OpzioniArchCuneo2000& o, TableSource& db, TExportLivelli& exp,
                                 ContestoConversione& ctx) {
  std::unique_ptr<Table> capitoli = ApriTabella(db, "Capitoli", {"titolo"});
  std::unique_ptr<Table> unita = ApriTabella(db, "Unita", {"um"});
  std::unique_ptr<Table> prezzario =
      ApriTabella(db, "Prezzario", {"Capitolo", "Livello", "Codice1", "Estesa", "UM", "Prezzo1", "PrezzoEuro1"});
  const std::vector<std::string> titoli = Testi(*capitoli, "titolo");
  const std::vector<std::string> testiUnita = Testi(*unita, "um");
  prezzario->Sort("Codice1");
  ctx.ImpostaMassimo(prezzario->RecordCount());

  // One super-chapter per chapter number, whatever numbers are missing in
  // between: its ID by the number.
  std::unordered_map<std::int64_t, std::int32_t> superCapitoli;
  std::string intestazione, codiceIntestazione;
  TRecEP& rec = exp.RecEP;
  for (prezzario->First(); !prezzario->Eof(); prezzario->Next()) {
    ctx.ControllaAnnullamento();
    const Luogo dove{prezzario->File(), prezzario->Name(), prezzario->RecNo(), ""};
    rec.Tariffa = prezzario->AsText("Codice1");
    rec.DesEstesa = prezzario->AsText("Estesa");
    rec.UnMisura = prezzario->AsText("UM");
    const std::string codice = TrimTesto(rec.Tariffa);
    // The column written is read with a warning for a text that is no
    // number; the other one, only looked at, is read quietly.
    auto Silenzioso = [&](const char* campo) {
      const Value v = prezzario->Field(campo);
      double d = 0;
      if (v.kind() == Value::Kind::Integer || v.kind() == Value::Kind::Real)
        return v.TryReal(d) && std::isfinite(d) ? d : 0.0;
      return v.IsNull() ? 0.0 : NumeroItaliano(TrimTesto(v.AsText())).value_or(0.0);
    };
    double lire = o.Euro ? Silenzioso("Prezzo1") : PrezzoCampo(*prezzario, "Prezzo1", codice, ctx);
    double euro = o.Euro ? PrezzoCampo(*prezzario, "PrezzoEuro1", codice, ctx) : Silenzioso("PrezzoEuro1");
    // A price text that is no number ("n.d.") is a price all the same.
    auto haPrezzo = [&](const char* campo, double v) {
      const std::string t = TrimTesto(prezzario->AsText(campo));
      return v != 0 || (!t.empty() && !NumeroItaliano(t));
    };

    // The unit is a number into the unit table; other numbers, and a unit
    // written out, stay as read.
    if (!rec.UnMisura.empty()) {
      std::string t = TrimTesto(rec.UnMisura);
      std::size_t inizio = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
      if (t.size() > inizio && t.find_first_not_of("0123456789", inizio) == std::string::npos) {
        long long k = StrToIntZero(t);
        if (k >= 1 && k <= static_cast<long long>(testiUnita.size())) rec.UnMisura = testiUnita[k - 1];
      }
    }

    const std::int64_t livello = prezzario->AsInteger("Livello");
    if (livello == 1 && !haPrezzo("Prezzo1", lire) && !haPrezzo("PrezzoEuro1", euro)) {
      // A heading: its text goes in front of the items of its own code
      // after it.
      intestazione = rec.DesEstesa;
      codiceIntestazione = codice;
      continue;
    }

    const std::int64_t capitolo = prezzario->AsInteger("Capitolo");
    if (capitolo < 1) {
      rec.IDSpCap = 0;
    } else if (auto it = superCapitoli.find(capitolo); it != superCapitoli.end()) {
      rec.IDSpCap = it->second;
    } else {
      if (capitolo > static_cast<std::int64_t>(titoli.size())) {
        // A chapter the table lacks: the item is written outside any, and
        // a warning names it.
        ctx.Avviso("Il capitolo " + std::to_string(capitolo) + " della voce \"" + codice +
                   "\" non \xE8 nella tabella Capitoli: la voce \xE8 scritta senza capitolo (" +
                   TestoLuogo(Luogo{dove.file, dove.tabella, dove.riga, "Capitolo"}) + ").");
        rec.IDSpCap = 0;
      } else {
        rec.IDSpCap = exp.AggiungiSuperCapitolo("", titoli[capitolo - 1], "");
        superCapitoli.emplace(capitolo, rec.IDSpCap);
      }
    }
    rec.IDCap = rec.IDSbCap = 0;
    if (livello == 1) intestazione.clear();
    // Only the items of the heading's own code take its text.
    const bool sotto = !codiceIntestazione.empty() && codice.compare(0, codiceIntestazione.size(), codiceIntestazione) == 0;
    rec.DesEstesa = (sotto ? intestazione : std::string()) + " " + rec.DesEstesa;
    if (rec.UnMisura == "%") {
      rec.DesEstesa += " (percentuale del" + RealToText(lire) + "%)";
      rec.UnMisura.clear();
      lire = euro = 0;
    }
    rec.Prezzo1 = o.Euro ? euro : lire;
    rec.Prezzo2 = 0;
    ScriviVoce(exp, ctx);
  }
  ChiudiLettura(exp, ctx, kTitolo);
}

void LeggiPrezzarioArchCuneo2000(const OpzioniArchCuneo2000& opzioni, const std::string& sorgente,
                                 TExportLivelli& exp, ContestoConversione& ctx) {
  std::unique_ptr<TableSource> db;
  try {
    db = OpenAccessDatabase(sorgente);
  } catch (const TarivoxError& e) {
    ConInUso(e);
  }
  LeggiPrezzarioArchCuneo2000(opzioni, *db, exp, ctx);
}

void LeggiRigaArchCuneo2000(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx) {
  OpzioniArchCuneo2000 o;
  o.Euro = r.Opzione("valuta") == "euro";
  LeggiPrezzarioArchCuneo2000(o, r.sorgente, exp, ctx);
}

}  // namespace tarivox
