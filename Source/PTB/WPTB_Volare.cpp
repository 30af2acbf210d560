#include "PTB/WPTB_Volare.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <unordered_set>

#include "PTB/V2K_Constant.h"
#include "PTB/V2K_Funzioni.h"
#include "Platform/codepage.h"
#include "Platform/fileutil.h"
#include "Platform/messagesink.h"
#include "Platform/settingsstore.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/conversione.h"
#include "Shared/core/exportxqxe.h"
#include "Shared/core/routines.h"
#include "Shared/core/xmltext.h"

namespace tarivox::v2k {


namespace {

// Codes are compared as Volare's lists compare them: case ignored.
std::string Chiave(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return r;
}

}  // namespace

ListeVolare::ListeVolare() {
  // The two fixed super-chapters: components of compositions, and the
  // other elementary items.
  IndiceLivello(0, "INSUMO");
  IndiceLivello(0, "OUTRO");
}

int ListeVolare::IndiceLivello(int livello, const std::string& elemento) {
  auto [it, nuovo] = idxLivelli[livello].try_emplace(elemento, int(Livelli[livello].size()));
  if (nuovo) Livelli[livello].push_back(elemento);
  return it->second;
}

namespace {

// The budget tree by item and by node, each record found once.
struct AlberoVolare {
  const std::vector<RecordPLOR>& righe;
  std::unordered_map<long long, size_t> perVoce, perNodo;

  explicit AlberoVolare(const std::vector<RecordPLOR>& r) : righe(r) {
    for (size_t i = 0; i < r.size(); ++i) {
      perVoce.try_emplace(r[i].itor1Cod, i);
      if (r[i].plor1Cod) perNodo.try_emplace(*r[i].plor1Cod, i);
    }
  }

  // The chapter path of an item, root first, down to its direct parent. A
  // parent chain that loops back ends at the first node met again.
  std::vector<std::string> Percorso(long long voce, ContestoConversione& ctx) const {
    std::vector<std::string> percorso;
    auto it = perVoce.find(voce);
    if (it == perVoce.end()) return percorso;
    std::unordered_set<size_t> visti{it->second};
    size_t cur = it->second;
    while (righe[cur].plor1Cod0) {
      auto p = perNodo.find(*righe[cur].plor1Cod0);
      if (p == perNodo.end() || !visti.insert(p->second).second) break;
      ctx.ControllaAnnullamento();
      cur = p->second;
      percorso.push_back(Trim(righe[cur].itor1CodItem) + "|$|" + Trim(righe[cur].itor1Des));
    }
    std::reverse(percorso.begin(), percorso.end());
    return percorso;
  }
};

// The price of a record as the driver gives the decimal column: NULL is 0;
// a text that is no number (SQLite keeps any text there, and infinity) is 0
// and named.
std::string PrezzoVoce(const std::string& testo, const std::string& codice, const std::string& record,
                       ContestoConversione& ctx) {
  const std::string t = Trim(testo);
  if (t.empty()) return "0";
  if (NumeroDelDriver(t)) return t;
  AvvisaPrezzoNonNumero(ctx, t, codice, Luogo{"", "TV1_ITOR, ITOR1_COD " + record, 0, "ITOR1_PRC"});
  return "0";
}

// A text the code page could not hold whole is named by its record.
void AvvisaTestoNonIntero(bool intero, const std::string& codice, const std::string& record,
                          ContestoConversione& ctx) {
  if (!intero) ctx.Avviso(TestoMessaggio(msg::ptb::TestoNonIntero, {codice, record}));
}

TVoceEP NuovaElementare(ListeVolare& l, const std::string& record, const std::string& codice, int superCapitolo,
                        const std::string& des, const std::string& unita, const std::string& prezzo,
                        long long classe, ContestoConversione& ctx) {
  TVoceEP v;
  v.ID = int(l.VociComposte.size() + l.VociElementari.size()) + 10;
  v.Tipo = 1;
  v.IdxLivelli[0] = superCapitolo;
  v.Codice = codice;
  v.Record = record;
  v.Descrizione = v.DesEstesa = Trim(des);
  v.UnMisura = Trim(unita);
  // The document holds a number in every price.
  v.Prezzo = PrezzoVoce(prezzo, codice, record, ctx);
  v.TipoRisorsa = TipoRisorsaClasse(classe);
  return v;
}

void Aggiungi(std::vector<TVoceEP>& lista, std::unordered_map<std::string, size_t>& idx, TVoceEP v) {
  idx.emplace(v.Record, lista.size());
  lista.push_back(std::move(v));
}

}  // namespace

void LeggiComposizioni(TDMPrg_V2K& dm, ListeVolare& l, ContestoConversione& ctx) {
  const AlberoVolare albero(dm.VociOpera());
  const auto& righe = dm.Composizioni();
  ctx.ImpostaMassimo(long(righe.size()));
  for (const RecordPLOR& r : righe) {
    ctx.ControllaAnnullamento();
    ctx.Avanza();
    TVoceEP v;
    v.Codice = Trim(r.itor1CodItem);
    v.Record = std::to_string(r.itor1Cod);
    // The join repeats a record placed more than once in the tree: it is
    // one composition of the document. Two records are two compositions,
    // whatever their codes.
    if (l.idxComposte.count(v.Record)) continue;
    v.ID = int(l.VociComposte.size()) + 10;
    v.Tipo = 2;
    const std::vector<std::string> percorso = albero.Percorso(r.itor1Cod, ctx);
    for (size_t k = 0; k < 3 && k < percorso.size(); ++k) v.IdxLivelli[k] = l.IndiceLivello(int(k), percorso[k]);
    v.Descrizione = v.DesEstesa = Trim(r.itor1Des);
    v.UnMisura = Trim(r.unim1Abr);
    v.Prezzo = "0";
    AvvisaTestoNonIntero(r.testoIntero, v.Codice, v.Record, ctx);
    Aggiungi(l.VociComposte, l.idxComposte, std::move(v));
  }
  std::stable_sort(l.VociComposte.begin(), l.VociComposte.end(),
                   [](const TVoceEP& a, const TVoceEP& b) { return Chiave(a.Codice) < Chiave(b.Codice); });
  l.idxComposte.clear();
  for (size_t i = 0; i < l.VociComposte.size(); ++i) l.idxComposte.emplace(l.VociComposte[i].Record, i);
}

namespace {

// The rows written so far between compositions of the document, by owner
// record: a row whose component already holds its owner, directly or
// further down, would close a loop.
class ComposteContenute {
 public:
  void Aggiungi(const std::string& composizione, const std::string& componente) {
    contenute_[composizione].push_back(componente);
  }
  // The records from `da` down to `a` along the rows written, both ends
  // included; empty when `a` is not reached.
  std::vector<std::string> Cammino(const std::string& da, const std::string& a) const {
    std::unordered_map<std::string, std::string> precedente{{da, ""}};
    std::vector<std::string> coda{da};
    for (size_t i = 0; i < coda.size(); ++i) {
      if (coda[i] == a) {
        std::vector<std::string> cammino;
        for (std::string k = a; !k.empty(); k = precedente[k]) cammino.push_back(k);
        std::reverse(cammino.begin(), cammino.end());
        return cammino;
      }
      auto it = contenute_.find(coda[i]);
      if (it == contenute_.end()) continue;
      for (const std::string& c : it->second)
        if (precedente.try_emplace(c, coda[i]).second) coda.push_back(c);
    }
    return {};
  }

 private:
  std::unordered_map<std::string, std::vector<std::string>> contenute_;
};

}  // namespace

void LeggiRighiComposizioni(TDMPrg_V2K& dm, ListeVolare& l, ContestoConversione& ctx) {
  dm.ApriRighiComposizioni();
  const auto& righe = dm.RighiComposizioni();
  ComposteContenute contenute;
  ctx.ImpostaMassimo(long(righe.size()));
  for (const RecordComp& r : righe) {
    ctx.ControllaAnnullamento();
    ctx.Avanza();
    // Each row goes to the composition that owns it, found by its record:
    // the server's collation may order the rows otherwise than the list,
    // and two compositions may share a code.
    const std::string chiave = Trim(r.compItor1Cod), chiave0 = Trim(r.compItor1Cod0);
    auto proprietaria = l.idxComposte.find(chiave);
    if (proprietaria == l.idxComposte.end()) {
      // A row whose composition is not in the budget: left out, and named.
      const std::string codice = Trim(r.codAnalisi);
      if (codice.empty())  // the owner is in no table
        ctx.Avviso(TestoMessaggio(msg::ptb::RigaSenzaComposizione,
                                  {chiave, chiave0, Trim(r.itor1CodItem)}));
      else
        ctx.Avviso(TestoMessaggio(msg::ptb::RigaOrfana, {chiave, chiave0, codice, Trim(r.itor1CodItem)}));
      continue;
    }
    TVoceEP& composizione = l.VociComposte[proprietaria->second];
    const std::string codice = Trim(r.itor1CodItem);
    TRigoAnalisi rigo;
    rigo.Codice = codice;
    // Only the budget's own compositions carry their rows into the
    // document: one of another budget is an element at its stored price,
    // and each row using it says so.
    if (r.componenteComposto && !l.idxComposte.count(chiave0))
      ctx.Avviso(TestoMessaggio(msg::ptb::ComponenteCompostoAltraOpera,
                                {chiave, chiave0, codice, Trim(r.operaComponente), composizione.Codice}));
    if (auto c = l.idxComposte.find(chiave0); c != l.idxComposte.end()) {
      // A component that is this composition, or already holds it however
      // far down, would make the analysis a loop: the row that closes it is
      // left out, and named (with the loop when it is longer).
      if (const auto cammino = contenute.Cammino(chiave0, chiave); !cammino.empty()) {
        if (cammino.size() == 1) {
          ctx.Avviso(TestoMessaggio(msg::ptb::ComposizioneSeStessa, {chiave, chiave0, composizione.Codice}));
          continue;
        }
        std::string ciclo;
        for (const std::string& k : cammino) ciclo += l.VociComposte[l.idxComposte.at(k)].Codice + " > ";
        ciclo += l.VociComposte[c->second].Codice;
        ctx.Avviso(TestoMessaggio(msg::ptb::ComposizioneInCiclo,
                                  {chiave, chiave0, composizione.Codice, l.VociComposte[c->second].Codice, ciclo}));
        continue;
      }
      contenute.Aggiungi(chiave, chiave0);
      rigo.Tipo = 2;
      rigo.IDVoce = l.VociComposte[c->second].ID;
    } else if (auto e = l.idxElementari.find(chiave0); e != l.idxElementari.end()) {
      rigo.Tipo = l.VociElementari[e->second].Tipo;
      rigo.IDVoce = l.VociElementari[e->second].ID;
    } else {
      TVoceEP v = NuovaElementare(l, chiave0, codice, 0, r.itor1Des, r.unim1Abr, r.itor1Prc, r.clas1Cod, ctx);
      AvvisaTestoNonIntero(r.testoIntero, codice, chiave0, ctx);
      rigo.Tipo = v.Tipo;
      rigo.IDVoce = v.ID;
      Aggiungi(l.VociElementari, l.idxElementari, std::move(v));
    }
    // NULL is the database's own "no coefficient": 0 without a word.
    const std::string coefficiente = Trim(r.comp1CoeTesto);
    if (!coefficiente.empty() && !NumeroDelDriver(coefficiente))
      ctx.Avviso(TestoMessaggio(msg::ptb::CoefficienteNonNumero,
                                {coefficiente, chiave, chiave0, composizione.Codice, codice}));
    rigo.Quantita = FormattaQuantita(r.comp1Coe);
    composizione.Righi.push_back(std::move(rigo));
  }
  // Rows whose component is not an item: the rows' statement leaves them
  // out, so they are named here.
  for (const RecordComp& r : dm.RighiSenzaComponente())
    ctx.Avviso(TestoMessaggio(msg::ptb::ComponenteMancante, {Trim(r.compItor1Cod), Trim(r.compItor1Cod0)}));
  dm.ChiudiRighiComposizioni();
}

void LeggiVociElementari(TDMPrg_V2K& dm, long long livelloVoci, ListeVolare& l, ContestoConversione& ctx) {
  const auto& righe = dm.VociOpera();
  ctx.ImpostaMassimo(long(righe.size()));
  // Records named already: the join repeats a record placed twice.
  std::unordered_set<std::string> nominate;
  for (const RecordPLOR& r : righe) {
    ctx.ControllaAnnullamento();
    ctx.Avanza();
    const std::string record = std::to_string(r.itor1Cod);
    if (l.idxComposte.count(record) || l.idxElementari.count(record)) continue;
    const std::string codice = Trim(r.itor1CodItem);
    const std::string prezzo = Trim(r.itor1Prc);
    const bool conPrezzo = !prezzo.empty() && NumeroDelDriver(prezzo).value_or(1) != 0;
    if (r.nive1Cod && *r.nive1Cod != livelloVoci) {
      // A record of another level is a chapter of the tree; one with a
      // price may be data the document lacks (or a chapter's total), so it
      // is named rather than guessed into an item.
      if (conPrezzo && nominate.insert(record).second)
        ctx.Avviso(TestoMessaggio(msg::ptb::LivelloNonVoce, {codice, record, prezzo, std::to_string(*r.nive1Cod)}));
      continue;
    }
    // A record with no level at all is no chapter: an item when it holds a
    // code or a price.
    if (!r.nive1Cod && codice.empty() && !conPrezzo) continue;
    AvvisaTestoNonIntero(r.testoIntero, codice, record, ctx);
    Aggiungi(l.VociElementari, l.idxElementari,
             NuovaElementare(l, record, codice, 1, r.itor1Des, r.unim1Abr, r.itor1Prc, r.clas1Cod, ctx));
  }
}

namespace {

// The document's template, cut at its placeholders: the blocks are put
// between the pieces, so a text of the database that happens to look like a
// placeholder stays text.
const char* const kInizio =
    "<?mso-application progid=\"Calcora.Document.XQXE\"?><QxeDocumento><CopyRight>";
const char* const kDopoCopyRight =
    "</CopyRight><TipoDocumento>0</TipoDocumento><TipoFormato>XMLQxe</TipoFormato><Versione>";
const char* const kDopoVersione =
    "</Versione><FileNameDocumento></FileNameDocumento><Fgs>2147614720</Fgs><QxeDatiGenerali><QxeDGProgetto>"
    "<QxeDGDatiGenerali><PercPrezzi>0</PercPrezzi><Comune> </Comune><Provincia> </Provincia>";
// $BLK_Oggetto$
const char* const kDopoOggetto = "<Committente></Committente><Impresa></Impresa><ParteOpera></ParteOpera>";
// $BLK_DescTariffario$
const char* const kDopoDesTarif =
    "</QxeDGDatiGenerali><QxeDGQuadroEconomico><NrOneriSicurezza>0</NrOneriSicurezza>"
    "<NrSommeADisposizione>0</NrSommeADisposizione><QxeDGQE></QxeDGQE></QxeDGQuadroEconomico></QxeDGProgetto>"
    "<QxeDGCapitoliCategorie><QxeDGSuperCapitoli>";
// $BLK_DGSuperCapitoliItem$
const char* const kDopoSuperCapitoli = "</QxeDGSuperCapitoli><QxeDGCapitoli>";
// $BLK_DGCapitoliItem$
const char* const kDopoCapitoli = "</QxeDGCapitoli><QxeDGSubCapitoli>";
// $BLK_DGSubCapitoliItem$
const char* const kDopoSubCapitoli =
    "</QxeDGSubCapitoli></QxeDGCapitoliCategorie><QxeDGModuli><QxeDGAnalisi><SpeseUtili>-1</SpeseUtili>"
    "<SpeseGenerali>0</SpeseGenerali><UtiliImpresa>0</UtiliImpresa><OneriAccessoriSc>0</OneriAccessoriSc>"
    "<ConfQuantita>15.8|1</ConfQuantita></QxeDGAnalisi></QxeDGModuli><QxeDGConfigurazione><QxeDGConfigNumeri>"
    "<Divisa>R$</Divisa><ConversioniIN>$</ConversioniIN><FattoreConversione>0.606</FattoreConversione>"
    "<Cambio>1</Cambio><PartiUguali>8.2|0</PartiUguali><Lunghezza>8.2|0</Lunghezza><Larghezza>9.3|0</Larghezza>"
    "<HPeso>9.3|0</HPeso><Quantita>10.2|1</Quantita><Prezzi>10.2|1</Prezzi><PrezziTotale>14.2|1</PrezziTotale>"
    "<ConvPrezzi>11.0|1</ConvPrezzi><ConvPrezziTotale>15.0|1</ConvPrezziTotale>"
    "<IncidenzaPercentuale>7.3|0</IncidenzaPercentuale><Aliquote>7.3|0</Aliquote></QxeDGConfigNumeri>"
    "</QxeDGConfigurazione></QxeDatiGenerali><QxeMisurazioni><QxeElencoPrezzi>";
// $BLK_EPItem$
const char* const kFine = "</QxeElencoPrezzi></QxeMisurazioni></QxeDocumento>";

const char* const kTagLivello[3] = {"DGSuperCapitoliItem", "DGCapitoliItem", "DGSubCapitoliItem"};

std::string BloccoLivello(const std::vector<std::string>& elementi, int k) {
  std::string r;
  for (size_t i = 0; i < elementi.size(); ++i) {
    std::string codice, descrizione;
    DividiCodiceDescrizione(elementi[i], codice, descrizione);
    r += std::string("<") + kTagLivello[k] + " ID=\"" + std::to_string(i + 1) + "\" ><DesSintetica>" +
         EscapeXML(descrizione) + "</DesSintetica><Codice>" + EscapeXML(codice) + "</Codice></" +
         kTagLivello[k] + ">";
  }
  return r;
}

std::string Voce(const TVoceEP& v, const std::string& prezzo, const std::string& righi) {
  return "<EPItem ID=\"" + std::to_string(v.ID) + "\" ><Tariffa>" + EscapeXML(v.Codice) +
         "</Tariffa><Articolo/><DesRidotta>" + EscapeXML(DescrizioneRidotta(v.Descrizione)) +
         "</DesRidotta><DesEstesa>" + EscapeXML(v.DesEstesa) + "</DesEstesa><DesBreve/><UnMisura>" +
         EscapeXML(v.UnMisura) + "</UnMisura><Prezzo1>" + EscapeXML(prezzo) + "</Prezzo1><IDSpCap>" +
         std::to_string(v.IdxLivelli[0] + 1) + "</IDSpCap><IDCap>" + std::to_string(v.IdxLivelli[1] + 1) +
         "</IDCap><IDSbCap>" + std::to_string(v.IdxLivelli[2] + 1) + "</IDSbCap><TipoRisorsa>" +
         std::to_string(v.TipoRisorsa) + "</TipoRisorsa><QxeEPAnalisi><QxeEPAR>" + righi +
         "</QxeEPAR></QxeEPAnalisi></EPItem>\r\n";
}

}  // namespace

std::string TestoXQXE(const ListeVolare& l, const std::string& descrizioneCatalogo, ContestoConversione& ctx) {
  ctx.ImpostaMassimo(long(l.VociElementari.size() + l.VociComposte.size()));
  std::string t = kInizio;
  t += kCopyRightXQXE;
  t += kDopoCopyRight;
  t += kVersioneXQXE;
  t += kDopoVersione;
  t += "<Oggetto></Oggetto>";
  t += kDopoOggetto;
  t += "<DesTarif>" + EscapeXML(descrizioneCatalogo) + "</DesTarif>";
  t += kDopoDesTarif;
  t += BloccoLivello(l.Livelli[0], 0);
  t += kDopoSuperCapitoli;
  t += BloccoLivello(l.Livelli[1], 1);
  t += kDopoCapitoli;
  t += BloccoLivello(l.Livelli[2], 2);
  t += kDopoSubCapitoli;
  for (const TVoceEP& v : l.VociElementari) {
    ctx.ControllaAnnullamento();
    if (v.Tipo == 1) t += Voce(v, v.Prezzo, "");
    ctx.Avanza();
  }
  int rigo = 10;
  for (const TVoceEP& v : l.VociComposte) {
    ctx.ControllaAnnullamento();
    if (v.Tipo == 2) {
      std::string righi;
      for (const TRigoAnalisi& r : v.Righi)
        righi += "<EPARItem ID=\"" + std::to_string(++rigo) + "\" ><Tipo>" + std::to_string(r.Tipo) +
                 "</Tipo><IDEP>" + std::to_string(r.IDVoce) + "</IDEP><Descrizione/><Misura></Misura><Qt>" +
                 EscapeXML(r.Quantita) + "</Qt><Prezzo></Prezzo><FieldCTL>0</FieldCTL></EPARItem>";
      t += Voce(v, "0", righi);
    }
    ctx.Avanza();
  }
  t += kFine;
  return Cp1252ToUtf8(t);
}

void Converti(TDMPrg_V2K& dm, const Opera& opera, const std::string& descrizioneCatalogo, const std::string& percorso,
              ContestoConversione& ctx) {
  auto passo = [&](int n) { ctx.Passo(TestoMessaggio(msg::ptb::Passo, {std::to_string(n)})); };
  passo(1);
  dm.ApriVociOpera(int(opera.obra2Cod));
  struct Chiusura {
    TDMPrg_V2K& dm;
    ~Chiusura() { dm.ChiudiVociOpera(); }
  } chiusura{dm};
  ListeVolare l;
  // Each step's own message, with the error's text below it.
  auto esegui = [&](int n, const Messaggio& messaggio, const std::function<void()>& f) {
    passo(n);
    try {
      f();
    } catch (const TarivoxError& e) {
      throw TarivoxError(TestoErroreVolare(TestoMessaggio(messaggio), e.TestoCompleto(), true)).Proprio(0x10);
    }
  };
  esegui(2, msg::ptb::ErroComposicoes, [&] { LeggiComposizioni(dm, l, ctx); });
  esegui(3, msg::ptb::ErroDadosComposicoes, [&] { LeggiRighiComposizioni(dm, l, ctx); });
  esegui(4, msg::ptb::ErroItensElementares, [&] { LeggiVociElementari(dm, opera.estr1NivItem, l, ctx); });
  if (l.VociElementari.empty() && l.VociComposte.empty())
    throw TarivoxError(TestoMessaggio(msg::ptb::SemItens)).Proprio(0x10);
  esegui(5, msg::ptb::ErroGravacao, [&] {
    const std::string testo = TestoXQXE(l, descrizioneCatalogo, ctx);
    ScriviFileAtomico(percorso, testo);
  });
  ctx.Completa();
}

std::string CalcolaDescrizioneCatalogo(const Opera& o) {
  std::string t = Trim(o.orca1Nom);
  if (t.empty()) return t;
  if (!Trim(o.orca1RegiRef).empty()) t += " - Regi\xE3o: " + Trim(o.orca1RegiRef);
  if (!Trim(o.orca1MesPrc).empty()) t += " - M\xEAs: " + Trim(o.orca1MesPrc);
  return t;
}

std::string PercorsoUscitaVolare(const std::string& cartella, const std::string& nomeFile, std::string& percorso) {
  std::string nome = Trim(nomeFile);
  percorso.clear();
  if (nome.empty()) return TestoMessaggio(msg::ptb::NomeVuoto);
  if (!NomeFileValido(nome)) return TestoMessaggio(msg::ptb::NomeNonValido);
  // The extension is judged on the name alone (a folder "x.XQXE/" gives the
  // name none), and as an ending, so that the file written is the one the
  // success text names.
  if (nome.size() < 5 || nome.compare(nome.size() - 5, 5, ".XQXE") != 0) nome += ".XQXE";
  // The name is the code page's text; on disk it is spelt in UTF-8, as the
  // file manager shows it.
  percorso = CartellaConBarra(cartella) + Cp1252ToUtf8(nome);
  return "";
}

std::string TestoPercorso(const std::string& percorso) {
  return IsValidUtf8(percorso) ? Utf8ToCp1252(percorso) : percorso;
}

namespace {

// The login names an account of the server: the file is its owner's alone
// from the moment it exists. Written to a temporary file made with mode
// 0600 (never widened), synced and renamed over the old one.
void ScriviFileRiservato(const std::string& percorso, const std::string& testo) {
  std::string modello = percorso + ".XXXXXX";
  const int fd = ::mkstemp(modello.data());
  auto errore = [&](const Messaggio& m) {
    return TarivoxError(TestoMessaggio(m, {TestoPercorso(percorso), std::strerror(errno)}));
  };
  if (fd < 0) throw errore(msg::ptb::NonCreaFile);
  ::fchmod(fd, 0600);
  size_t scritti = 0;
  while (scritti < testo.size()) {
    const ssize_t n = ::write(fd, testo.data() + scritti, testo.size() - scritti);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const TarivoxError e = errore(msg::ptb::NonScriveFile);
      ::close(fd);
      ::unlink(modello.c_str());
      throw e;
    }
    scritti += size_t(n);
  }
  const bool sincronizzato = ::fsync(fd) == 0;
  const bool chiuso = ::close(fd) == 0;
  if (!sincronizzato || !chiuso || ::rename(modello.c_str(), percorso.c_str()) != 0) {
    const TarivoxError e = errore(msg::ptb::NonScriveFile);
    ::unlink(modello.c_str());
    throw e;
  }
}

}  // namespace

std::string FileIniVolare() { return CartellaConBarra(SettingsStore::ConfigDir()) + "Tarivox_V2K.INI"; }

void LeggiIniVolare(std::string& server, std::string& utente) {
  server.clear();
  utente.clear();
  std::ifstream f(FileIniVolare(), std::ios::binary);
  std::string riga;
  bool sezione = false;
  while (std::getline(f, riga)) {
    if (!riga.empty() && riga.back() == '\r') riga.pop_back();
    if (!riga.empty() && riga[0] == '[') {
      sezione = Chiave(Trim(riga)) == "[SERVERSQL]";
      continue;
    }
    const size_t u = riga.find('=');
    if (!sezione || u == std::string::npos) continue;
    const std::string k = Chiave(Trim(riga.substr(0, u)));
    if (k == "SERVERNAME") server = riga.substr(u + 1);
    else if (k == "USERNAME") utente = riga.substr(u + 1);
  }
}

void SalvaIniVolare(const std::string& server, const std::string& utente) {
  auto unaRiga = [](std::string s) {
    for (char& c : s)
      if (c == '\r' || c == '\n') c = ' ';
    return s;
  };
  const std::string cartella = SettingsStore::ConfigDir();
  CreaCartelle(cartella);
  const std::string testo =
      "[ServerSQL]\r\nServerName=" + unaRiga(server) + "\r\nUserName=" + unaRiga(utente) + "\r\n";
  ScriviFileRiservato(FileIniVolare(), testo);
}

namespace {
// The driver's command line and the form are UTF-8; the texts of the run
// are the code page's.
std::string TestoRun(const std::string& s) { return IsValidUtf8(s) ? Utf8ToCp1252(s) : s; }
}  // namespace

void ConnettiRichiesta(TDMPrg_V2K& dm, const RichiestaLettura& r) {
  const std::string& stringa = r.Opzione("odbc");
  if (!stringa.empty()) dm.ConnettiStringa(stringa);
  else dm.Connetti(TestoRun(r.sorgente), TestoRun(r.Opzione("utente")), TestoRun(r.Opzione("password")));
}

EsitoConversione EseguiVolare(const RichiestaLettura& r, const DestinazioneDocumento& dest, ContestoConversione& ctx) {
  TDMPrg_V2K dm;
  try {
    ConnettiRichiesta(dm, r);
    dm.ApriOpere();
    const std::vector<Opera>& opere = dm.Opere();
    if (opere.empty()) throw TarivoxError(TestoMessaggio(msg::ptb::NenhumBanco)).Proprio(0x10);
    const Opera* scelta = &opere.front();
    if (const std::string& o = r.Opzione("opera"); !o.empty()) {
      scelta = nullptr;
      for (const Opera& op : opere)
        if (std::to_string(op.obra2Cod) == Trim(o)) scelta = &op;
      if (!scelta) throw TarivoxError(TestoMessaggio(msg::ptb::BancoNaoEncontrado, {o})).Proprio(0x10);
    }
    // A description given empty stays empty: the catalogue has none.
    const std::string descrizione =
        r.Data("descrizione") ? TestoRun(r.Opzione("descrizione")) : CalcolaDescrizioneCatalogo(*scelta);
    std::string percorso;
    if (dest.confermata) {
      percorso = dest.cartella + dest.nome + ".XQXE";
    } else {
      if (std::string m = PercorsoUscitaVolare(dest.cartella, TestoRun(dest.nome), percorso); !m.empty()) {
        MostraAvviso(m, Didascalia::Erro, mb::ICONERROR);
        return EsitoConversione::Errore;
      }
      if (EsisteFile(percorso)) {
        if (MessaggioVolare(TestoMessaggio(msg::ptb::DomandaSostituisci, {TestoPercorso(percorso)}),
                            kTitoloInformacao, mb::YESNO | mb::ICONQUESTION | 0x100 /* No as default */) != id::YES)
          return EsitoConversione::Rifiutata;
      }
    }
    if (!dest.cartella.empty() && !EsisteCartella(dest.cartella)) CreaCartelle(dest.cartella);
    Converti(dm, *scelta, descrizione, percorso, ctx);
    ctx.DocumentoScritto(percorso);
    return EsitoConversione::Riuscita;
  } catch (const OperazioneAnnullata&) {
    return EsitoConversione::Annullata;
  } catch (const std::exception& e) {
    MostraErrore(ErroVolare(e));
    return EsitoConversione::Errore;
  }
}

}  // namespace tarivox::v2k
