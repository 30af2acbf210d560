#include "IT/WTelecom2000.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "IT/ApriMdb.h"
#include "Platform/tables/tablesource.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/lettura.h"
#include "Shared/core/registro.h"
#include "Shared/core/routines.h"

namespace tarivox {

namespace {

std::string SenzaSpaziFinali(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The list marks line breaks and columns of its printed form with "#" and "|".
std::string SenzaSegni(std::string s) {
  for (char& c : s)
    if (c == '#' || c == '|') c = ' ';
  return s;
}

std::string SenzaBarre(std::string s) {
  for (char& c : s)
    if (c == '|') c = ' ';
  return s;
}

// The first word of a trimmed text less its last letter; false when the
// text has no blank (a one-word text has no stem to compare).
bool Radice(const std::string& testo, std::string& radice) {
  std::string t = TrimTesto(testo);
  size_t blank = t.find(' ');
  if (blank == std::string::npos) return false;
  radice = t.substr(0, blank == 0 ? 0 : blank - 1);
  return true;
}

std::unique_ptr<Table> ApriTabella(const std::string& path) {
  try {
    return OpenParadoxTable(path);
  } catch (const TarivoxError& e) {
    TarivoxError n("Impossibile aprire la tabella \"" + path + "\".\r\n" + e.Messaggio());
    throw e.Resa() == Forma::Proprio ? n.Proprio(e.Flags()) : n;
  }
}

// What the walk back to a record's ancestors needs of every record read.
struct Antenato {
  long livello = 0;
  int padre = -1;          // the record heading it in its own branch, -1 when none
  std::string estesa;      // the long text without trailing blanks (the short one when it has none)
  std::string succinta;    // the short text trimmed, "|" as blanks
};

}  // namespace

TabelleTelecom2000 DividiSorgenteTelecom2000(const std::string& sorgente) {
  size_t sep = sorgente.find(';');
  TabelleTelecom2000 t;
  if (sep != std::string::npos) {
    t.dati = TrimTesto(sorgente.substr(0, sep));
    t.unita = TrimTesto(sorgente.substr(sep + 1));
  }
  if (t.dati.empty() || t.unita.empty() || t.unita.find(';') != std::string::npos)
    throw TarivoxError("Indicare la tabella dei dati e quella delle unit\xE0 di misura (pulsanti \"Dati\" e \"Un. "
                       "Misura\").").Proprio(mb::ICONERROR);
  return t;
}

void LeggiPrezzarioTelecom2000(const OpzioniTelecom2000& opzioni, const std::string& sorgente, TExportLivelli& exp,
                               ContestoConversione& ctx) {
  TabelleTelecom2000 nomi = DividiSorgenteTelecom2000(sorgente);
  std::unique_ptr<Table> dati = ApriTabella(nomi.dati);
  std::unique_ptr<Table> um = ApriTabella(nomi.unita);
  RichiediCampi(*dati, {"CODICEPAD", "LIVELLO", "SUCCINTA", "BREVE", "ESTESA", "PREZZO", "UM"});
  RichiediCampi(*um, {"DESCR"});
  if (um->ColumnCount() < 2)
    throw TarivoxError("La tabella delle unit\xE0 di misura non ha una chiave e una descrizione.",
                       Didascalia::Errore, Luogo{um->File(), um->Name(), 0, ""}).Proprio(mb::ICONERROR);
  // A Paradox table's key fields come first: the unit's key is its first field.
  const std::string chiaveUm = um->ColumnAt(0).name;

  auto UnitaMisura = [&](const std::string& chiave) -> std::string {
    if (chiave.empty()) return "";
    // A key the unit table does not hold is the unit as the record has it.
    if (!um->Locate(chiaveUm, chiave)) return TrimTesto(chiave);
    std::string u = MinuscoloCp1252(um->AsText("DESCR"));
    for (char& c : u)
      if (c == '#') c = ' ';
    u = TrimTesto(u);
    if (u == "n." || u == "n") u = "ognuno";
    return u;
  };

  ctx.ImpostaMassimo(dati->RecordCount());

  // The ancestors are found by code, whatever the order of the records in
  // the file.
  const size_t n = static_cast<size_t>(dati->RecordCount());
  std::vector<Antenato> antenati(n);
  std::vector<std::string> codici(n);
  dati->First();
  for (size_t i = 0; i < n && !dati->Eof(); ++i, dati->Next()) {
    Antenato& a = antenati[i];
    a.livello = static_cast<long>(dati->AsInteger("LIVELLO"));
    const std::string succinta = dati->AsText("SUCCINTA");
    a.estesa = SenzaSpaziFinali(dati->AsText("ESTESA"));
    if (a.estesa.empty()) a.estesa = SenzaSpaziFinali(succinta);
    a.succinta = TrimTesto(succinta);
    if (a.succinta.empty()) a.succinta = TrimTesto(dati->AsText("BREVE"));
    a.succinta = SenzaBarre(a.succinta);
    codici[i] = dati->AsText("CODICEPAD");
  }
  {
    // A record's parent is the record whose code is the longest proper
    // prefix of its own: the ancestors are those of its own branch, a level
    // the table lacks is skipped and never filled by another branch, and a
    // level field that disagrees with the code does not move the record.
    // Of two records with the parent's code, the nearest one before the
    // record in the table is taken (the first one after it when none is).
    std::map<std::string, std::vector<int>> perCodice;
    std::vector<std::string> puliti(n);
    for (size_t i = 0; i < n; ++i) {
      puliti[i] = TrimTesto(codici[i]);
      if (!puliti[i].empty()) perCodice[puliti[i]].push_back(static_cast<int>(i));
    }
    for (size_t i = 0; i < n; ++i) {
      const std::string& c = puliti[i];
      for (size_t l = c.size(); l-- > 1 && antenati[i].padre < 0;) {
        auto t = perCodice.find(c.substr(0, l));
        if (t == perCodice.end()) continue;
        const std::vector<int>& stessi = t->second;
        auto dopo = std::lower_bound(stessi.begin(), stessi.end(), static_cast<int>(i));
        antenati[i].padre = dopo == stessi.begin() ? stessi.front() : *std::prev(dopo);
      }
    }
  }
  auto A = [&antenati](int i) -> const Antenato& { return antenati[static_cast<size_t>(i)]; };

  TRecEP& rec = exp.RecEP;
  dati->First();
  for (int qui = 0; static_cast<size_t>(qui) < n && !dati->Eof(); ++qui, dati->Next()) {
    ctx.ControllaAnnullamento();
    const std::string succinta = dati->AsText("SUCCINTA");
    const long livello = A(qui).livello;

    rec.Tariffa = codici[static_cast<size_t>(qui)];
    rec.Articolo = rec.Tariffa;
    rec.DesRidotta = SenzaSegni(succinta.empty() ? dati->AsText("BREVE") : succinta);
    rec.Prezzo1 = PrezzoCampo(*dati, "PREZZO", rec.Tariffa, ctx);
    rec.UnMisura = UnitaMisura(dati->AsText("UM"));

    if (livello > 2) {
      // The record's own long text after those of its nearest ancestors
      // down to level 3, outermost first.
      std::string testo;
      for (int j = qui; j >= 0 && A(j).livello > 2; j = A(j).padre) testo = A(j).estesa + " " + testo;
      rec.DesEstesa = SenzaSegni(testo);

      if (opzioni.SommaDescrizione) {
        // The ancestors' short texts down to level 2, outermost first; an
        // ancestor whose first word is that of the text below it but for its
        // last letter (singular and plural) is left out, and nothing above a
        // "Lattoniere" ancestor is added.
        std::string ridotta = SenzaBarre(rec.DesRidotta);
        for (int j = A(qui).padre; j >= 0 && A(j).livello > 1; j = A(j).padre) {
          const std::string& s = A(j).succinta;
          if (s == "Lattoniere") break;
          std::string rs, rr;
          if (Radice(s, rs) && Radice(ridotta, rr) && rs == rr) continue;
          ridotta = s + " " + ridotta;
        }
        rec.DesRidotta = SenzaSegni(ridotta);
      }
    } else {
      rec.DesEstesa = SenzaSegni(dati->AsText("ESTESA"));
    }
    if (TrimTesto(rec.DesEstesa).empty()) rec.DesEstesa = rec.DesRidotta;
    ScriviVoce(exp, ctx);
  }

  ChiudiLettura(exp, ctx, "Prezzario TELECOM  R15 edizione 2000");
}

void LeggiRigaTelecom2000(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx) {
  OpzioniTelecom2000 o;
  o.SommaDescrizione = r.Opzione("somma_descrizione") == "si";
  LeggiPrezzarioTelecom2000(o, r.sorgente, exp, ctx);
}

}  // namespace tarivox
