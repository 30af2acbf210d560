#include "IT/WSTRLin32SoftXML.h"

#include "IT/ApriMdb.h"
#include "IT/STRLettura.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "Platform/fileutil.h"
#include "Platform/tables/tablesource.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/controls/numberformat.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/exportxqxe.h"
#include "Shared/core/lettura.h"
#include "Shared/core/routines.h"

namespace tarivox {

namespace str {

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

std::optional<std::string> EPUDelComputo(Table& computi, const std::string& computo) {
  for (computi.First(); !computi.Eof(); computi.Next())
    if (TrimTesto(computi.AsText("CODICE")) == computo) return TrimTesto(computi.AsText("EPUCOR"));
  return std::nullopt;
}

}  // namespace str

namespace {

using str::NomiTabelle;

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
      // A works with no bill yet (its unit-price list only) has no bill
      // table: it lists no bill, and the rest of the database still lists.
      if (!nomi_.Ha(P + "_COMPUTI")) return;
      std::unique_ptr<Table> computi = db_.OpenTable(P + "_COMPUTI");
      std::unordered_set<std::string> codici;
      for (computi->First(); !computi->Eof(); computi->Next()) codici.insert(TrimTesto(computi->AsText("CODICE")));
      // Every bill of the works is listed under its own code, with or
      // without a label: a works without one is not a single document
      // named after whichever of its tables comes first.
      const std::string etichetta = TrimTesto(Descrizione(P, true));
      for (const std::string& b : tabelleComputi_[P])
        if (codici.count(b)) d_.computi.push_back({b, P, etichetta.empty() ? "" : etichetta + " " + b, false});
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

std::string TestoNodo(const DocumentoComputo& d) {
  return d.etichetta.empty() ? d.lavoro + " " + d.computo : d.etichetta;
}
std::string TestoNodo(const DocumentoListino& d) { return d.etichetta.empty() ? d.codice : d.etichetta; }
std::string TestoNodo(const DocumentoEPU& d) { return d.etichetta.empty() ? d.codice : d.etichetta; }

const DocumentoComputo* TrovaComputo(const DocumentiSTR& d, const std::string& testo) {
  for (const DocumentoComputo& c : d.computi)
    if (TestoNodo(c) == testo) return &c;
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
    str::CaricaLavori(*comuni, d.lavori);
    CaricaTListini(*comuni, d.tlistini);
    d.comuniCaricati = true;
  }
  Classificatore(db, d).Esegui();
  return d;
}

namespace {

std::unique_ptr<TableSource> ApriSorgente(const std::string& sorgente) {
  CtrlTblOpened(sorgente);
  return OpenAccessDatabase(sorgente);
}

// The companion database, or nullptr when there is none. One that another
// program holds, or that cannot be read, is refused as the source would be:
// its labels name the documents, and a listing without them would name
// other documents than the user sees in the estimating program.
std::unique_ptr<TableSource> ApriComuni(const std::string& sorgente) {
  const std::string fileComuni = FileComuniSTR(sorgente);
  if (fileComuni.empty()) return nullptr;
  return ApriSorgente(fileComuni);
}

}  // namespace

DocumentiSTR ElencaDocumentiSTR(const std::string& sorgente) {
  std::unique_ptr<TableSource> db = ApriSorgente(sorgente);
  std::unique_ptr<TableSource> comuni = ApriComuni(sorgente);
  return ElencaDocumentiSTR(*db, comuni.get());
}

std::vector<ClassePrezzo> ClassiPrezzoSTR(const std::string& sorgente, const DocumentoComputo& computo) {
  std::unique_ptr<TableSource> db = ApriSorgente(sorgente);
  const NomiTabelle nomi(db->TableNames());
  std::vector<ClassePrezzo> classi;
  if (!nomi.Ha(computo.lavoro + "_COMPUTI")) return classi;
  std::unique_ptr<Table> computi = db->OpenTable(computo.lavoro + "_COMPUTI");
  const std::optional<std::string> epu = str::EPUDelComputo(*computi, computo.computo);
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
  // The values were checked against the row's lists (CompletaOpzioni).
  auto dato = [&](const char* chiave) -> const std::string& { return r.Opzione(chiave); };
  const std::string& ramo = dato("ramo");
  o.ramo = ramo == "EPU" ? RamoSTR::EPU : ramo == "Lavori" ? RamoSTR::Lavori : RamoSTR::Listini;
  o.documento = dato("documento");
  o.contabilita = dato("compcont") == "contabilita";
  if (!dato("unita").empty()) o.usaDescrizioneUM = dato("unita") == "descrizione";
  if (!dato("codice").empty()) o.codicePad = dato("codice") == "codicepad";
  if (!dato("ridotta").empty()) o.breve = dato("ridotta") == "breve";
  // Every level box unticked is a choice of its own: it clears a preset's
  // levels, where an option not given keeps them.
  if (r.Data("livelli")) {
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
  str::UnitaMisura um;
  switch (o.ramo) {
    case RamoSTR::Listini: {
      const DocumentoListino* l = TrovaListino(d, o.documento);
      if (!l) DocumentoNonTrovato(o.documento);
      um.Carica(db, "LISTINO_UML" + l->codice);
      str::LeggiElencoPrezzi(o, db, "LISTINO_LIS" + l->codice, um, exp, ctx);
      return;
    }
    case RamoSTR::EPU: {
      const DocumentoEPU* e = TrovaEPU(d, o.documento);
      if (!e) DocumentoNonTrovato(o.documento);
      um.Carica(db, e->lavoro + "_UME" + e->codice);
      str::LeggiElencoPrezzi(o, db, e->lavoro + "_EPU" + e->codice, um, exp, ctx);
      return;
    }
    case RamoSTR::Lavori:
      break;
  }
  const DocumentoComputo* c = TrovaComputo(d, o.documento);
  if (!c) DocumentoNonTrovato(o.documento);
  std::unique_ptr<Table> computi = db.OpenTable(c->lavoro + "_COMPUTI");
  RichiediCampi(*computi, {"CODICE", "EPUCOR"});
  const std::optional<std::string> epu = str::EPUDelComputo(*computi, c->computo);
  // A works listed without a bill of its own is not silently read as the
  // first bill of the table.
  if (!epu)
    throw TarivoxError("Il computo \"" + c->computo + "\" del lavoro \"" + c->lavoro + "\" non \xE8 nella tabella " +
                           c->lavoro + "_COMPUTI.",
                       Didascalia::Errore, Luogo{db.Path(), c->lavoro + "_COMPUTI", 0, "CODICE"})
        .Proprio(mb::ICONERROR);
  um.Carica(db, c->lavoro + "_UME" + *epu);
  str::ScriviComputo(o, db, um, exp, ctx, d, c->lavoro, c->computo, *epu);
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
    db = ApriSorgente(r.sorgente);
    std::unique_ptr<TableSource> comuni = ApriComuni(r.sorgente);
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
