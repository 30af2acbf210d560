#include "ES/bc3frammenti.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "ES/bc3messaggi.h"
#include "ES/bc3pulizia.h"
#include "ES/bc3testo.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/routines.h"
#include "Shared/core/xmltext.h"

namespace tarivox {

using namespace bc3;

namespace {

constexpr const char* kElementiCapitolo[3] = {"DGSuperCapitoliItem", "DGCapitoliItem", "DGSubCapitoliItem"};
constexpr const char* kListeCapitolo[3] = {"QxeDGSuperCapitoli", "QxeDGCapitoli", "QxeDGSubCapitoli"};
// Far beyond any real decomposition; a walk deeper than this is runaway.
constexpr int kProfonditaMassima = 500;

std::string Tag(const std::string& nome, const std::string& valore) { return "<" + nome + ">" + valore + "</" + nome + ">"; }

std::string CodaCapitolo() { return "<IncSIC>0</IncSIC><IncMDO>0</IncMDO><ImpSIC>0</ImpSIC><ImpMDO>0</ImpMDO>"; }

// The none item (ID 0) and the overflow item of a chapter list.
std::string VoceVuota(int livello, int id, const std::string& sintesi) {
  const std::string e = kElementiCapitolo[livello];
  return "<" + e + " ID=\"" + std::to_string(id) + "\">" + Tag("DesSintetica", sintesi) +
         "<DesEstesa/><DataInit></DataInit><Durata></Durata><CodFase/><Percentuale></Percentuale><Codice></Codice>" +
         CodaCapitolo() + "</" + e + ">";
}
std::string VoceNessuna(int livello) { return VoceVuota(livello, 0, "&lt;nessuna&gt;"); }
std::string VoceOverflow(int livello, int id) { return VoceVuota(livello, id, "overflow"); }
std::string VoceCapitolo(int livello, int id, const std::string& sintesi, const std::string& codice) {
  const std::string e = kElementiCapitolo[livello];
  return "<" + e + " ID=\"" + std::to_string(id) + "\">" + Tag("DesSintetica", EscapeXML(sintesi)) +
         "<DesEstesa/><DataInit>30/12/1899</DataInit><Durata>0</Durata><CodFase/><Percentuale>0</Percentuale>" +
         Tag("Codice", EscapeXML(codice)) + CodaCapitolo() + "</" + e + ">";
}

// Code and summary back from a chapter caption "[code] summary".
void DaDidascalia(const std::string& d, std::string& codice, std::string& sintesi) {
  size_t p = d.find("] ");
  codice = p == std::string::npos || p == 0 ? std::string() : d.substr(1, p - 1);
  sintesi = p == std::string::npos ? (d.empty() ? d : d.substr(1)) : d.substr(p + 2);
}

// The rows of an item's "~D" record, when its analysis has them one for
// one; none otherwise (a family's rows, a record cut short).
std::vector<RigaScomposizione> RigheDellaVoce(const DatabaseBC3& db, const std::string& codice, size_t righe) {
  const Concetto* c = db.CercaCodice(codice);
  const RegistroD* d = c ? db.Decomposizione(*c) : nullptr;
  if (!d) return {};
  std::vector<RigaScomposizione> rr = RigheScomposizione(d->Testo);
  if (rr.size() != righe) rr.clear();
  return rr;
}

// A percentage that rows name is priced at its rate, whatever its code.
template <typename Voci>
void ImpostaTasso(Voci& voci, const std::string& codice, const std::string& tasso) {
  auto it = voci.find(codice);
  if (it != voci.end() && !it->second.scomposta) it->second.prezzo = tasso;
}

// A percentage code: "%" or "&" in it (the two are priced alike).
bool Percentuale(const std::string& c) { return c.find_first_of("%&") != std::string::npos; }

char Min(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

}  // namespace

bool FrammentiBC3::Minore::operator()(const std::string& a, const std::string& b) const {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i)
    if (Min(a[i]) != Min(b[i])) return static_cast<unsigned char>(Min(a[i])) < static_cast<unsigned char>(Min(b[i]));
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

std::vector<NodoCapitolo> AlberoCapitoli(const DatabaseBC3& db) {
  const auto& righe = db.CDS_Capitoli;
  std::map<std::string, size_t> primo;
  for (size_t i = 0; i < righe.size(); ++i) primo.emplace(righe[i].ID, i);
  std::vector<std::vector<size_t>> figli(righe.size());
  std::vector<size_t> radici;
  // The rows linked so far make a forest; each row joins as the root of its
  // own tree, so linking it below a row of the same tree would put it below
  // itself. The trees are kept as disjoint sets (halved paths, union by
  // size), so that a chain of any depth is linked in linear time.
  std::vector<size_t> insieme(righe.size()), misura(righe.size(), 1);
  for (size_t i = 0; i < righe.size(); ++i) insieme[i] = i;
  auto trova = [&](size_t x) {
    while (insieme[x] != x) x = insieme[x] = insieme[insieme[x]];
    return x;
  };
  for (size_t i = 0; i < righe.size(); ++i) {
    if (righe[i].ID_Parent == "-1") {
      radici.push_back(i);
      continue;
    }
    auto p = primo.find(righe[i].ID_Parent);
    if (p == primo.end()) continue;
    // Not below itself, directly or not.
    size_t a = trova(p->second), b = trova(i);
    if (a == b) continue;
    if (misura[a] < misura[b]) std::swap(a, b);
    insieme[b] = a;
    misura[a] += misura[b];
    figli[p->second].push_back(i);
  }
  std::vector<NodoCapitolo> out;
  std::vector<NodoCapitolo> pila;
  for (auto it = radici.rbegin(); it != radici.rend(); ++it) pila.push_back({*it, 0});
  std::vector<bool> visto(righe.size(), false);
  while (!pila.empty()) {
    NodoCapitolo n = pila.back();
    pila.pop_back();
    if (visto[n.riga]) continue;
    visto[n.riga] = true;
    out.push_back(n);
    for (auto it = figli[n.riga].rbegin(); it != figli[n.riga].rend(); ++it) pila.push_back({*it, n.livello + 1});
  }
  return out;
}

FrammentiBC3::FrammentiBC3(const DatabaseBC3& db, InterpreteBC3& interprete) : db_(db), in_(interprete) {}

void FrammentiBC3::Azzera() {
  voci_.clear();
  posizioni_.clear();
  analisi_.clear();
  for (auto& l : capitoli_) l.clear();
  for (auto& v : capitoliVisti_) v.clear();
  evidenziato_.clear();
  tassi_.clear();
}

std::string FrammentiBC3::CodiceDelTasso(const std::string& codice, const std::string& tasso) {
  const auto [primo, nuovo] = tassi_.emplace(codice, tasso);
  if (nuovo || primo->second == tasso || NumeroDi(primo->second) == NumeroDi(tasso)) return codice;
  auto it = voci_.find(codice);
  if (it == voci_.end() || it->second.scomposta) return codice;
  // No code of the database holds a blank: this one names no other concept.
  const std::string proprio = codice + " (" + tasso + ")";
  if (!voci_.count(proprio)) {
    Voce x = it->second;
    x.codice = proprio;
    x.prezzo = tasso;
    voci_.emplace(proprio, std::move(x));
  }
  return proprio;
}

std::string FrammentiBC3::FrammentoCapitoli(int livello) {
  if (livello < 0 || livello > 2)
    throw TarivoxError(TestoMessaggio(msg::es::SoloTreLivelli)).Proprio(mb::ICONERROR);
  std::string voci;
  int n = 0;
  for (const NodoCapitolo& nodo : AlberoCapitoli(db_)) {
    if (nodo.livello != livello) continue;
    std::string codice, sintesi;
    DaDidascalia(db_.CDS_Capitoli[nodo.riga].Descrizione, codice, sintesi);
    voci += VoceCapitolo(livello, ++n, sintesi, codice);
  }
  const std::string lista = kListeCapitolo[livello];
  const std::string blocco = "<" + lista + ">" + VoceNessuna(livello) + voci + VoceOverflow(livello, n + 1) + "</" + lista + ">";
  switch (livello) {
    case 0:
      return "<QxeDocumento><QxeDatiGenerali><QxeDGCapitoliCategorie>" + blocco +
             "</QxeDGCapitoliCategorie><QxeDGModuli><QxeDGAnalisi><SpeseUtili>-1</SpeseUtili><SpeseGenerali>0</"
             "SpeseGenerali><UtiliImpresa>0</UtiliImpresa><OneriAccessoriSc>0</OneriAccessoriSc><ConfQuantita>11.3|1</"
             "ConfQuantita></QxeDGAnalisi></QxeDGModuli></QxeDatiGenerali></QxeDocumento>";
    case 1:
      return "<QxeDocumento><QxeDatiGenerali><QxeDGCapitoliCategorie><QxeDGSuperCapitoli>" + VoceNessuna(0) +
             VoceOverflow(0, 1) + "</QxeDGSuperCapitoli>" + blocco +
             "</QxeDGCapitoliCategorie></QxeDatiGenerali></QxeDocumento>";
    default:
      return "<QxeDocumento><QxeDatiGenerali><QxeDGCapitoliCategorie><QxeDGSuperCapitoli/><QxeDGCapitoli/>" + blocco +
             "</QxeDGCapitoliCategorie></QxeDatiGenerali></QxeDocumento>";
  }
}

std::string FrammentiBC3::FrammentoGriglia(const std::vector<const VoceEP*>& righe) {
  Azzera();
  for (const VoceEP* v : righe) {
    if (!v || v->IsPar) continue;
    // A simple element's price at the decimals of simple prices, as the
    // panel shows it and the items that use it are priced with it.
    // Each column at its own scope's decimals.
    const bool semplice = v->Origine && !Scomposto(db_, *v->Origine);
    auto scritto = [&](size_t k) {
      const double p = v->Prezzo[k];
      return Reale(semplice ? InterpreteBC3::Round(db_.DecimaliAmbito(db_.IndiciPrezzi[k]).Semplici, p) : p);
    };
    // The last visible price column is kept: each price is closed by "\".
    std::string prezzo = scritto(0);
    if (db_.IndiciPrezzi[1] != 0) {
      prezzo += "\\" + scritto(1);
      for (size_t k = 2; k < 5 && db_.IndiciPrezzi[k] != 0; ++k) prezzo += "\\" + scritto(k);
    }
    Voce x;
    x.codice = std::string(v->Tariffa());
    x.desRidotta = std::string(v->DesRidotta());
    x.desEstesa = std::string(v->DesEstesa());  // the whole text, not the grid's cut
    x.um = std::string(v->UnMisura());
    x.prezzo = prezzo;
    if (evidenziato_.empty()) evidenziato_ = x.codice;
    voci_.emplace(x.codice, x);
  }
  return Documento();
}

std::optional<std::string> PrezzoNellAmbito(const DatabaseBC3& db, InterpreteBC3& in, const std::string& codice,
                                            size_t colonna, std::string* errore, bool componente) {
  if (colonna >= 5 || db.IndiciPrezzi[colonna] == 0) return std::nullopt;
  in.ImpostaAmbito(db.IndiciPrezzi[colonna]);
  std::optional<std::string> prezzo;
  // An item is priced as the panel prices it in the first column (the cost
  // of a unit of work, at its decimals); a component at the decimals of a
  // composite used in a row.
  const Concetto* c = componente ? nullptr : db.CercaCodice(codice);
  if (c && c->Parametrica.empty() && Scomposto(db, *c)) {
    in.AzzeraPrezziCalcolati();
    AnalisiBC3 a = in.CaricaRighiAnalisi(codice, RigheConcetto(db, *c));
    if (a.Completa()) {
      prezzo = a.Prezzo;
    } else if (errore) {
      *errore = a.Errore;
    }
  } else if (auto d = in.DatiComponente(codice, "1", errore)) {
    prezzo = InterpreteBC3::LeggiDatiComponente(*d).prezzo;
  }
  in.ImpostaAmbito(0);
  return prezzo;
}

PannelloVoce FrammentiBC3::Pannello(const VoceEP& voce) {
  const Concetto& c = *voce.Origine;
  PannelloVoce p;
  p.Codice = std::string(c.Codice);
  p.Riassunto = std::string(c.Riassunto);
  p.Testo = std::string(c.TestoEsteso());
  if (p.Testo.empty()) p.Testo = p.Riassunto;
  p.UnMisura = std::string(c.Unita);
  p.Prezzo = InterpreteBC3::Fmt(db_.DecimaliPrezzoDi(c), voce.Prezzo[0]);
  if (Scomposto(db_, c)) {
    in_.AzzeraPrezziCalcolati();
    AnalisiBC3 a = in_.CaricaRighiAnalisi(p.Codice, RigheConcetto(db_, c));
    if (!a.Completa()) throw TarivoxError(a.Errore).Proprio(mb::ICONERROR);
    p.Prezzo = a.Prezzo;
    p.Righe = a.Righe;
  }
  return p;
}

PannelloVoce FrammentiBC3::PannelloParametrico() {
  VoceParametrica v = in_.MostraVoceParametrica();
  if (!v.Analisi.Completa()) throw TarivoxError(v.Analisi.Errore).Proprio(mb::ICONERROR);
  PannelloVoce p;
  p.Codice = v.Codice;
  p.Riassunto = v.Riassunto;
  p.Testo = v.Testo;
  p.UnMisura = v.UnMisura;
  p.Prezzo = v.Prezzo;
  p.Righe = v.Analisi.Righe;
  return p;
}

std::string FrammentiBC3::FrammentoVoce(const PannelloVoce& p) {
  Azzera();
  evidenziato_ = p.Codice;
  Voce x;
  x.codice = p.Codice;
  x.desRidotta = p.Riassunto;
  x.desEstesa = p.Testo;
  x.um = p.UnMisura;
  x.prezzo = p.Prezzo;
  voci_.emplace(x.codice, x);
  const std::vector<RigaScomposizione> rr = RigheDellaVoce(db_, p.Codice, p.Righe.size());
  for (size_t k = 0; k < p.Righe.size(); ++k) {
    const RigoAnalisi& r = p.Righe[k];
    const std::string q = Reale(r.Quantita);
    // Every row of the analysis is a row of the item, under the code its
    // component was listed with.
    std::string comp = EsplodiAnalisi(r.Tariffa, q, 0, r.Componente, Reale(r.PrezzoUN), p.Codice);
    const bool nominata = !rr.empty() && PercentualeNominata(rr, k);
    if (nominata || Percentuale(r.Tariffa)) comp = CodiceDelTasso(comp, Reale(r.PrezzoUN));
    if (nominata) ImpostaTasso(voci_, comp, Reale(r.PrezzoUN));
    analisi_[p.Codice].push_back({comp, q, r.Tariffa});
  }
  return Documento();
}

std::string FrammentiBC3::EsplodiAnalisi(std::string codice, const std::string& quantita, int profondita,
                                         const std::string& origine, const std::string& tasso,
                                         const std::string& padre, const std::string& riga) {
  if (profondita > kProfonditaMassima)
    throw TarivoxError(TestoMessaggio(msg::es::FrammentoAnnidato, {codice}))
        .Proprio(mb::ICONERROR);
  // A synonym, a code with or without chapter marks, or a code written in
  // another letter case than its concept's is written as the concept's code,
  // as the analysis finds it; a family's instance keeps its own.
  if (const Concetto* scritto = Percentuale(codice) ? db_.Riferimento(codice) : db_.CercaConcetto(codice);
      scritto && !scritto->IsPar())
    codice = std::string(scritto->Codice);
  std::string propria = origine.empty() ? codice : origine;
  if (codice == "%") codice = "%" + std::string(quantita.size() == 1 ? "0" : "") + Reale(NumeroDi(quantita) * 100);
  // A component walked before (also one that leads back to itself) is not walked again.
  if (analisi_.count(codice)) return codice;
  // A percentage row stands for its own concept: one that its code does not
  // name is not replaced by another percentage concept of the database.
  const Concetto* c = Percentuale(propria) ? db_.CercaCodice(propria) : db_.CercaConcetto(codice);
  if (!c && !Percentuale(codice)) {
    std::string m = padre.empty() ? TestoMessaggio(msg::es::ComponenteMancante, {codice})
                                   : TestoMessaggio(msg::es::ComponenteMancanteIn, {codice, padre});
    if (!riga.empty()) m = TestoMessaggio(msg::es::RigaDellErrore, {riga, m});
    throw TarivoxError(m).Proprio(mb::ICONERROR);
  }
  const bool decomposto = c && (Scomposto(db_, *c) || Ha(c->Parametrica, kRigoAnalisi));
  if (!decomposto) {
    if (voci_.count(codice)) return codice;
    Voce x;
    if (c && c->IsPar()) {
      std::vector<std::string> righe = RigheConcetto(db_, *c);
      x.codice = in_.IstanziaCodice(codice, in_.LettereSelezione(), righe);
      std::string errore;
      auto d = in_.DatiComponente(x.codice, quantita, &errore);
      if (!d) throw TarivoxError(errore).Proprio(mb::ICONERROR);
      const InterpreteBC3::PartiComponente k = InterpreteBC3::LeggiDatiComponente(*d);
      x.um = k.unita;
      std::tie(x.desRidotta, x.desEstesa) = in_.TestiIstanza(x.codice);
      x.prezzo = k.prezzo;
    } else {
      x.codice = c ? std::string(c->Codice) : codice;
      x.desRidotta = c ? std::string(c->Riassunto) : std::string();
      x.um = c ? std::string(c->Unita) : std::string();
      // A price per column, the scopes in column order, as the item's own
      // analysis priced them: a price that is no number is 0, as the load
      // took it; an empty one stays empty (no price) for the rule below.
      const std::string scritto = c ? Taglia(c->Prezzo) : std::string();
      if (!scritto.empty()) {
        // Written as the number it is read as ("1e3" is 1000, ".5" 0.5),
        // at the decimals of simple prices of the scope's currency group:
        // the items of that scope were priced with it so rounded, as the
        // format says a number with more decimals than the database gives
        // is to be taken.
        auto prezzo = [&](int ambito) {
          const std::string_view p = PrezzoDellAmbito(scritto, ambito);
          const std::optional<double> v = NumeroPrezzoBC3(p);
          return v && !p.empty() ? Reale(InterpreteBC3::Round(db_.DecimaliAmbito(ambito).Semplici, *v))
                                 : std::string("0");
        };
        // One price per chosen scope, also when the concept gives one
        // price for all of them: the scopes may round it differently.
        x.prezzo.clear();
        for (size_t k = 0; k < 5 && db_.IndiciPrezzi[k] != 0; ++k) x.prezzo += (k ? "\\" : "") + prezzo(db_.IndiciPrezzi[k]);
        if (x.prezzo.empty()) x.prezzo = prezzo(1);
      }
      x.desEstesa = c ? std::string(c->TestoEsteso()) : std::string();
      // A percentage row is the percentage its code names; any other
      // concept without a price is priced 0.
      if (x.codice == "%" || (x.prezzo.empty() && !codice.empty() && codice[0] == '%')) {
        x.codice = codice;
        x.prezzo = Reale(NumeroDi(codice.substr(1)) / 100);
      }
      if (x.prezzo.empty()) x.prezzo = "0";
      if (x.codice.size() > 1 && x.codice[0] == '%' && Ha(x.codice, '.') && x.prezzo == "0")
        x.prezzo = Reale(NumeroDi(x.codice.substr(1)) * 1000);
      if (x.desEstesa.empty()) x.desEstesa = Taglia(x.desRidotta);
      // A percentage row's quantity is the base over 100: its item's price is
      // the rate, whatever code it goes by.
      if (Percentuale(codice) && !tasso.empty()) x.prezzo = tasso;
      // Listed under the row's own code, whatever the letter case of the concept's.
      x.codice = codice;
    }
    voci_.emplace(x.codice, x);
    return x.codice;
  }
  std::string errore;
  auto d = in_.DatiComponente(codice, quantita, &errore);
  if (!d) throw TarivoxError(errore).Proprio(mb::ICONERROR);
  const InterpreteBC3::PartiComponente k = InterpreteBC3::LeggiDatiComponente(*d);
  Voce x;
  x.codice = codice;
  // An instance has its own summary and text; the description the
  // analysis gives its row is one of them.
  if (c->IsPar() || !c->Parametrica.empty())
    std::tie(x.desRidotta, x.desEstesa) = in_.TestiIstanza(codice);
  else
    x.desRidotta = x.desEstesa = k.descrizione;
  x.um = k.unita;
  x.scomposta = true;
  x.prezzoCalcolato = k.prezzo;
  voci_.emplace(codice, x);
  auto& righe = analisi_[codice];
  const std::vector<std::string> linee = RigheConcetto(db_, *c);
  for (const std::string& linea : linee) {
    if (linea.rfind("~D", 0) == 0) {
      const std::vector<RigaScomposizione> rr = RigheScomposizione(linea);
      for (size_t i = 0; i < rr.size(); ++i) {
        const RigaScomposizione& rd = rr[i];
        std::string comp = rd.Codice;
        const double quantita = in_.QuantitaRiga(rd);
        const bool nominata = PercentualeNominata(rr, i);
        // A percentage row carries its rate in per cent.
        std::string q = Reale(Percentuale(comp) || nominata ? quantita * 100 : quantita);
        const std::string nome = comp;
        if (comp == "%")
          comp = "%" + std::string((q.size() == 1 || (q.size() == 5 && Ha(q, ".000"))) ? "0" : "") + Reale(NumeroDi(q) * 100);
        comp = EsplodiAnalisi(comp, q, profondita + 1, nome, q, codice);
        if (nominata || Percentuale(nome)) comp = CodiceDelTasso(comp, q);
        if (nominata) ImpostaTasso(voci_, comp, q);
        analisi_[codice].push_back({comp, q, nome});
      }
      break;
    }
  }
  (void)righe;
  if (!Ha(c->Parametrica, kRigoAnalisi)) return codice;
  // A price statement has priority over the rendimiento statements: the
  // item is its price, without rows.
  for (const std::string& linea : linee)
    if (linea.rfind("::", 0) == 0) return codice;
  double totale = 0;
  const std::string lettere = InterpreteBC3::LettereIstanza(codice, linee);
  // The auxiliary means statement ("%:" per cent, "%%:" per unit): its row
  // follows the component rows, whose total it takes a share of.
  std::string ausiliari;
  for (const std::string& linea : linee) {
    size_t m = linea.find(kRigoAnalisi);
    if (m == std::string::npos) continue;
    const auto [scritto, espressione] = InterpreteBC3::LeggiRigaAnalisi(linea);
    std::string q = in_.ValutaQuantita(codice, espressione, true, linee);
    if (q.empty() || (IsNumeroBC3(q) && NumeroDi(q) == 0)) continue;
    if (scritto == "%" || scritto == "%%") {
      ausiliari = scritto == "%" ? q : InterpreteBC3::Fmt(db_.DecimaliRendimento, NumeroDi(q) * 100);
      continue;
    }
    std::string comp = in_.CodiceRigaAnalisi(scritto, lettere, linee);
    const std::string nome = comp;
    // A percentage concept's yield is its rate per unit; its item carries
    // the rate in per cent.
    if (Ha(comp, '%')) q = Reale(NumeroDi(q) * 100);
    comp = EsplodiAnalisi(comp, q, profondita + 1, nome, q, codice, linea.substr(m + kRigoAnalisi.size()));
    if (Ha(comp, '%')) {
      // Its row is priced at this statement's rate, whatever rate the
      // fragment met the code at first.
      comp = CodiceDelTasso(comp, q);
      q = Reale(totale / 100);
    } else {
      std::string e;
      auto dc = in_.DatiComponente(comp, q, &e);
      if (!dc) throw TarivoxError(e).Proprio(mb::ICONERROR);
      totale += NumeroDi(q) * NumeroDi(InterpreteBC3::LeggiDatiComponente(*dc).prezzo);
    }
    if (q != "0") analisi_[codice].push_back({comp, q, nome});
  }
  if (!ausiliari.empty()) {
    const std::string& q = ausiliari;
    std::string comp =
        "%" + std::string((q.size() == 1 || (q.size() == 5 && Ha(q, ".000"))) ? "0" : "") + Reale(NumeroDi(q) * 100);
    comp = EsplodiAnalisi(comp, q, profondita + 1, "%", q);
    const std::string quota = Reale(totale / 100);
    if (quota != "0") analisi_[codice].push_back({comp, quota, "%"});
  }
  return codice;
}

const Concetto* FrammentiBC3::CapitoloDellaVoce(const std::string& codice) {
  if (!padriPronti_) {
    // Every child code of every chapter's decomposition, in record order.
    // Only the decomposition that stands places items: one that a later
    // record of the concept replaced, whatever the spelling of its key,
    // places nothing; an item stands under the first chapter that lists it.
    for (size_t j = 0; j < db_.RegD.size(); ++j) {
      const RegistroD& d = db_.RegD[j];
      const Concetto* capitolo = db_.Riferimento(d.Chiave);
      if (!capitolo || !capitolo->IsCapitolo() || capitolo->IndiceD < 0 || static_cast<size_t>(capitolo->IndiceD) != j)
        continue;
      std::vector<std::string> campi;
      size_t passo = 3;
      DividiStringa(std::string(FigliScomposizione(d.Testo, passo)), "\\", campi);
      for (size_t i = 0; i < campi.size(); i += passo) {
        std::string f = Taglia(campi[i]);
        if (f.empty()) continue;
        // A row that the tree takes for a chapter places no item.
        if (db_.RiferimentoCapitolo(f)) continue;
        // A row may name its concept by a synonym, with marks or in another
        // letter case: the item stands there by its own code.
        // An instance stands there as its family's code spells it.
        if (const Concetto* k = db_.Riferimento(f)) {
          f = std::string(k->Codice);
        } else if (std::string istanza = IstanzaDellaFamiglia(db_, f); !istanza.empty()) {
          f = std::move(istanza);
        }
        padri_.try_emplace(std::move(f), capitolo);
      }
    }
    padriPronti_ = true;
  }
  auto capitolo = [&](const std::string& chiave) -> const Concetto* {
    auto it = padri_.find(chiave);
    return it == padri_.end() ? nullptr : it->second;
  };
  // An item a chapter names by its own code.
  if (const Concetto* k = capitolo(codice)) return k;
  // An instance stands where its family does.
  if (const Concetto* c = FamigliaDellIstanza(db_, codice)) return capitolo(std::string(c->Codice));
  // No family names it so: the family of its first six characters and "$".
  return capitolo(Copia(codice, 1, 6) + "$");
}

std::string FrammentiBC3::IDCapitoliVoce(const std::string& codice) {
  const Concetto* k = CapitoloDellaVoce(codice);
  if (!k) return "0|0|0";
  const std::string cap(k->Codice);
  const auto& righe = db_.CDS_Capitoli;
  // The first row of each chapter code, found once per fragment rather than
  // walked for each item.
  if (capitoliPerID_.empty())
    for (const auto& r : righe) capitoliPerID_.emplace(r.ID, &r);
  auto trova = [&](const std::string& id) -> const CapitoloBC3* {
    auto it = capitoliPerID_.find(id);
    return it == capitoliPerID_.end() ? nullptr : it->second;
  };
  const CapitoloBC3* r = trova(cap);
  if (!r) return "0|0|0";
  std::vector<const CapitoloBC3*> percorso{r};
  for (size_t giri = 0; percorso.back()->ID_Parent != "-1" && giri < righe.size(); ++giri) {
    const CapitoloBC3* p = trova(percorso.back()->ID_Parent);
    if (!p || std::find(percorso.begin(), percorso.end(), p) != percorso.end()) break;
    percorso.push_back(p);
  }
  std::reverse(percorso.begin(), percorso.end());
  std::string id[3] = {"0", "0", "0"};
  for (size_t l = 0; l < 3 && l < percorso.size(); ++l) {
    const CapitoloBC3* x = percorso[l];
    const Concetto* c = db_.CercaCodice(x->ID);
    if (!c) c = db_.CercaCodice(x->ID + "#");
    if (!c) continue;
    id[l] = std::to_string(x->IdxCap);
    // Each chapter is listed once, in the order the items first meet it.
    RigaCap riga{x->ID, std::string(c->Riassunto), x->IdxCap};
    std::string chiave = riga.codice;
    chiave += '\0';
    chiave += riga.sintesi;
    chiave += '\0';
    chiave += std::to_string(riga.idx);
    if (capitoliVisti_[l].insert(std::move(chiave)).second) capitoli_[l].push_back(std::move(riga));
  }
  return id[0] + "|" + id[1] + "|" + id[2];
}

int FrammentiBC3::Posizione(const std::string& codice) const {
  // The places are counted once per document, not walked for each row.
  if (posizioni_.size() != voci_.size()) {
    posizioni_.clear();
    posizioni_.reserve(voci_.size());
    int k = 0;
    for (const auto& v : voci_) posizioni_.emplace(v.first, k++);
  }
  auto it = posizioni_.find(codice);
  return it == posizioni_.end() ? -1 : it->second;
}

std::string FrammentiBC3::ScriviEPItem(const std::string& codice, const std::string& desRidotta,
                                       const std::string& desEstesa, const std::string& um,
                                       const std::string prezzi[5], bool conAnalisi) {
  std::vector<std::string> id;
  DividiStringa(IDCapitoliVoce(codice), "|", id);
  std::string s = "<EPItem ID=\"" + std::to_string(Posizione(codice) + 2) + "\">" +
                  Tag("IsEvidenziato", codice == evidenziato_ ? "-1" : "26") + Tag("TipoEP", "0") +
                  Tag("Tariffa", EscapeXML(codice)) + Tag("DesRidotta", EscapeXML(desRidotta)) +
                  Tag("DesEstesa", EscapeXML(desEstesa)) + "<DesBreve/>" + Tag("UnMisura", EscapeXML(um));
  for (int k = 0; k < 5; ++k) s += Tag("Prezzo" + std::to_string(k + 1), prezzi[k]);
  s += Tag("IDSpCap", id[0]) + Tag("IDCap", id[1]) + Tag("IDSbCap", id[2]);
  s += conAnalisi ? "<Flags>131072</Flags><AdrInternet/>" : "<Flags>0</Flags></EPItem>";
  return s;
}

std::string FrammentiBC3::VociSenzaAnalisi() {
  std::string out;
  for (const auto& [codice, v] : voci_) {
    if (analisi_.count(codice)) continue;
    std::string prezzi[5];
    std::string t = v.scomposta ? v.prezzoCalcolato : v.prezzo;
    if (!Ha(t, '\\')) {
      prezzi[0] = t;
      for (size_t k = 1; k < 5 && db_.IndiciPrezzi[k] != 0 && db_.IndiciPrezzi[0] != 0; ++k) prezzi[k] = t;
    } else {
      for (int k = 0; k < 5; ++k) prezzi[k] = Sostituisci(EstraiCampo(t + "\\", k, "\\"), ",", ".");
    }
    if (t.empty()) t = "0";
    if (prezzi[0].empty()) prezzi[0] = t;
    out += ScriviEPItem(codice, v.desRidotta, v.desEstesa, v.um, prezzi, false);
  }
  return out;
}

std::string FrammentiBC3::VociConAnalisi() {
  std::string out;
  for (const auto& [codice, v] : voci_) {
    auto a = analisi_.find(codice);
    if (a == analisi_.end()) continue;
    std::string prezzi[5] = {"", "0", "0", "0", "0"};
    std::string t = v.scomposta ? std::string() : v.prezzo;
    if (Ha(t, '\\')) t = Sostituisci(EstraiCampo(t + "\\", std::max(db_.IndiciPrezzi[0], 1) - 1, "\\"), ",", ".");
    if (t.empty()) t = "0";
    // A decomposed component carries the price its decomposition gave.
    if (t == "0" && v.scomposta && !v.prezzoCalcolato.empty()) t = v.prezzoCalcolato;
    prezzi[0] = t;
    // Each further scope's price is computed from the rows in that scope.
    for (size_t k = 1; k < 5 && db_.IndiciPrezzi[k] != 0; ++k) {
      std::string errore;
      auto d = PrezzoNellAmbito(db_, in_, codice, k, &errore, codice != evidenziato_);
      if (!d) throw TarivoxError(errore).Proprio(mb::ICONERROR);
      prezzi[k] = *d;
    }
    out += ScriviEPItem(codice, v.desRidotta, v.desEstesa, v.um, prezzi, true);
    const auto& righe = a->second;
    const std::vector<RigaScomposizione> rr = RigheDellaVoce(db_, codice, righe.size());
    bool aperto = false;
    for (size_t k = 0; k < righe.size(); ++k) {
      const std::string& comp = righe[k].componente;
      const std::string& q = righe[k].quantita;
      int p = Posizione(comp);
      if (p < 0) continue;
      if (!aperto) {
        out += "<QxeEPAnalisi><QxeEPAR>";
        aperto = true;
      }
      std::string qt = q;
      size_t perc = comp.find_first_of("%&");
      if (!rr.empty() && PercentualeNominata(rr, k)) {
        // A share of the rows before it that name it.
        std::string rif;
        for (size_t j = 0; j < k; ++j)
          if (NominaPercentuale(rr[j], rr[k].Codice)) rif += (rif.empty() ? "" : "+") + std::string("$T") + std::to_string(j + 1) + "$";
        qt = "(" + rif + ")/100";
      } else if (perc != std::string::npos) {
        const std::string prefisso = comp.substr(0, perc);
        std::string rif;
        // Every row before it that the mask covers, an earlier row of the
        // same percentage included, as its price takes them.
        bool esatta = false;
        // The code the row writes, and its concept's, as the price reads them.
        auto scritto = [&](size_t j) -> const std::string& { return j < rr.size() ? rr[j].Codice : righe[j].scritto; };
        auto copre = [&](size_t j, bool esatta) {
          return CopreMaschera(scritto(j), CodiceDelConcetto(db_, scritto(j)), prefisso, esatta);
        };
        for (size_t j = 0; j < k; ++j) esatta = esatta || copre(j, true);
        for (size_t j = 0; j < k; ++j) {
          if (perc != 0 && !copre(j, esatta)) continue;
          rif += (rif.empty() ? "" : "+") + std::string("$T") + std::to_string(j + 1) + "$";
        }
        // A percentage of no rows is a share of nothing.
        qt = rif.empty() ? std::string("0") : "(" + rif + ")/100";
      }
      out += "<EPARItem ID=\"" + std::to_string(k + 1) + "\">" + Tag("Tipo", "1") + Tag("IDEP", std::to_string(p + 2)) +
             "<Descrizione/><Misura/>" + Tag("Qt", qt) + "<Prezzo/><FieldCTL>0</FieldCTL></EPARItem>";
    }
    out += aperto ? "</QxeEPAR></QxeEPAnalisi></EPItem>" : "</EPItem>";
  }
  return out;
}

std::string FrammentiBC3::TestataFrammentoVoci() {
  std::string s;
  if (!capitoli_[0].empty()) {
    s += "<QxeDGCapitoliCategorie>";
    for (int l = 0; l < 3; ++l) {
      const std::string lista = kListeCapitolo[l];
      if (capitoli_[l].empty()) {
        s += "<" + lista + "/>";
        continue;
      }
      s += "<" + lista + ">" + VoceNessuna(l);
      int massimo = 0;
      for (const auto& r : capitoli_[l]) {
        s += VoceCapitolo(l, r.idx, r.sintesi, r.codice);
        massimo = std::max(massimo, r.idx);
      }
      s += VoceOverflow(l, massimo + 2) + "</" + lista + ">";
    }
    s += "</QxeDGCapitoliCategorie>";
  }
  return s +
         "<QxeDGModuli><QxeDGAnalisi><SpeseUtili/><SpeseGenerali/><UtiliImpresa/><OneriAccessoriSc/><ConfQuantita/></"
         "QxeDGAnalisi></QxeDGModuli><QxeDGConfigurazione/></QxeDatiGenerali><QxeMisurazioni><QxeElencoPrezzi>";
}

std::string FrammentiBC3::Documento() {
  // The items first: writing them gathers the chapters the header lists.
  std::string senza = VociSenzaAnalisi();
  std::string con = VociConAnalisi();
  std::string testata = TestataFrammentoVoci();
  return "<QxeDocumento><QxeDatiGenerali><QxeDGProgetto><QxeDGDatiGenerali/></QxeDGProgetto>" + testata + senza + con +
         "</QxeElencoPrezzi></QxeMisurazioni></QxeDocumento>";
}

}  // namespace tarivox
