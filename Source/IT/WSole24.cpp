#include "IT/WSole24.h"

#include <cmath>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "IT/numeroitaliano.h"
#include "Platform/messagesink.h"
#include "Platform/realtext.h"
#include "Platform/tables/tablesource.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/exportqxe.h"
#include "Shared/core/lettura.h"
#include "Shared/core/routines.h"

namespace tarivox {

namespace {

// One record of the components or works table, as far as the run reads it:
// the price as its field's text (an analysis row writes it so) and its value.
struct Articolo {
  std::string capi, capitolo, sott, sottocapitolo, arti, tipoCodice, estesa, tipo, unita, prezzo;
  double valore = 0;
};

std::string Chiave(const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
  return a + '\x1F' + b + '\x1F' + c + '\x1F' + d;
}

std::string Punto(std::string s, char da, char a) {
  for (char& c : s)
    if (c == da) c = a;
  return s;
}

class LettoreSole24 {
 public:
  LettoreSole24(const TabelleSole24& t, TExportQXE& exp, ContestoConversione& ctx, std::vector<std::string>& note)
      : t_(t), exp_(exp), ctx_(ctx), note_(note) {}

  void Leggi() {
    // A price field whose bytes are no number (stars, "NaN") is read as its
    // text, to be named by a warning like any other price that is no number.
    std::unique_ptr<Table> comp = OpenDbaseTableNumeriComeTesto(t_.componenti);
    std::unique_ptr<Table> opere = OpenDbaseTableNumeriComeTesto(t_.opere);
    std::unique_ptr<Table> indici = OpenDbaseTable(t_.composizione);
    for (const Table* tab : {comp.get(), opere.get()})
      RichiediCampi(*tab, {"CODICECAPI", "CAPITOLO", "CODICESOTT", "SOTTOCAPIT", "CODICEARTI", "CODICETIPO", "ESTESA",
                           "TIPO", "UNITADIMIS"});
    RichiediCampi(*indici, {"CODCAPCOMP", "CODSOTTCAP", "CODARTCOMP", "CODTIPOCOM", "CODCAPELEM", "CODSOTTC_1",
                            "CODARTELEM", "CODTIPOELE", "QUANTITA"});
    // The eleventh field of the components names the price column of the
    // whole run.
    const std::string nome = comp->ColumnCount() > 10 ? MaiuscoloCp1252(comp->ColumnAt(10).name) : "";
    colonnaPrezzo_ = nome == "NORD" || nome == "SUD" ? nome : "CENTRO";
    RichiediCampi(*comp, {colonnaPrezzo_});
    RichiediCampi(*opere, {colonnaPrezzo_});

    // Sorted in memory by chapter, sub-chapter and article: nothing is
    // written beside the tables.
    // An element of a composition is looked for among the components first,
    // then among the works, each in the tables' own order.
    for (const Articolo& a : Leggi(*comp, false)) elementi_.emplace(ChiaveDi(a), a);
    for (const Articolo& a : Leggi(*opere, false)) elementi_.emplace(ChiaveDi(a), a);
    std::vector<Articolo> componenti = Leggi(*comp, true);
    std::vector<Articolo> lavori = Leggi(*opere, true);
    LeggiComposizione(*indici);

    LeggiComponenti(componenti);
    LeggiOpere(lavori);
    exp_.RecDG.ParametroM1 = 15;
    exp_.RecDG.ParametroM2 = 10;
  }

 private:
  static std::string ChiaveDi(const Articolo& a) { return Chiave(a.capi, a.sott, a.arti, a.tipoCodice); }
  static std::string CodiceVoce(const Articolo& a) {
    return Codice3(a.capi) + "." + Codice3(a.sott) + "." + Codice3(a.arti) + "." + a.tipoCodice;
  }

  std::vector<Articolo> Leggi(Table& t, bool ordinati) {
    if (ordinati) t.Sort("CODICECAPI;CODICESOTT;CODICEARTI");
    std::vector<Articolo> v;
    v.reserve(static_cast<size_t>(t.RecordCount()));
    for (t.First(); !t.IsEmpty() && !t.Eof(); t.Next()) {
      auto T = [&t](const char* c) { return TrimTesto(t.AsText(c)); };
      v.push_back({T("CODICECAPI"), t.AsText("CAPITOLO"), T("CODICESOTT"), t.AsText("SOTTOCAPIT"), T("CODICEARTI"),
                   T("CODICETIPO"), t.AsText("ESTESA"), t.AsText("TIPO"), t.AsText("UNITADIMIS"),
                   Punto(t.AsText(colonnaPrezzo_), ';', ',')});
      // Each table is read twice (to look elements up, and sorted to be
      // written): a price is named once, on the pass that writes it.
      v.back().valore = Prezzo(t, v.back(), ordinati);
    }
    return v;
  }

  // The price of the current record: a number field by its value, a blank
  // one 0. A text field is read the Italian way once its ";" are ","
  // ("12,50" is 12.5, "1.234,50" 1234.5); any other text is 0, and a run
  // warning names the item, the text, its table, row and field.
  double Prezzo(const Table& t, const Articolo& a, bool avvisa) const {
    const Value campo = t.Field(colonnaPrezzo_);
    if (campo.kind() == Value::Kind::Integer || campo.kind() == Value::Kind::Real) return t.AsReal(colonnaPrezzo_);
    const std::string testo = TrimTesto(a.prezzo);
    if (campo.kind() == Value::Kind::Null || testo.empty()) return 0;
    if (!avvisa) return NumeroItaliano(testo).value_or(0);
    return PrezzoItaliano(testo, CodiceVoce(a), Luogo{t.File(), t.Name(), t.RecNo(), colonnaPrezzo_}, ctx_);
  }

  struct Riga {
    std::string elemento, quantita;
    Articolo codiciElemento;
    Luogo dove;
  };

  void LeggiComposizione(Table& t) {
    for (t.First(); !t.IsEmpty() && !t.Eof(); t.Next()) {
      auto T = [&t](const char* c) { return TrimTesto(t.AsText(c)); };
      Riga r;
      r.codiciElemento.capi = T("CODCAPELEM");
      r.codiciElemento.sott = T("CODSOTTC_1");
      r.codiciElemento.arti = T("CODARTELEM");
      r.codiciElemento.tipoCodice = T("CODTIPOELE");
      r.quantita = Punto(t.AsText("QUANTITA"), ';', ',');
      r.dove = Luogo{t.File(), t.Name(), t.RecNo(), "QUANTITA"};
      // The rows of one work follow each other from its first one on.
      const std::string opera = Chiave(T("CODCAPCOMP"), T("CODSOTTCAP"), T("CODARTCOMP"), T("CODTIPOCOM"));
      auto& righe = composizione_[opera];
      if (righe.empty()) {
        Articolo a;
        a.capi = T("CODCAPCOMP");
        a.sott = T("CODSOTTCAP");
        a.arti = T("CODARTCOMP");
        a.tipoCodice = T("CODTIPOCOM");
        opereComposte_.emplace_back(opera, a, Luogo{t.File(), t.Name(), t.RecNo(), ""});
      }
      righe.push_back(std::move(r));
    }
  }

  void Intestazione(const std::string& codice, const std::string& testo, bool capitolo) {
    exp_.AzzeraRecord(0);
    TRecEP& rec = exp_.RecEP;
    ++contatore_;
    rec.Tariffa = codice;
    rec.DesEstesa = ConvertiDaOem(TrimTesto(testo));
    rec.IsCapitolo = true;
    if (capitolo) {
      rec.IDSpCap = exp_.AggiungiSuperCapitolo(rec.DesEstesa);
      rec.IDCap = 0;
    } else {
      rec.IDSpCap = static_cast<std::int32_t>(exp_.ListaSuperCapitoli.size());
      rec.IDCap = exp_.AggiungiCapitolo(rec.DesEstesa);
    }
    ScriviVoce(exp_, ctx_);
  }

  void Voce(const Articolo& a) {
    ++contatore_;
    TRecEP& rec = exp_.RecEP;
    rec.Tariffa = CodiceVoce(a);
    const std::string estesa = TrimTesto(a.estesa);
    rec.DesEstesa = ConvertiDaOem(estesa.empty() ? TrimTesto(a.tipo) : TrimTesto(estesa + ": " + TrimTesto(a.tipo)));
    rec.UnMisura = TrimTesto(a.unita);
    rec.Prezzo1 = a.valore;
    rec.IDSpCap = static_cast<std::int32_t>(exp_.ListaSuperCapitoli.size());
    rec.IDCap = static_cast<std::int32_t>(exp_.ListaCapitoli.size());
    rec.IsCapitolo = false;
    ScriviVoce(exp_, ctx_);
  }

  void Numera(const std::string& codice) { numeri_.emplace(codice, ++numerati_); }

  void LeggiComponenti(const std::vector<Articolo>& v) {
    ctx_.ImpostaMassimo(static_cast<long>(v.size()));
    size_t i = 0;
    while (i < v.size()) {
      const std::string cap = Codice3(v[i].capi);
      Numera(cap);
      Intestazione(cap, v[i].capitolo, true);
      std::string sub = cap + "." + Codice3(v[i].sott);
      Numera(sub);
      Intestazione(sub, v[i].sottocapitolo, false);
      for (; i < v.size() && Codice3(v[i].capi) == cap; ++i) {
        if (cap + "." + Codice3(v[i].sott) != sub) {
          sub = cap + "." + Codice3(v[i].sott);
          Numera(sub);
          Intestazione(sub, v[i].sottocapitolo, false);
        }
        Numera(CodiceVoce(v[i]));
        Voce(v[i]);
        ctx_.ControllaAnnullamento();
      }
    }
  }

  bool HaComposizione(const Articolo& a) const { return composizione_.count(ChiaveDi(a)) > 0; }

  void LeggiOpere(const std::vector<Articolo>& v) {
    ctx_.ImpostaMassimo(static_cast<long>(v.size()));
    // The numbers of the works part, known before anything is written so
    // that a row may refer to a work further on: the headings and the works
    // that will be written, and only those.
    const Articolo* prec = nullptr;
    for (const Articolo& a : v) {
      if (!prec || a.capi != prec->capi) Numera(Codice3(a.capi));
      if (!prec || a.capi != prec->capi || a.sott != prec->sott) Numera(Codice3(a.capi) + "." + Codice3(a.sott));
      Numera(CodiceVoce(a));
      prec = &a;
    }
    // Composition rows of a work that is not among the works have no item
    // to go under: named with the work's code and their first row.
    std::unordered_set<std::string> scritte;
    for (const Articolo& a : v) scritte.insert(ChiaveDi(a));
    for (const auto& [chiave, opera, dove] : opereComposte_)
      if (!scritte.count(chiave))
        note_.push_back("Le righe di composizione dell'opera " + CodiceVoce(opera) +
                        " non trovano l'opera tra le opere finite e non sono state scritte (" + TestoLuogo(dove) +
                        ")");
    prec = nullptr;
    for (const Articolo& a : v) {
      if (!prec || a.capi != prec->capi) Intestazione(Codice3(a.capi), a.capitolo, true);
      if (!prec || a.capi != prec->capi || a.sott != prec->sott)
        Intestazione(Codice3(a.capi) + "." + Codice3(a.sott), a.sottocapitolo, false);
      prec = &a;
      // A work without composition records is written with its own price,
      // without analysis rows.
      Voce(a);
      const auto righe = composizione_.find(ChiaveDi(a));
      if (righe != composizione_.end())
        for (const Riga& r : righe->second) RigoAnalisi(a, r);
      ctx_.ControllaAnnullamento();
    }
  }

  // A quantity in the file's one notation ("1.234,5" and "0;5" as 1234.5
  // and 0.5); one that is no number is 0 with a warning naming the work and
  // the element.
  std::string Quantita(const Articolo& opera, const Riga& r) {
    const std::string q = TrimTesto(r.quantita);
    if (q.empty()) return q;
    if (const std::optional<double> n = NumeroItaliano(q)) return RealToText(*n);
    ctx_.Avviso("La quantit\xE0 \"" + q + "\" dell'elemento " + CodiceVoce(r.codiciElemento) + " nell'analisi " +
                CodiceVoce(opera) + " non \xE8 un numero: \xE8 scritta 0 (" + TestoLuogo(r.dove) + ")");
    return "0";
  }

  void RigoAnalisi(const Articolo& opera, const Riga& r) {
    TRecAN& an = exp_.RecAN;
    an = TRecAN{};
    an.IDVoce = contatore_;
    const std::string codice = CodiceVoce(r.codiciElemento);
    const auto e = elementi_.find(ChiaveDi(r.codiciElemento));
    if (e != elementi_.end()) {
      const auto n = numeri_.find(codice);
      an.Tipo = n != numeri_.end() ? 1 : 0;
      an.IDEP = n != numeri_.end() ? n->second : 0;
      an.Descrizione = ConvertiDaOem(e->second.tipo);
      an.Qt = Quantita(opera, r);
      // The element's price as its field holds it; one that is no number is
      // the element's own value (0, named where the element is written).
      const std::string prezzo = TrimTesto(e->second.prezzo);
      an.Prezzo = prezzo.empty() || NumeroItaliano(prezzo) ? e->second.prezzo
                  : std::isfinite(e->second.valore) ? RealToText(e->second.valore)
                                                    : "0";
    } else {
      an.Descrizione = "Elemento non trovato";
      an.Qt = "0";
      an.Prezzo = "0";
      note_.push_back("Analisi " + CodiceVoce(opera) + " non \xE8 stato trovato l'elemento " + codice);
    }
    exp_.ScriviRigoAnalisi();
  }

  const TabelleSole24& t_;
  TExportQXE& exp_;
  ContestoConversione& ctx_;
  std::vector<std::string>& note_;
  std::string colonnaPrezzo_;
  std::unordered_map<std::string, Articolo> elementi_;  // components first, then works
  std::unordered_map<std::string, std::vector<Riga>> composizione_;
  // The works the composition names, in the order of their first row.
  std::vector<std::tuple<std::string, Articolo, Luogo>> opereComposte_;
  std::unordered_map<std::string, std::int32_t> numeri_;  // item code -> first item number
  std::int32_t numerati_ = 0;
  std::int32_t contatore_ = 0;
};

}  // namespace

TabelleSole24 DividiSorgenteSole24(const std::string& sorgente) {
  std::vector<std::string> p;
  DividiStringa(sorgente, ";", p);
  if (p.size() != 3)
    throw TarivoxError("Indicare le tre tabelle: componenti, opere finite e composizione delle opere finite.")
        .Proprio(mb::ICONERROR);
  return {p[0], p[1], p[2]};
}

std::string Codice3(const std::string& s) { return AllineaDestra(TrimTesto(s), 3, '0'); }

void LeggiPrezzarioSole24(const TabelleSole24& tabelle, TExportQXE& exp, ContestoConversione& ctx,
                          std::vector<std::string>& note) {
  LettoreSole24(tabelle, exp, ctx, note).Leggi();
  if (ctx.VociScritte() == 0) throw ErroreNessunaVoce();
  exp.ScriviDatiGenerali();
  ctx.Completa();
}

EsitoConversione EseguiSole24(const RichiestaLettura& r, const DestinazioneDocumento& d, ContestoConversione& ctx) {
  TExportQXE exp(d.proprietario);
  ImpostaUscita(exp, d.cartella, d.nome, r.sorgente);
  std::vector<std::string> note;
  TabelleSole24 t;
  const EsitoConversione esito = EseguiScritturaPropria(
      exp, 1, 0, [&] { t = DividiSorgenteSole24(r.sorgente); }, [&] { LeggiPrezzarioSole24(t, exp, ctx, note); });
  if (esito == EsitoConversione::Riuscita) {
    ctx.DocumentoScritto(exp.FileRisultato());
    // The elements not found are the run's warnings, shown ahead of its success text.
    for (std::string& n : note) ctx.Avviso(std::move(n));
  }
  return esito;
}

std::string TestoConversioneRiuscitaSole24(bool, const std::string& nomeFileRisultato, const RisultatoConversione&) {
  // The file named as it was written: an upper-cased name is another file
  // on this system.
  return " Ho creato il file " + nomeFileRisultato +
         ".qxe che dovr\xE0 essere importato con un programma della famiglia Calcora con l'opzione \"importa da "
         "formato QXE ...\".";
}

}  // namespace tarivox
