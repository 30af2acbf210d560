#include "IT/WSTRLin32SoftXML.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "Platform/fileutil.h"
#include "Platform/tables/tablesource.h"
#include "Platform/tarivoxerror.h"
#include "Shared/controls/numberformat.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/exportxqxe.h"
#include "Shared/core/lettura.h"
#include "Shared/core/routines.h"

namespace tarivox {

namespace {

// The table names of a database, found ignoring case as Access does.
class NomiTabelle {
 public:
  explicit NomiTabelle(std::vector<std::string> nomi) : elenco_(std::move(nomi)) {
    for (const std::string& n : elenco_) maiuscoli_.insert(MaiuscoloCp1252(n));
  }
  const std::vector<std::string>& Elenco() const { return elenco_; }
  bool Ha(const std::string& nome) const { return maiuscoli_.count(MaiuscoloCp1252(nome)) != 0; }

 private:
  std::vector<std::string> elenco_;
  std::unordered_set<std::string> maiuscoli_;
};

// A companion table into its records; any error ends the list where it
// occurred, as the program reads the companion for labels only.
void CaricaLavori(TableSource& db, std::vector<RecordLAV>& lavori) {
  try {
    std::unique_ptr<Table> t = db.OpenTable("COMUNI_LAVORI");
    for (t->First(); !t->Eof(); t->Next()) {
      RecordLAV r;
      r.CODICE = t->AsText("CODICE");
      r.DESCR = t->AsText("DESCR");
      r.ESTESA = t->AsText("ESTESA");
      r.COMUNE = t->AsText("COMUNE");
      r.PROV = t->AsText("PROV");
      r.RAGSOC = t->AsText("RAGSOC");
      lavori.push_back(std::move(r));
    }
  } catch (const TarivoxError&) {
  }
}

void CaricaTListini(TableSource& db, std::vector<RecordLIS>& listini) {
  try {
    std::unique_ptr<Table> t = db.OpenTable("COMUNI_TLISTINI");
    for (t->First(); !t->Eof(); t->Next()) listini.push_back({t->AsText("CODICE"), t->AsText("DESCR")});
  } catch (const TarivoxError&) {
  }
}

// CODICE -> DESCR of the first row with that code, for the labels of a
// table of descriptions. Codes are compared whole: "1" must not take the
// label of "11".
std::unordered_map<std::string, std::string> Descrizioni(TableSource& db, const std::string& tabella) {
  std::unordered_map<std::string, std::string> m;
  std::unique_ptr<Table> t = db.OpenTable(tabella);
  for (t->First(); !t->Eof(); t->Next()) m.emplace(TrimTesto(t->AsText("CODICE")), t->AsText("DESCR"));
  return m;
}

class Classificatore {
 public:
  Classificatore(TableSource& db, DocumentiSTR& d) : db_(db), d_(d), nomi_(db.TableNames()) {}

  void Esegui() {
    // The companion's records by code; the last record of a code counts.
    for (const RecordLAV& l : d_.lavori) lavoriComuni_[TrimTesto(l.CODICE)] = l.DESCR;
    for (const RecordLIS& l : d_.tlistini) listiniComuni_[TrimTesto(l.CODICE)] = l.DESCR;
    // The bills of each works: the codes after "<works>_CMP", gathered once.
    for (const std::string& n : nomi_.Elenco()) {
      const size_t u = n.find('_');
      if (u != std::string::npos && n.compare(u + 1, 3, "CMP") == 0)
        tabelleComputi_[n.substr(0, u)].push_back(n.substr(u + 4));
    }
    for (const std::string& n : nomi_.Elenco()) Classifica(n);
    // A works is marked as having an accounting book whatever the order in
    // which its tables are listed.
    for (DocumentoComputo& c : d_.computi)
      if (contabili_.count(c.lavoro)) c.contabilita = true;
  }

 private:
  void Classifica(const std::string& nome) {
    const size_t u = nome.find('_');
    const std::string P = u == std::string::npos ? std::string() : nome.substr(0, u);
    const std::string S = u == std::string::npos ? nome : nome.substr(u + 1);
    const std::string T = S.substr(0, 3);
    const std::string X = S.size() > 3 ? S.substr(3) : std::string();

    if (P != "COMUNI" && P != "LISTINO" && T != "EPU") {
      if (S == "MISULIB") {
        // An accounting book is one with measurement rows past the first.
        if (db_.OpenTable(nome)->RecordCount() > 1) contabili_.insert(P);
        return;
      }
      if (P.empty() || !lavoriVisti_.insert(P).second) return;
      const std::string etichetta = TrimTesto(Descrizione(P, true));
      if (etichetta.empty()) {
        d_.computi.push_back({X, P, "", false});
        return;
      }
      // A works with no bill yet (its unit-price list only) has no bill
      // table: it lists no bill, and the rest of the database still lists.
      if (!nomi_.Ha(P + "_COMPUTI")) return;
      std::unique_ptr<Table> computi = db_.OpenTable(P + "_COMPUTI");
      std::unordered_set<std::string> codici;
      for (computi->First(); !computi->Eof(); computi->Next()) codici.insert(TrimTesto(computi->AsText("CODICE")));
      for (const std::string& b : tabelleComputi_[P])
        if (codici.count(b)) d_.computi.push_back({b, P, etichetta + " " + b, false});
      return;
    }
    if (P == "LISTINO") {
      if (T == "TMP") return;  // the program's own working copies
      if (!listiniVisti_.insert(X).second) return;
      d_.listini.push_back({X, TrimTesto(Descrizione(X, false))});
      return;
    }
    if (T == "EPU") {
      DocumentoEPU e{TrimTesto(P), TrimTesto(X), ""};
      e.etichetta = e.codice;
      const std::string tabepu = e.lavoro + "_TABEPU";
      if (nomi_.Ha(tabepu)) e.etichetta = Cerca(tabepu, e.codice);
      if (!epuVisti_.insert(e.lavoro + '\x1F' + e.codice + '\x1F' + e.etichetta).second) return;
      d_.epu.push_back(std::move(e));
    }
  }

  // The label of a works or a price list: the source's own list first, then
  // the companion's.
  std::string Descrizione(const std::string& codice, bool lavoro) {
    const char* tabella = lavoro ? "COMUNI_LAVORI" : "COMUNI_TLISTINI";
    std::string s;
    if (nomi_.Ha(tabella)) s = Cerca(tabella, codice);
    if (!s.empty()) return s;
    const auto& comuni = lavoro ? lavoriComuni_ : listiniComuni_;
    auto it = comuni.find(codice);
    return it == comuni.end() ? std::string() : it->second;
  }

  std::string Cerca(const std::string& tabella, const std::string& codice) {
    auto it = cache_.find(tabella);
    if (it == cache_.end()) it = cache_.emplace(tabella, Descrizioni(db_, tabella)).first;
    auto d = it->second.find(codice);
    return d == it->second.end() ? std::string() : d->second;
  }

  TableSource& db_;
  DocumentiSTR& d_;
  NomiTabelle nomi_;
  std::unordered_map<std::string, std::vector<std::string>> tabelleComputi_;
  std::unordered_set<std::string> lavoriVisti_, listiniVisti_, epuVisti_, contabili_;
  std::unordered_map<std::string, std::string> lavoriComuni_, listiniComuni_;
  std::unordered_map<std::string, std::unordered_map<std::string, std::string>> cache_;
};

// ---------------------------------------------------------------------------
// Options

bool Si(const std::string& v) { return v == "si"; }

int Livello(const std::string& v) { return v == "no" ? 0 : StrToIntZero(v); }

// ---------------------------------------------------------------------------
// The units of the chosen document.

struct UnitaMisura {
  std::unordered_map<std::string, std::string> descrizione;  // the last row of a code
  std::unordered_map<std::string, int> decimali;             // the first row of a code

  void Carica(TableSource& db, const std::string& tabella) {
    std::unique_ptr<Table> t = db.OpenTable(tabella);
    for (t->First(); !t->Eof(); t->Next()) {
      const std::string codice = t->AsText("CODICE");
      descrizione[codice] = t->AsText("DESCR");
      decimali.emplace(codice, StrToIntZero(TrimTesto(t->AsText("DECIMALI"))));
    }
  }
  std::string Descrizione(const std::string& codice) const {
    auto it = descrizione.find(codice);
    return it == descrizione.end() ? std::string() : it->second;
  }
  int Decimali(const std::string& codice) const {
    auto it = decimali.find(codice);
    return it == decimali.end() ? 0 : it->second;
  }
};

// One row of a price list or EPU table.
struct RigaElenco {
  std::string codice, codicePad, succinta, breve, estesa, um;
  int livello = 0;
  double prezzo = 0, data = 0;
  std::string qh;
  bool haIncidenza = false, haSicurezza = false;
  double incidenza = 0, sicurezza = 0;
};

std::vector<RigaElenco> LeggiRighe(TableSource& db, const std::string& tabella) {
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
    r.prezzo = t->AsReal("PREZZO");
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

double Percentuale(double x) { return ArrotondaComeFormato("0.2|0", x); }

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

// ---------------------------------------------------------------------------
// Price lists and EPUs: chapters and items of several levels in one table.

void LeggiElencoPrezzi(const OpzioniSTR& o, TableSource& db, const std::string& tabella, const UnitaMisura& um,
                       TExportLivelli& exp, ContestoConversione& ctx) {
  bool usati[6] = {};
  int massimo = 0;
  for (int k = 0; k < 5; ++k)
    if (o.livelli[k]) {
      usati[k] = true;
      massimo = k;
    }
  const std::vector<RigaElenco> righe = LeggiRighe(db, tabella);
  ctx.ImpostaMassimo(static_cast<long>(righe.size()));

  std::vector<std::string> prefissiLunghi, prefissiRidotti;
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
    for (std::string* s : {&p.DesEstesa, &p.DesRidotta}) {
      SostituisciTutto("\x1F", " ", *s);
      SostituisciTutto("\r\n", " ", *s);
    }
    rec = p;
    ScriviVoce(exp, ctx);
  };

  for (const RigaElenco& r : righe) {
    ctx.ControllaAnnullamento();
    const int lev = r.livello;
    if ((scrittoProfondo && lev != massimo) || (lev == precedente && lev != massimo) ||
        (massimo != precedente && lev < precedente)) {
      prefissiLunghi.clear();
      prefissiRidotti.clear();
      if (lev <= precedente && precedente < massimo && pendente && !TrimTesto(pendente->DesEstesa).empty())
        scriviPendente();
    }
    precedente = lev;

    exp.AzzeraRecord(0);
    CampiComuni(o, um, r, rec);
    rec.DesEstesa = r.estesa;
    SostituisciTutto("\x15", " ", rec.DesEstesa);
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
      prefissiLunghi.push_back(TrimTesto(rec.DesEstesa).empty() ? rec.DesRidotta : rec.DesEstesa);
      if (o.ancheRidotta) prefissiRidotti.push_back(rec.DesRidotta);
    } else if (usato && lev == massimo) {
      std::string estesa;
      for (const std::string& p : prefissiLunghi) estesa += p + " ";
      rec.DesEstesa = estesa + rec.DesEstesa;
      if (o.ancheRidotta) {
        std::string ridotta;
        for (const std::string& p : prefissiRidotti) ridotta += p + " ";
        rec.DesRidotta = ridotta + rec.DesRidotta;
      }
      scrittoProfondo = true;
      // The description rows above have given their texts to this item:
      // none of them is written on its own later.
      pendente.reset();
      ScriviVoce(exp, ctx);
    } else {
      ScriviVoce(exp, ctx);
    }
  }
  // A description row at the very end heads nothing: it is an item.
  if (pendente && !TrimTesto(pendente->DesEstesa).empty()) scriviPendente();

  exp.ScriviDatiGenerali();
  ImpostaDecimaliPrezzi(o, exp);
  ctx.Completa();
}

// ---------------------------------------------------------------------------
// Bills of quantities and accounting.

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
    {
      std::unique_ptr<Table> linee = db_.OpenTable(contabilita ? lavoro + "_LIBR" : lavoro + "_CMP" + computo);
      const char* data = contabilita ? "DATA_RILEV" : "DATA";
      RichiediCampi(*linee, {"LOTTO", "MAPPALE", "OPERA", "PROGR", "ARTICOLO", data});
      ctx_.ImpostaMassimo(linee->RecordCount());
      for (linee->First(); !linee->Eof(); linee->Next())
        indice_.emplace(Chiave(*linee), Linea{TrimTesto(linee->AsText("ARTICOLO")), linee->AsDate(data).ToSerial()});
    }

    lotti_.Carica(db_, nomi, lavoro + "_LOT" + computo, exp_, &TExportLivelli::AggiungiSuperCategoria);
    mappali_.Carica(db_, nomi, lavoro + "_MAP" + computo, exp_, &TExportLivelli::AggiungiCategoria);
    opere_.Carica(db_, nomi, lavoro + "_OPE" + computo, exp_, &TExportLivelli::AggiungiSubCategoria);

    std::unique_ptr<Table> mis = db_.OpenTable(contabilita ? lavoro + "_MISULIB" : lavoro + "_MIS" + computo);
    RichiediCampi(*mis, {"LOTTO", "MAPPALE", "OPERA", "PROGR", "RIGA", "COMMENTO", "SIMILI", "LUNGHEZZA", "ALTEZZA",
                         "SPESSORE", "TIPOCOM"});
    mis->Sort(contabilita ? "SAL;LOTTO;MAPPALE;OPERA;PROGR;RIGA" : "LOTTO;MAPPALE;OPERA;PROGR;SERIALE;RIGA");
    righe_ = LeggiRighe(db_, lavoro + "_EPU" + epu);
    for (size_t i = 0; i < righe_.size(); ++i) posizioni_.emplace(TrimTesto(righe_[i].codice), i);
    Genitori();
    if (usaClassi_) {
      std::unique_ptr<Table> pre = db_.OpenTable(lavoro + "_PRE" + epu);
      for (pre->First(); !pre->Eof(); pre->Next())
        prezziClasse_.emplace(TrimTesto(pre->AsText("ARTICOLO")) + '\x1F' + TrimTesto(pre->AsText("CLASSE")),
                              pre->AsReal("PREZZO"));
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
      const std::int32_t n = linea == indice_.end() ? -2 : ScriviVoceDaEPU(linea->second.articolo);
      if (n == -2) {
        // An item the EPU does not have: the rows of its line are not written.
        while (!mis->Eof() && stessaLinea()) mis->Next();
        continue;
      }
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
        vc.RigoMis.PartiUguali = Misura(*mis, "SIMILI");
        vc.RigoMis.Lunghezza = Misura(*mis, "LUNGHEZZA");
        vc.RigoMis.Larghezza = Misura(*mis, "ALTEZZA");
        vc.RigoMis.HPeso = Misura(*mis, "SPESSORE");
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

    exp_.ScriviDatiGenerali();
    ImpostaDecimaliPrezzi(o_, exp_);
    ctx_.Completa();
  }

 private:
  struct Linea {
    std::string articolo;
    double data = 0;
  };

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
  // bill item of its own. -2 when the EPU has no row with that code.
  std::int32_t ScriviVoceDaEPU(const std::string& codice) {
    auto pos = posizioni_.find(codice);
    if (pos == posizioni_.end()) return -2;
    auto scritta = scritte_.find(codice);
    std::int32_t n;
    if (scritta != scritte_.end()) {
      n = scritta->second;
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
      for (std::string* s : {&rec.DesBreve, &rec.DesRidotta, &rec.DesEstesa}) SostituisciTutto("\x1F", "\xB0", *s);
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
      while (P[t].find("  ") != std::string::npos) SostituisciTutto("  ", " ", P[t]);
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

const DocumentoListino* TrovaListino(const DocumentiSTR& d, const std::string& testo) {
  for (const DocumentoListino& l : d.listini)
    if ((!TrimTesto(l.etichetta).empty() && l.etichetta == testo) || l.codice == testo) return &l;
  return nullptr;
}

const DocumentoEPU* TrovaEPU(const DocumentiSTR& d, const std::string& testo) {
  // An EPU without a label shows its code in the tree, and is found by it.
  for (const DocumentoEPU& e : d.epu)
    if (TestoNodo(e) == testo) return &e;
  return nullptr;
}

[[noreturn]] void DocumentoNonTrovato(const std::string& testo) {
  if (TrimTesto(testo).empty())
    throw TarivoxError("Indicare almeno un documento da convertire", Didascalia::Attenzione).Proprio(0);
  throw TarivoxError("Il documento \"" + testo + "\" non \xE8 tra i documenti del database.", Didascalia::Attenzione)
      .Proprio(0);
}

}  // namespace

std::string TestoNodo(const DocumentoComputo& d) { return d.etichetta.empty() ? d.lavoro : d.etichetta; }
std::string TestoNodo(const DocumentoListino& d) { return d.etichetta.empty() ? d.codice : d.etichetta; }
std::string TestoNodo(const DocumentoEPU& d) { return d.etichetta.empty() ? d.codice : d.etichetta; }

const DocumentoComputo* TrovaComputo(const DocumentiSTR& d, const std::string& testo) {
  for (const DocumentoComputo& c : d.computi)
    if ((!TrimTesto(c.etichetta).empty() && c.etichetta == testo) || c.lavoro == testo) return &c;
  return nullptr;
}

std::string FileComuniSTR(const std::string& sorgente) {
  const size_t barra = sorgente.rfind('/');
  const std::string cartella = barra == std::string::npos ? "." : sorgente.substr(0, barra + 1);
  for (const char* nome : {"COMUNI.MDB", "COMUNIDEMO.MDB"}) {
    std::string p = TrovaIgnorandoMaiuscole(cartella, nome);
    if (!p.empty()) return p;
  }
  return "";
}

DocumentiSTR ElencaDocumentiSTR(TableSource& db, TableSource* comuni) {
  DocumentiSTR d;
  if (comuni) {
    CaricaLavori(*comuni, d.lavori);
    CaricaTListini(*comuni, d.tlistini);
    d.comuniCaricati = true;
  }
  Classificatore(db, d).Esegui();
  return d;
}

namespace {

// The companion database, or nullptr: one held by another program or
// unreadable leaves the lists to the source's own tables.
std::unique_ptr<TableSource> ApriComuni(const std::string& sorgente) {
  const std::string fileComuni = FileComuniSTR(sorgente);
  if (fileComuni.empty()) return nullptr;
  try {
    CheckAccessExclusive(fileComuni);
    return OpenAccessDatabase(fileComuni);
  } catch (const TarivoxError&) {
    return nullptr;
  }
}

std::unique_ptr<TableSource> ApriSorgente(const std::string& sorgente) {
  CheckAccessExclusive(sorgente);
  return OpenAccessDatabase(sorgente);
}

// The unit-price list (EPUCOR) of a bill: from the first row of the works'
// bill table with the bill's code; nothing when no row has it.
std::optional<std::string> EPUDelComputo(Table& computi, const std::string& computo) {
  for (computi.First(); !computi.Eof(); computi.Next())
    if (TrimTesto(computi.AsText("CODICE")) == computo) return TrimTesto(computi.AsText("EPUCOR"));
  return std::nullopt;
}

}  // namespace

DocumentiSTR ElencaDocumentiSTR(const std::string& sorgente) {
  std::unique_ptr<TableSource> comuni = ApriComuni(sorgente);
  std::unique_ptr<TableSource> db = ApriSorgente(sorgente);
  return ElencaDocumentiSTR(*db, comuni.get());
}

std::vector<ClassePrezzo> ClassiPrezzoSTR(const std::string& sorgente, const DocumentoComputo& computo) {
  std::unique_ptr<TableSource> db = ApriSorgente(sorgente);
  const NomiTabelle nomi(db->TableNames());
  std::vector<ClassePrezzo> classi;
  if (!nomi.Ha(computo.lavoro + "_COMPUTI")) return classi;
  std::unique_ptr<Table> computi = db->OpenTable(computo.lavoro + "_COMPUTI");
  const std::optional<std::string> epu = EPUDelComputo(*computi, computo.computo);
  if (!epu || !nomi.Ha(computo.lavoro + "_CLE" + *epu)) return classi;
  std::unique_ptr<Table> cle = db->OpenTable(computo.lavoro + "_CLE" + *epu);
  for (cle->First(); !cle->Eof(); cle->Next()) classi.push_back({TrimTesto(cle->AsText("CODICE")), cle->AsText("DESCR")});
  return classi;
}

void PresetDEI2003(OpzioniSTR& o) {
  o.breve = true;
  o.usaDescrizioneUM = true;
  o.ancheRidotta = true;
  o.livelli[3] = o.livelli[4] = true;
}

bool IsListinoVerona2004(const DocumentiSTR& d) {
  return !d.listini.empty() && d.listini.front().etichetta == "CCIAA di Verona 2\xB0 semestre 2004";
}

void PresetVerona2004(OpzioniSTR& o) {
  o.codicePad = true;
  o.usaDescrizioneUM = true;
  o.breve = true;
  o.livelli[0] = false;
  o.livelli[1] = o.livelli[2] = true;
  o.livelli[3] = o.livelli[4] = false;
  o.ancheRidotta = true;
  // The box is checked with the level its spin shows.
  if (!o.superCapitolo) o.superCapitolo = 1;
  o.capitolo = o.subCapitolo = 0;
}

OpzioniSTR OpzioniSTRDa(const RichiestaLettura& r, const DocumentiSTR& d) {
  OpzioniSTR o;
  if (r.caption.find("DEI - 2003") != std::string::npos) PresetDEI2003(o);
  if (IsListinoVerona2004(d)) PresetVerona2004(o);
  auto dato = [&](const char* chiave) -> const std::string& { return r.Opzione(chiave); };
  // The choices a preset may set are free texts of the row: checked here.
  static const std::pair<const char*, std::vector<std::string>> kAmmessi[] = {
      {"unita", {"codice", "descrizione"}}, {"codice", {"codice", "codicepad"}},
      {"ridotta", {"succinta", "breve"}},   {"ancheridotta", {"si", "no"}},
      {"supercapitolo", {"1", "2", "3", "no"}}, {"capitolo", {"1", "2", "3", "no"}},
      {"subcapitolo", {"1", "2", "3", "no"}}};
  for (const auto& [chiave, valori] : kAmmessi) {
    const std::string& v = dato(chiave);
    if (v.empty() || std::find(valori.begin(), valori.end(), v) != valori.end()) continue;
    std::string elenco;
    for (const std::string& x : valori) elenco += (elenco.empty() ? "" : ", ") + x;
    throw TarivoxError("Valore \"" + v + "\" non ammesso per " + chiave + " (valori: " + elenco + ").",
                       Didascalia::Attenzione)
        .Proprio(0);
  }
  const std::string& ramo = dato("ramo");
  o.ramo = ramo == "EPU" ? RamoSTR::EPU : ramo == "Lavori" ? RamoSTR::Lavori : RamoSTR::Listini;
  o.documento = dato("documento");
  o.contabilita = dato("compcont") == "contabilita";
  if (!dato("unita").empty()) o.usaDescrizioneUM = dato("unita") == "descrizione";
  if (!dato("codice").empty()) o.codicePad = dato("codice") == "codicepad";
  if (!dato("ridotta").empty()) o.breve = dato("ridotta") == "breve";
  if (!dato("livelli").empty()) {
    for (bool& b : o.livelli) b = false;
    for (const std::string& l : r.Lista("livelli"))
      if (const int k = StrToIntZero(l); k >= 1 && k <= 5) o.livelli[k - 1] = true;
  }
  if (!dato("ancheridotta").empty()) o.ancheRidotta = Si(dato("ancheridotta"));
  if (!dato("supercapitolo").empty()) o.superCapitolo = Livello(dato("supercapitolo"));
  if (!dato("capitolo").empty()) o.capitolo = Livello(dato("capitolo"));
  if (!dato("subcapitolo").empty()) o.subCapitolo = Livello(dato("subcapitolo"));
  o.decimali = StrToIntZero(dato("decimali"));
  if (!dato("prezzo1").empty()) o.prezzo1 = dato("prezzo1");
  for (const std::string& p : r.Lista("prezzi"))
    if (p != o.prezzo1 && std::find(o.prezzi.begin(), o.prezzi.end(), p) == o.prezzi.end()) o.prezzi.push_back(p);
  if (o.prezzi.size() + 1 > 5)
    throw TarivoxError("Max prezzi consentiti 5", Didascalia::Attenzione).Proprio(0);
  return o;
}

int TipoExportSTR(const OpzioniSTR& o, const DocumentiSTR& d) {
  switch (o.ramo) {
    case RamoSTR::Listini:
      if (!TrovaListino(d, o.documento)) DocumentoNonTrovato(o.documento);
      return 0;
    case RamoSTR::EPU:
      if (!TrovaEPU(d, o.documento)) DocumentoNonTrovato(o.documento);
      return 0;
    case RamoSTR::Lavori:
      break;
  }
  const DocumentoComputo* c = TrovaComputo(d, o.documento);
  if (!c) DocumentoNonTrovato(o.documento);
  if (!o.contabilita) return 1;
  if (!c->contabilita)
    throw TarivoxError("Il lavoro \"" + c->lavoro + "\" non ha un libretto delle misure: si pu\xF2 convertire solo il "
                       "computo.",
                       Didascalia::Attenzione)
        .Proprio(0);
  return 2;
}

void LeggiDocumentoSTR(const OpzioniSTR& o, TableSource& db, const DocumentiSTR& d, TExportLivelli& exp,
                       ContestoConversione& ctx) {
  if (o.ramo != RamoSTR::Lavori && (o.prezzo1 != "tariffa" || !o.prezzi.empty()))
    throw TarivoxError("Le classi di prezzo si scelgono solo per i computi: un listino e un elenco prezzi hanno il "
                       "solo prezzo di tariffa.",
                       Didascalia::Attenzione)
        .Proprio(0);
  UnitaMisura um;
  switch (o.ramo) {
    case RamoSTR::Listini: {
      const DocumentoListino* l = TrovaListino(d, o.documento);
      if (!l) DocumentoNonTrovato(o.documento);
      um.Carica(db, "LISTINO_UML" + l->codice);
      LeggiElencoPrezzi(o, db, "LISTINO_LIS" + l->codice, um, exp, ctx);
      return;
    }
    case RamoSTR::EPU: {
      const DocumentoEPU* e = TrovaEPU(d, o.documento);
      if (!e) DocumentoNonTrovato(o.documento);
      um.Carica(db, e->lavoro + "_UME" + e->codice);
      LeggiElencoPrezzi(o, db, e->lavoro + "_EPU" + e->codice, um, exp, ctx);
      return;
    }
    case RamoSTR::Lavori:
      break;
  }
  const DocumentoComputo* c = TrovaComputo(d, o.documento);
  if (!c) DocumentoNonTrovato(o.documento);
  std::unique_ptr<Table> computi = db.OpenTable(c->lavoro + "_COMPUTI");
  RichiediCampi(*computi, {"CODICE", "EPUCOR"});
  const std::optional<std::string> epu = EPUDelComputo(*computi, c->computo);
  // A works listed without a bill of its own is not silently read as the
  // first bill of the table.
  if (!epu)
    throw TarivoxError("Il computo \"" + c->computo + "\" del lavoro \"" + c->lavoro + "\" non \xE8 nella tabella " +
                           c->lavoro + "_COMPUTI.",
                       Didascalia::Errore, Luogo{db.Path(), c->lavoro + "_COMPUTI", 0, "CODICE"});
  um.Carica(db, c->lavoro + "_UME" + *epu);
  ScrittoreComputo(o, db, um, exp, ctx).Scrivi(d, c->lavoro, c->computo, *epu);
}

EsitoConversione EseguiSTRLin32SoftXML(const RichiestaLettura& r, const DestinazioneDocumento& dest,
                                       ContestoConversione& ctx) {
  TExportFormatoXQXE exp(dest.proprietario);
  ImpostaUscita(exp, dest.cartella, dest.nome, r.sorgente);
  exp.ContaVociEP = 1;
  // The documents and the choices decide the kind of the document, so they
  // are read before it is opened; an error there is shown as any other.
  std::unique_ptr<TableSource> db;
  DocumentiSTR documenti;
  OpzioniSTR o;
  int tipo = 0;
  try {
    std::unique_ptr<TableSource> comuni = ApriComuni(r.sorgente);
    db = ApriSorgente(r.sorgente);
    documenti = ElencaDocumentiSTR(*db, comuni.get());
    o = OpzioniSTRDa(r, documenti);
    tipo = TipoExportSTR(o, documenti);
  } catch (const TarivoxError& e) {
    MostraErrore(e);
    return EsitoConversione::Errore;
  }
  return EseguiConversioneExport(exp, static_cast<std::int16_t>(tipo), 0,
                                 [&] { LeggiDocumentoSTR(o, *db, documenti, exp, ctx); }, ctx);
}

}  // namespace tarivox
