#include "IT/WTelecom2000.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "Platform/tables/tablesource.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/routines.h"

namespace tarivox {

namespace {

// Small letters of the Windows code page, accented capitals too.
std::string Minuscolo(std::string s) {
  for (char& c : s) {
    auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7))
      c = static_cast<char>(b + 0x20);
    else if (b == 0x8A || b == 0x8C || b == 0x8E)
      c = static_cast<char>(b + 0x10);
    else if (b == 0x9F)
      c = static_cast<char>(0xFF);
  }
  return s;
}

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

void RichiediCampi(const Table& tab, std::initializer_list<const char*> campi) {
  std::string mancanti;
  for (const char* c : campi)
    if (!tab.HasColumn(c)) mancanti += std::string(mancanti.empty() ? "" : ", ") + c;
  if (!mancanti.empty())
    throw TarivoxError("Nella tabella mancano i campi " + mancanti + ".", Didascalia::Errore,
                       Luogo{tab.File(), tab.Name(), 0, ""});
}

std::unique_ptr<Table> ApriTabella(const std::string& path) {
  try {
    return OpenParadoxTable(path);
  } catch (const TarivoxError& e) {
    throw TarivoxError("Impossibile aprire la tabella \"" + path + "\".\r\n" + e.Messaggio());
  }
}

// What the walk back to a record's ancestors needs of every record read.
struct Antenato {
  long livello = 0;
  int padre = -1;          // the nearest earlier record one level up, -1 when none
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
                       "Misura\").");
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
                       Didascalia::Errore, Luogo{um->File(), um->Name(), 0, ""});
  // A Paradox table's key fields come first: the unit's key is its first field.
  const std::string chiaveUm = um->ColumnAt(0).name;

  auto UnitaMisura = [&](const std::string& chiave) -> std::string {
    if (chiave.empty() || !um->Locate(chiaveUm, chiave)) return "";
    std::string u = Minuscolo(um->AsText("DESCR"));
    for (char& c : u)
      if (c == '#') c = ' ';
    u = TrimTesto(u);
    if (u == "n." || u == "n") u = "ognuno";
    return u;
  };

  ctx.ImpostaMassimo(dati->RecordCount());
  std::vector<Antenato> letti;
  letti.reserve(static_cast<size_t>(dati->RecordCount()));
  // The latest record read at each level.
  std::unordered_map<long, int> ultimo;
  TRecEP& rec = exp.RecEP;

  dati->First();
  while (!dati->Eof()) {
    ctx.ControllaAnnullamento();
    const std::string succinta = dati->AsText("SUCCINTA");
    const std::string breve = dati->AsText("BREVE");
    const std::string estesa = dati->AsText("ESTESA");
    const long livello = static_cast<long>(dati->AsInteger("LIVELLO"));

    rec.Tariffa = dati->AsText("CODICEPAD");
    rec.Articolo = rec.Tariffa;
    rec.DesRidotta = SenzaSegni(succinta.empty() ? breve : succinta);
    rec.Prezzo1 = dati->AsReal("PREZZO");
    rec.UnMisura = UnitaMisura(dati->AsText("UM"));

    Antenato a;
    a.livello = livello;
    auto su = ultimo.find(livello - 1);
    a.padre = su == ultimo.end() ? -1 : su->second;
    a.estesa = SenzaSpaziFinali(estesa);
    if (a.estesa.empty()) a.estesa = SenzaSpaziFinali(succinta);
    a.succinta = TrimTesto(succinta);
    if (a.succinta.empty()) a.succinta = TrimTesto(breve);
    a.succinta = SenzaBarre(a.succinta);
    const int qui = static_cast<int>(letti.size());
    letti.push_back(std::move(a));
    ultimo[livello] = qui;

    if (livello > 2) {
      // The record's own long text after those of its nearest ancestors
      // down to level 3, outermost first.
      std::string testo;
      long l = livello;
      for (int j = qui; j >= 0 && l > 2; j = letti[static_cast<size_t>(j)].padre, --l)
        testo = letti[static_cast<size_t>(j)].estesa + " " + testo;
      rec.DesEstesa = SenzaSegni(testo);

      if (opzioni.SommaDescrizione) {
        // The ancestors' short texts down to level 2, outermost first; an
        // ancestor whose first word is that of the text below it but for its
        // last letter (singular and plural) is left out, and nothing above a
        // "Lattoniere" ancestor is added.
        std::string ridotta = SenzaBarre(rec.DesRidotta);
        l = livello - 1;
        for (int j = letti[static_cast<size_t>(qui)].padre; j >= 0 && l > 1; j = letti[static_cast<size_t>(j)].padre, --l) {
          const std::string& s = letti[static_cast<size_t>(j)].succinta;
          if (s == "Lattoniere") break;
          std::string rs, rr;
          if (Radice(s, rs) && Radice(ridotta, rr) && rs == rr) continue;
          ridotta = s + " " + ridotta;
        }
        rec.DesRidotta = SenzaSegni(ridotta);
      }
    } else {
      rec.DesEstesa = SenzaSegni(estesa);
    }
    if (TrimTesto(rec.DesEstesa).empty()) rec.DesEstesa = rec.DesRidotta;
    ScriviVoce(exp, ctx);
    dati->Next();
  }

  exp.RecDG.DesTarif = "Prezzario TELECOM  R15 edizione 2000";
  exp.ImpostaValoreDG(ElementoDG::DGAnalisi, "SpeseUtili", "-1");
  exp.ScriviDatiGenerali();
  ctx.Completa();
}

}  // namespace tarivox
