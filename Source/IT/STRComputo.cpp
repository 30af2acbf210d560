// The bills of quantities and the accounting books of an STR database: the
// measurement rows as bill items, each item of the works' EPU that they use
// written once with the texts of its ancestors, the chapters among those
// ancestors and the lots, parcels and works parts as categories.
#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>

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

namespace {

std::string Chiave(const Table& t) {
  // The fields of a line's key, kept apart so that "A"+"11" and "A1"+"1"
  // are different lines.
  return t.AsText("LOTTO") + '\x1F' + t.AsText("MAPPALE") + '\x1F' + t.AsText("OPERA") + '\x1F' + t.AsText("PROGR");
}

std::string Misura(const Table& t, const char* colonna) {
  std::string s = TrimTesto(t.AsText(colonna));
  SostituisciTutto("%", "/100", s);
  SostituisciTutto(",", ".", s);
  return s;
}

// Every run of blanks made one blank, in one pass over the whole text: NUL
// bytes included, so the reduction ends whatever the text holds.
std::string UnSoloSpazio(const std::string& s) {
  std::string r;
  r.reserve(s.size());
  for (char c : s)
    if (c != ' ' || r.empty() || r.back() != ' ') r += c;
  return r;
}

// Codes of one category level in table order, each with its ID.
struct Categorie {
  std::unordered_map<std::string, std::int32_t> id;

  void Carica(TableSource& db, const NomiTabelle& nomi, const std::string& tabella, TExportLivelli& exp,
              std::int32_t (TExportLivelli::*aggiungi)(const std::string&, const std::string&, const std::string&)) {
    // A bill without this level of categories leaves its IDs at 0.
    if (!nomi.Ha(tabella)) return;
    std::unique_ptr<Table> t = db.OpenTable(tabella);
    std::int32_t posizione = 0;
    for (t->First(); !t->Eof(); t->Next()) {
      const std::string codice = t->AsText("CODICE");
      const std::string descr = t->AsText("DESCR");
      ++posizione;
      id.emplace(codice, posizione);
      (exp.*aggiungi)(codice, descr, descr);
    }
  }
  std::int32_t Id(const std::string& codice) const {
    auto it = id.find(codice);
    return it == id.end() ? 0 : it->second;
  }
};

class ScrittoreComputo {
 public:
  ScrittoreComputo(const OpzioniSTR& o, TableSource& db, const UnitaMisura& um, TExportLivelli& exp,
                   ContestoConversione& ctx)
      : o_(o), db_(db), um_(um), exp_(exp), ctx_(ctx) {}

  void Scrivi(const DocumentiSTR& d, const std::string& lavoro, const std::string& computo, const std::string& epu) {
    const NomiTabelle nomi(db_.TableNames());
    ImpostaDatiGenerali(d, lavoro);

    // The classes of the other prices of the EPU, in the order of its table.
    std::vector<std::string> classi;
    if (nomi.Ha(lavoro + "_CLE" + epu)) {
      std::unique_ptr<Table> cle = db_.OpenTable(lavoro + "_CLE" + epu);
      for (cle->First(); !cle->Eof(); cle->Next()) classi.push_back(TrimTesto(cle->AsText("CODICE")));
    }
    PreparaPrezzi(classi);

    // The index of the bill lines: the item and the date of each key.
    const bool contabilita = o_.contabilita;
    tabellaMisure_ = contabilita ? lavoro + "_MISULIB" : lavoro + "_MIS" + computo;
    tabellaLinee_ = contabilita ? lavoro + "_LIBR" : lavoro + "_CMP" + computo;
    {
      std::unique_ptr<Table> linee = db_.OpenTable(tabellaLinee_);
      const char* data = contabilita ? "DATA_RILEV" : "DATA";
      const char* misure = contabilita ? "TOT_MISURE" : "MISURE";
      RichiediCampi(*linee, {"LOTTO", "MAPPALE", "OPERA", "PROGR", "ARTICOLO", data});
      const bool haMisure = linee->HasColumn(misure);
      ctx_.ImpostaMassimo(linee->RecordCount());
      for (linee->First(); !linee->Eof(); linee->Next()) {
        Linea l{TrimTesto(linee->AsText("ARTICOLO")), linee->AsDate(data).ToSerial()};
        l.lotto = linee->AsText("LOTTO");
        l.mappale = linee->AsText("MAPPALE");
        l.opera = linee->AsText("OPERA");
        l.riga = linee->RecNo();
        if (haMisure) l.misure = Misura(*linee, misure);
        if (indice_.emplace(Chiave(*linee), l).second) ordine_.push_back(Chiave(*linee));
      }
    }

    lotti_.Carica(db_, nomi, lavoro + "_LOT" + computo, exp_, &TExportLivelli::AggiungiSuperCategoria);
    mappali_.Carica(db_, nomi, lavoro + "_MAP" + computo, exp_, &TExportLivelli::AggiungiCategoria);
    opere_.Carica(db_, nomi, lavoro + "_OPE" + computo, exp_, &TExportLivelli::AggiungiSubCategoria);

    std::unique_ptr<Table> mis = db_.OpenTable(tabellaMisure_);
    RichiediCampi(*mis, {"LOTTO", "MAPPALE", "OPERA", "PROGR", "RIGA", "COMMENTO", "SIMILI", "LUNGHEZZA", "ALTEZZA",
                         "SPESSORE", "TIPOCOM"});
    mis->Sort(contabilita ? "SAL;LOTTO;MAPPALE;OPERA;PROGR;RIGA" : "LOTTO;MAPPALE;OPERA;PROGR;SERIALE;RIGA");
    righe_ = LeggiRighe(db_, lavoro + "_EPU" + epu, ctx_);
    for (size_t i = 0; i < righe_.size(); ++i) posizioni_.emplace(TrimTesto(righe_[i].codice), i);
    Genitori();
    if (usaClassi_) {
      std::unique_ptr<Table> pre = db_.OpenTable(lavoro + "_PRE" + epu);
      for (pre->First(); !pre->Eof(); pre->Next())
        prezziClasse_.emplace(TrimTesto(pre->AsText("ARTICOLO")) + '\x1F' + TrimTesto(pre->AsText("CLASSE")),
                              PrezzoCampo(*pre, "PREZZO", TrimTesto(pre->AsText("ARTICOLO")), ctx_));
    }

    std::string ultimoLotto, ultimoMappale, ultimaOpera;
    std::int32_t idSpCat = 0, idCat = 0, idSbCat = 0;
    std::int32_t contaMisure = 0;
    mis->First();
    while (!mis->Eof()) {
      ctx_.ControllaAnnullamento();
      const std::string chiave = Chiave(*mis);
      const std::string sal = contabilita ? mis->AsText("SAL") : std::string();
      auto stessaLinea = [&] {
        return Chiave(*mis) == chiave && (!contabilita || mis->AsText("SAL") == sal);
      };
      auto linea = indice_.find(chiave);
      if (linea == indice_.end()) {
        // Rows of a line the bill does not have: no item to measure.
        ctx_.Avviso("Le misure della riga " + TestoChiave(*mis) + " non appartengono a nessuna riga del computo: non "
                    "sono state scritte (" + TestoLuogo(Luogo{"", tabellaMisure_, mis->RecNo(), ""}) + ").");
        while (!mis->Eof() && stessaLinea()) mis->Next();
        continue;
      }
      misurate_.insert(chiave);
      const std::int32_t n = ScriviVoceDaEPU(linea->second);
      const std::string lotto = mis->AsText("LOTTO");
      const std::string mappale = mis->AsText("MAPPALE");
      const std::string opera = mis->AsText("OPERA");
      if (lotto != ultimoLotto) {
        idSpCat = lotti_.Id(lotto);
        idCat = idSbCat = 0;
        ultimoLotto = lotto;
        ultimoMappale.clear();
        ultimaOpera.clear();
      }
      if (mappale != ultimoMappale) {
        idCat = mappali_.Id(mappale);
        idSbCat = 0;
        ultimoMappale = mappale;
        ultimaOpera.clear();
      }
      if (opera != ultimaOpera) {
        idSbCat = opere_.Id(opera);
        ultimaOpera = opera;
      }

      // Each line starts with positive rows; a row with a sign kind sets it
      // for the rows after it that have none.
      bool positivo = true;
      std::int32_t k = 0;
      while (!mis->Eof() && stessaLinea()) {
        ctx_.ControllaAnnullamento();
        TRecVC& vc = exp_.RecVC;
        vc = TRecVC{};
        vc.ID = ++contaMisure;
        vc.IDEP = n;
        vc.RigoMis.ID = ++k;
        vc.RigoMis.Descrizione = TrimTesto(mis->AsText("COMMENTO"));
        // Character 31 parts two words of a comment.
        std::replace(vc.RigoMis.Descrizione.begin(), vc.RigoMis.Descrizione.end(), '\x1F', ' ');
        vc.RigoMis.PartiUguali = MisuraLetta(*mis, "SIMILI", linea->second.articolo);
        vc.RigoMis.Lunghezza = MisuraLetta(*mis, "LUNGHEZZA", linea->second.articolo);
        vc.RigoMis.Larghezza = MisuraLetta(*mis, "ALTEZZA", linea->second.articolo);
        vc.RigoMis.HPeso = MisuraLetta(*mis, "SPESSORE", linea->second.articolo);
        vc.DataMis = linea->second.data;
        vc.IDSpCat = idSpCat;
        vc.IDCat = idCat;
        vc.IDSbCat = idSbCat;
        bool parziale = false, nonScrivere = false;
        const std::string tipocom = TrimTesto(mis->AsText("TIPOCOM"));
        if (!tipocom.empty()) {
          const std::int32_t t = StrToIntZero(tipocom);
          if (t == 5)
            parziale = true;
          else if (t == 6)
            nonScrivere = true;
          else
            positivo = t == 0;
        }
        vc.RigoMis.Tipo = parziale ? 2 : positivo ? 0 : 1;
        if (!nonScrivere) exp_.ScriviVoceComputo();
        mis->Next();
      }
    }

    // A line without measurement rows is a bill item all the same: one row
    // with the line's own quantity.
    for (const std::string& chiave : ordine_) {
      if (misurate_.count(chiave)) continue;
      ctx_.ControllaAnnullamento();
      const Linea& l = indice_.at(chiave);
      const std::int32_t n = ScriviVoceDaEPU(l);
      TRecVC& vc = exp_.RecVC;
      vc = TRecVC{};
      vc.ID = ++contaMisure;
      vc.IDEP = n;
      vc.RigoMis.ID = 1;
      vc.RigoMis.PartiUguali = l.misure;
      vc.DataMis = l.data;
      vc.IDSpCat = lotti_.Id(l.lotto);
      vc.IDCat = mappali_.Id(l.mappale);
      vc.IDSbCat = opere_.Id(l.opera);
      exp_.ScriviVoceComputo();
    }

    exp_.ScriviDatiGenerali();
    ImpostaDecimaliPrezzi(o_, exp_);
    ctx_.Completa();
  }

 private:
  struct Linea {
    std::string articolo;
    double data = 0;
    std::string lotto, mappale, opera;
    std::string misure;  // the line's quantity, as a measurement row takes it
    long riga = 0;       // its row in the lines table
  };

  // A measure of the current row: a number or an expression of numbers
  // ("2*3.5", "30/100"); any other text ("n.d.") is no measure: left empty,
  // and a warning names the item, the text and where it stands.
  std::string MisuraLetta(const Table& t, const char* colonna, const std::string& articolo) {
    std::string m = Misura(t, colonna);
    if (m.find_first_not_of("0123456789.+-*/() ") == std::string::npos) return m;
    ctx_.Avviso("La misura \"" + TrimTesto(t.AsText(colonna)) + "\" della voce \"" + articolo +
                "\" non \xE8 un numero: il campo \xE8 lasciato vuoto (" +
                TestoLuogo(Luogo{"", tabellaMisure_, t.RecNo(), colonna}) + ").");
    return {};
  }

  // A line's key as a person reads it: lot, parcel, works part, progressive.
  static std::string TestoChiave(const Table& t) {
    return "\"" + TrimTesto(t.AsText("LOTTO")) + "/" + TrimTesto(t.AsText("MAPPALE")) + "/" +
           TrimTesto(t.AsText("OPERA")) + "/" + TrimTesto(t.AsText("PROGR")) + "\"";
  }

  void ImpostaDatiGenerali(const DocumentiSTR& d, const std::string& lavoro) {
    std::vector<RecordLAV> propri;
    const std::vector<RecordLAV>* lavori = &d.lavori;
    if (!d.comuniCaricati) {
      // Without a companion database the works come from the source itself.
      CaricaLavori(db_, propri);
      lavori = &propri;
    }
    for (const RecordLAV& l : *lavori)
      if (TrimTesto(l.CODICE) == lavoro) {
        TRecDG& dg = exp_.RecDG;
        dg.Comune = l.COMUNE;
        dg.Provincia = l.PROV;
        dg.Committente = l.RAGSOC;
        dg.Oggetto = l.ESTESA;
        dg.Impresa = l.DESCR;
        return;
      }
  }

  // Which class fills which price slot: the class of price 1 first, then the
  // other checked classes in the order of the list ("tariffa" heads it).
  void PreparaPrezzi(const std::vector<std::string>& classi) {
    std::vector<std::string> elenco = {"tariffa"};
    elenco.insert(elenco.end(), classi.begin(), classi.end());
    auto nota = [&](const std::string& c) { return std::find(elenco.begin(), elenco.end(), c) != elenco.end(); };
    if (!nota(o_.prezzo1))
      throw TarivoxError("La classe di prezzo \"" + o_.prezzo1 + "\" non \xE8 nell'elenco prezzi del computo.",
                         Didascalia::Attenzione)
          .Proprio(0);
    for (const std::string& c : o_.prezzi)
      if (!nota(c))
        throw TarivoxError("La classe di prezzo \"" + c + "\" non \xE8 nell'elenco prezzi del computo.",
                           Didascalia::Attenzione)
            .Proprio(0);
    if (classi.empty()) return;  // one price only: PREZZO
    slot_.assign(5, "");
    slot_[0] = o_.prezzo1;
    size_t prossimo = 1;
    for (const std::string& c : elenco) {
      if (c == o_.prezzo1 || std::find(o_.prezzi.begin(), o_.prezzi.end(), c) == o_.prezzi.end()) continue;
      if (prossimo < slot_.size()) slot_[prossimo++] = c;
    }
    for (const std::string& c : slot_)
      if (!c.empty() && c != "tariffa") usaClassi_ = true;
  }

  double Prezzo(const std::string& classe, const RigaElenco& r) const {
    if (classe == "tariffa") return r.prezzo;
    // The prices of the classes are kept by the item's own code, whichever
    // code the document shows; an item without a price of the class has 0.
    auto it = prezziClasse_.find(TrimTesto(r.codice) + '\x1F' + classe);
    return it == prezziClasse_.end() ? 0 : it->second;
  }

  // The nearest row above each row with a lower level: its parent in the
  // list's tree, found in one pass.
  void Genitori() {
    genitore_.assign(righe_.size(), -1);
    std::vector<size_t> pila;
    for (size_t i = 0; i < righe_.size(); ++i) {
      while (!pila.empty() && righe_[pila.back()].livello >= righe_[i].livello) pila.pop_back();
      if (!pila.empty()) genitore_[i] = static_cast<long>(pila.back());
      pila.push_back(i);
    }
  }

  std::int32_t Capitolo(std::unordered_map<std::string, std::int32_t>& codici, const RigaElenco& a,
                        std::int32_t (TExportLivelli::*aggiungi)(const std::string&, const std::string&,
                                                                 const std::string&)) {
    const std::string codice = a.codice;
    auto it = codici.find(codice);
    if (it != codici.end()) return it->second;
    const std::int32_t id = (exp_.*aggiungi)(codice, o_.breve ? a.breve : a.succinta, a.estesa);
    codici.emplace(codice, id);
    return id;
  }

  // The item of a bill line, written once per document; every line gets a
  // bill item of its own. An article the EPU does not have is an item with
  // its code alone, and a warning names it.
  std::int32_t ScriviVoceDaEPU(const Linea& linea) {
    const std::string& codice = linea.articolo;
    auto pos = posizioni_.find(codice);
    auto scritta = scritte_.find(codice);
    std::int32_t n;
    if (scritta != scritte_.end()) {
      n = scritta->second;
    } else if (pos == posizioni_.end()) {
      exp_.AzzeraRecord(0);
      TRecEP& rec = exp_.RecEP;
      rec.Tariffa = codice;
      rec.Articolo = codice;
      n = exp_.ScriviVoceEP(rec);
      ctx_.VoceScritta();
      scritte_.emplace(codice, n);
      ctx_.Avviso("L'articolo \"" + codice + "\" del computo non \xE8 nell'elenco prezzi: la voce \xE8 scritta con il "
                  "solo codice, senza testo n\xE9 prezzo (" +
                  TestoLuogo(Luogo{"", tabellaLinee_, linea.riga, "ARTICOLO"}) + ").");
    } else {
      const RigaElenco& r = righe_[pos->second];
      exp_.AzzeraRecord(0);
      TRecEP& rec = exp_.RecEP;
      CampiComuni(o_, um_, r, rec);
      rec.DesEstesa = r.estesa;
      SostituisciTutto("\x11", " ", rec.DesEstesa);
      SostituisciTutto("\x15", " ", rec.DesEstesa);
      DesEstesaOVuota(rec);
      const int d = um_.Decimali(r.um);
      rec.CnfQt = std::to_string(static_cast<long long>(d) + 8) + "." + std::to_string(d) + "|1";
      if (slot_.empty()) {
        rec.Prezzo1 = r.prezzo;
      } else {
        double* prezzi[5] = {&rec.Prezzo1, &rec.Prezzo2, &rec.Prezzo3, &rec.Prezzo4, &rec.Prezzo5};
        for (size_t s = 0; s < slot_.size(); ++s)
          if (!slot_[s].empty()) *prezzi[s] = Prezzo(slot_[s], r);
      }
      rec.Data = r.data;
      if (r.haSicurezza) rec.IncSIC = r.sicurezza;

      Antenati(pos->second, rec);
      for (std::string* s : {&rec.DesBreve, &rec.DesRidotta, &rec.DesEstesa})
        std::replace(s->begin(), s->end(), '\x1F', '\xB0');
      n = exp_.ScriviVoceEP(rec);
      ctx_.VoceScritta();
      scritte_.emplace(codice, n);
    }
    exp_.RecEP.ID = n;
    exp_.NuovaVoceComputo();
    ctx_.Avanza();
    return n;
  }

  // The descriptions of the item's ancestors in front of its own, and its
  // chapters among them.
  void Antenati(size_t i, TRecEP& rec) {
    const RigaElenco& voce = righe_[i];
    const int L = voce.livello;
    std::string testi[4][3];  // per level 0-3: ESTESA, the chosen reduced text, the other one
    auto capitolo = [&](int lev) {
      return (o_.superCapitolo && o_.superCapitolo == lev + 1) || (o_.capitolo && o_.capitolo == lev + 1) ||
             (o_.subCapitolo && o_.subCapitolo == lev + 1);
    };
    for (long a = genitore_[i]; a >= 0; a = genitore_[static_cast<size_t>(a)]) {
      const RigaElenco& r = righe_[static_cast<size_t>(a)];
      const int lev = r.livello;
      if (lev >= 0 && lev <= 3 && o_.livelli[lev]) {
        testi[lev][0] = r.estesa;
        testi[lev][1] = o_.breve ? r.breve : r.succinta;
        testi[lev][2] = o_.breve ? r.succinta : r.breve;
      }
      // A chapter row closes the texts: what stands above it is its own chapter's.
      if (capitolo(lev)) break;
    }
    std::string P[3];
    for (int t = 0; t < 3; ++t) {
      for (int k = 0; k < 4 && k < L; ++k)
        if (o_.livelli[k] && !TrimTesto(testi[k][t]).empty()) P[t] += (P[t].empty() ? "" : " ") + testi[k][t];
      P[t] = UnSoloSpazio(P[t]);
    }
    auto anteponi = [](const std::string& prefisso, std::string& testo) {
      if (!prefisso.empty()) testo = prefisso + " " + testo;
    };
    anteponi(P[0], rec.DesEstesa);
    anteponi(o_.ancheRidotta ? P[0] : o_.breve ? P[2] : P[1], rec.DesRidotta);

    rec.IDSpCap = rec.IDCap = rec.IDSbCap = 0;
    bool spCap = false, cap = false, sbCap = false;
    const std::string codiceVoce = voce.codice;
    for (long a = genitore_[i]; a >= 0; a = genitore_[static_cast<size_t>(a)]) {
      const RigaElenco& r = righe_[static_cast<size_t>(a)];
      // A chapter is an ancestor whose code the item's code holds.
      if (codiceVoce.find(r.codice) == std::string::npos) continue;
      const int lev = r.livello;
      if (!sbCap && o_.subCapitolo && o_.subCapitolo == lev + 1) {
        rec.IDSbCap = Capitolo(codiciSubCap_, r, &TExportLivelli::AggiungiSubCapitolo);
        sbCap = true;
      } else if (!cap && o_.capitolo && o_.capitolo == lev + 1) {
        rec.IDCap = Capitolo(codiciCap_, r, &TExportLivelli::AggiungiCapitolo);
        cap = true;
      } else if (!spCap && o_.superCapitolo && o_.superCapitolo == lev + 1) {
        rec.IDSpCap = Capitolo(codiciSupCap_, r, &TExportLivelli::AggiungiSuperCapitolo);
        spCap = true;
      }
    }
  }

  const OpzioniSTR& o_;
  TableSource& db_;
  const UnitaMisura& um_;
  TExportLivelli& exp_;
  ContestoConversione& ctx_;
  std::unordered_map<std::string, Linea> indice_;
  std::vector<std::string> ordine_;                // the lines' keys in table order
  std::unordered_set<std::string> misurate_;       // the lines met among the measurement rows
  std::string tabellaMisure_, tabellaLinee_;
  Categorie lotti_, mappali_, opere_;
  std::vector<RigaElenco> righe_;
  std::vector<long> genitore_;
  std::unordered_map<std::string, size_t> posizioni_;
  std::unordered_map<std::string, std::int32_t> scritte_;
  std::unordered_map<std::string, std::int32_t> codiciSupCap_, codiciCap_, codiciSubCap_;
  std::vector<std::string> slot_;
  bool usaClassi_ = false;
  std::unordered_map<std::string, double> prezziClasse_;
};

}  // namespace

void ScriviComputo(const OpzioniSTR& o, TableSource& db, const UnitaMisura& um, TExportLivelli& exp,
                   ContestoConversione& ctx, const DocumentiSTR& d, const std::string& lavoro,
                   const std::string& computo, const std::string& epu) {
  ScrittoreComputo(o, db, um, exp, ctx).Scrivi(d, lavoro, computo, epu);
}

}  // namespace str
}  // namespace tarivox
