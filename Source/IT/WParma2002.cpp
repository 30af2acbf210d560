#include "IT/WParma2002.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

#include "IT/ApriMdb.h"
#include "Platform/tables/tablesource.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/lettura.h"
#include "Shared/core/registro.h"
#include "Shared/core/routines.h"

namespace tarivox {

namespace {

bool IniziaCon(const std::string& s, const std::string& inizio) { return s.compare(0, inizio.size(), inizio) == 0; }

// A code without the price list's prefix: only where it begins with it, so
// that the list "1" takes nothing out of "11/A.01.001".
std::string SenzaPrefisso(std::string codice, const std::string& prefisso) {
  if (!prefisso.empty() && IniziaCon(codice, prefisso)) codice.erase(0, prefisso.size());
  return codice;
}

// The level tables: table, key column and name column.
struct TabellaLivello {
  const char* tabella;
  const char* chiave;
  const char* nome;
};
constexpr TabellaLivello kCapitoli{"Capitoli", "Id_Capitolo", "Nome_Capitolo"};
constexpr TabellaLivello kSottoCapitoli{"SottoCapitoli", "Id_SottoCapitolo", "Nome_SottoCapitolo"};
constexpr TabellaLivello kCategorie{"Categorie", "Id_Categoria", "Nome_Categoria"};

// "Item text + blank + sub-item text" unless the two say the same.
std::string UnisciTesti(const std::string& voce, const std::string& sottoVoce) {
  if (TrimTesto(voce) != TrimTesto(sottoVoce)) return voce + " " + TrimTesto(sottoVoce);
  return sottoVoce;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> TabSostituzioniParma2002() {
  return {{"\x85", "\xE0"}, {"\xF8", "\xB0"}, {"\x9D", "\xD8"}, {"\x97", "\xF9"}, {"\x05", "\r"}, {"\x06", ""}};
}

std::string PulisciCaratteriParma(std::string testo) {
  SostituisciTutto("\r", " ", testo);
  SostituisciTutto("\n", "", testo);
  for (const char* via : {"\x05\x16", "\x05\x0F", "\x0F\x05", "\x16", "\x0E", "\x0F"}) SostituisciTutto(via, "", testo);
  return testo;
}

void LeggiPrezzarioParma2002(const OpzioniParma2002&, TableSource& db, TExportLivelli& exp,
                             ContestoConversione& ctx) {
  std::unique_ptr<Table> listini = db.OpenTable("Listini");
  std::unique_ptr<Table> voci = db.OpenTable("Voci");
  std::unique_ptr<Table> articoli = db.OpenTable("Articoli");
  std::unique_ptr<Table> sottoVoci = db.OpenTable("sottoVoci");
  RichiediCampi(*listini, {"Id_Listino"});
  RichiediCampi(*voci, {"Id_Voce", "Id_Categoria", "Breve_descrizione_voce", "Descrizione_Voce"});
  RichiediCampi(*articoli, {"Id_Articolo", "Unit\xE0_misura", "Prezzo_di_listino"});
  RichiediCampi(*sottoVoci, {"Id_Voce", "Id_SottoVoce", "Breve_descrizione_sottoVoce", "Descrizione_sottoVoce"});
  std::unique_ptr<Table> livelli[3];
  const TabellaLivello* tabelle[3] = {&kCapitoli, &kSottoCapitoli, &kCategorie};
  for (int i = 0; i < 3; ++i) {
    livelli[i] = db.OpenTable(tabelle[i]->tabella);
    RichiediCampi(*livelli[i], {tabelle[i]->chiave, tabelle[i]->nome, "Testo_iniziale", "Testo_finale"});
  }

  std::vector<std::string> prefissi;
  for (listini->First(); !listini->Eof(); listini->Next()) prefissi.push_back(listini->AsText("Id_Listino") + "/");

  // The sub-items of each item, in code order, wherever they stand in the
  // table.
  std::unordered_map<std::string, std::vector<long>> perVoce;
  std::vector<std::string> codiciSotto;
  for (sottoVoci->First(); !sottoVoci->Eof(); sottoVoci->Next()) {
    perVoce[sottoVoci->AsText("Id_Voce")].push_back(sottoVoci->RecNo());
    codiciSotto.push_back(sottoVoci->AsText("Id_SottoVoce"));
  }
  for (auto& [voce, righe] : perVoce)
    std::stable_sort(righe.begin(), righe.end(), [&](long a, long b) {
      return CompareCollated(codiciSotto[static_cast<size_t>(a - 1)], codiciSotto[static_cast<size_t>(b - 1)]) < 0;
    });

  voci->Sort("Id_Categoria");
  ctx.ImpostaMassimo(sottoVoci->RecordCount());

  TRecEP& rec = exp.RecEP;
  std::string prefisso;
  auto scriviLivello = [&](int livello, const std::string& chiave) {
    Table& t = *livelli[livello];
    if (!t.Locate(tabelle[livello]->chiave, prefisso + chiave)) return;  // no such level: the IDs stay
    rec.Tariffa = SenzaPrefisso(t.AsText(tabelle[livello]->chiave), prefisso);
    rec.DesRidotta = PulisciCaratteriParma(t.AsText(tabelle[livello]->nome));
    rec.DesEstesa = PulisciCaratteriParma(t.AsText("Testo_iniziale") + " " + t.AsText("Testo_finale"));
    rec.UnMisura.clear();
    rec.Prezzo1 = 0;
    switch (livello) {
      case 0:
        rec.IDSpCap = exp.AggiungiSuperCapitolo(rec.Tariffa, rec.DesRidotta, rec.DesEstesa);
        rec.IDCap = 0;
        rec.IDSbCap = 0;
        break;
      case 1:
        rec.IDCap = exp.AggiungiCapitolo(rec.Tariffa, rec.DesRidotta, rec.DesEstesa);
        rec.IDSbCap = 0;
        break;
      default:
        rec.IDSbCap = exp.AggiungiSubCapitolo(rec.Tariffa, rec.DesRidotta, rec.DesEstesa);
        break;
    }
    // The level is an item of the list as well.
    rec.IsCapitolo = true;
    ScriviVoce(exp, ctx);
  };

  // The article rows of each code in table order: the n-th item or
  // sub-item of a code takes the n-th article of that code; an article that
  // none takes is named at the end.
  std::unordered_map<std::string, std::vector<long>> perArticolo;
  for (articoli->First(); !articoli->Eof(); articoli->Next())
    perArticolo[articoli->AsText("Id_Articolo")].push_back(articoli->RecNo());
  std::unordered_map<std::string, size_t> articoliPresi;
  auto trovaArticolo = [&](const std::string& codice) {
    auto it = perArticolo.find(codice);
    if (it == perArticolo.end()) return false;
    size_t& n = articoliPresi[codice];
    articoli->GotoRecNo(it->second[std::min(n, it->second.size() - 1)]);
    ++n;
    return true;
  };

  std::string k1, k3, k;
  bool primo = true;
  std::unordered_set<std::string> scritte;  // the items whose sub-items were written
  for (voci->First(); !voci->Eof(); voci->Next()) {
    const std::string v = voci->AsText("Id_Voce");
    if (primo) {
      // The price list in use is the last one whose prefix begins the first
      // item's code ("1/" lies inside "11/A.01" but is not its list).
      for (const std::string& p : prefissi)
        if (IniziaCon(v, p)) prefisso = p;
      primo = false;
    }
    const std::string c = SenzaPrefisso(voci->AsText("Id_Categoria"), prefisso);
    if (c.substr(0, 1) != k1) scriviLivello(0, k1 = c.substr(0, 1));
    if (c.substr(0, 3) != k3) scriviLivello(1, k3 = c.substr(0, 3));
    if (c != k) scriviLivello(2, k = c);
    ctx.ControllaAnnullamento();

    auto trovate = perVoce.find(v);
    const std::string breveVoce = voci->AsText("Breve_descrizione_voce");
    const std::string estesaVoce = voci->AsText("Descrizione_Voce");
    if (trovate == perVoce.end()) {
      // An item without sub-items is an item of its own, with the unit and
      // price of its own article when it has one.
      rec.Tariffa = v;
      rec.DesRidotta = PulisciCaratteriParma(breveVoce);
      rec.DesEstesa = PulisciCaratteriParma(estesaVoce);
      rec.UnMisura.clear();
      rec.Prezzo1 = 0;
      if (trovaArticolo(v)) {
        rec.UnMisura = articoli->AsText("Unit\xE0_misura");
        rec.Prezzo1 = PrezzoCampo(*articoli, "Prezzo_di_listino", SenzaPrefisso(v, prefisso), ctx);
      }
      rec.Tariffa = SenzaPrefisso(rec.Tariffa, prefisso);
      ScriviVoce(exp, ctx);
      continue;
    }
    scritte.insert(v);
    for (long riga : trovate->second) {
      sottoVoci->GotoRecNo(riga);
      rec.Tariffa = sottoVoci->AsText("Id_SottoVoce");
      rec.DesRidotta = PulisciCaratteriParma(UnisciTesti(breveVoce, sottoVoci->AsText("Breve_descrizione_sottoVoce")));
      rec.DesEstesa = PulisciCaratteriParma(UnisciTesti(estesaVoce, sottoVoci->AsText("Descrizione_sottoVoce")));
      // A sub-item without its article has no unit and no price.
      rec.UnMisura.clear();
      rec.Prezzo1 = 0;
      if (trovaArticolo(rec.Tariffa)) {
        rec.UnMisura = articoli->AsText("Unit\xE0_misura");
        rec.Prezzo1 = PrezzoCampo(*articoli, "Prezzo_di_listino", SenzaPrefisso(rec.Tariffa, prefisso), ctx);
      }
      rec.Tariffa = SenzaPrefisso(rec.Tariffa, prefisso);
      ScriviVoce(exp, ctx);
    }
  }

  // Sub-items of an item the list does not hold have nothing to be written
  // under: each is named.
  for (sottoVoci->First(); !sottoVoci->Eof(); sottoVoci->Next())
    if (!scritte.count(sottoVoci->AsText("Id_Voce")))
      ctx.Avviso("La sottovoce \"" + sottoVoci->AsText("Id_SottoVoce") + "\" appartiene alla voce \"" +
                 sottoVoci->AsText("Id_Voce") + "\", che non \xE8 nella tabella Voci: non \xE8 stata scritta (" +
                 TestoLuogo(Luogo{"", "sottoVoci", sottoVoci->RecNo(), "Id_Voce"}) + ").");

  for (articoli->First(); !articoli->Eof(); articoli->Next()) {
    const std::string codice = articoli->AsText("Id_Articolo");
    const size_t presi = articoliPresi.count(codice) ? articoliPresi[codice] : 0;
    const std::vector<long>& righe = perArticolo[codice];
    const size_t posto = static_cast<size_t>(std::find(righe.begin(), righe.end(), articoli->RecNo()) - righe.begin());
    if (posto < presi || (!prefisso.empty() && !IniziaCon(codice, prefisso))) continue;
    ctx.Avviso("Il prezzo dell'articolo \"" + codice + "\" non appartiene a nessuna voce o sottovoce: non \xE8 stato "
               "scritto (" + TestoLuogo(Luogo{"", "Articoli", articoli->RecNo(), "Id_Articolo"}) + ").");
  }

  ChiudiLettura(exp, ctx, "Prezzi informativi opere edili C.C.I.A.A. PARMA");
}

void LeggiPrezzarioParma2002(const OpzioniParma2002& opzioni, const std::string& sorgente, TExportLivelli& exp,
                             ContestoConversione& ctx) {
  std::unique_ptr<TableSource> db = ApriDatabaseMdb(sorgente);
  LeggiPrezzarioParma2002(opzioni, *db, exp, ctx);
}

}  // namespace tarivox
