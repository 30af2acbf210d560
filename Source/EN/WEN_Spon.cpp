#include "EN/WEN_Spon.h"

#include <algorithm>
#include <string_view>

#include "Platform/fileutil.h"
#include "Platform/messagesink.h"
#include "Platform/realtext.h"
#include "Platform/tarivoxerror.h"
#include "Shared/controls/numberformat.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/registro.h"
#include "Shared/core/routines.h"
#include "Shared/core/xmltext.h"

namespace tarivox {

namespace {

// The program's XML scanner leaves numeric character references as written;
// the books use them for dashes, quotes, thin blanks and the pound sign.
const char* const kTrattinoLungo = "&#x2013;";

// Texts of the four heading levels of a subsection; an item's long text is
// built from them.
struct Livelli {
  std::string t[5];  // 1 to 4
};

struct Finestra {
  long inizio = 0, fine = 0;
};

// A price text that is only dashes ("-", the en dash of the code page, or
// its reference) stands for "no price".
bool SoloTrattini(std::string s) {
  SostituisciTutto(kTrattinoLungo, "", s);
  s = TrimTesto(s);
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c == '-' || c == '\x96'; });
}

// The line (from 1) and the column (from 1) of a 0-based byte position.
std::pair<long, long> RigaColonna(std::string_view x, size_t pos) {
  long riga = 1;
  size_t inizio = 0;
  for (size_t i = 0; i < pos && i < x.size(); ++i)
    if (x[i] == '\n') {
      ++riga;
      inizio = i + 1;
    }
  return {riga, long(pos - inizio) + 1};
}

[[noreturn]] void MarkupRotto(std::string_view x, size_t pos, const std::string& cosa) {
  const auto [riga, colonna] = RigaColonna(x, pos);
  throw TarivoxError("Il markup del libro si interrompe alla riga " + std::to_string(riga) + ", carattere " +
                         std::to_string(colonna) + ": " + cosa + ".",
                     Didascalia::Errore, Luogo{"", "", riga, ""});
}

// The scanner finds an element by its first closing tag, so a book whose
// markup does not close would lose rows without a word: a missing
// "</item>" joins two items, a damaged "<section>" hides its subsections.
// The whole book is checked first: every element closes, in order. The
// positions (from 1) of the "item" start tags are given back, so that the
// reader can tell that it met them all.
std::vector<long> ControllaMarkup(std::string_view x) {
  std::vector<long> voci;
  std::vector<std::pair<std::string_view, size_t>> aperti;
  auto nome = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
           static_cast<unsigned char>(c) >= 0x80;
  };
  size_t i = 0;
  while ((i = x.find('<', i)) != std::string_view::npos) {
    // Comments, CDATA sections, the declaration and processing
    // instructions, and the document type hold no elements.
    static constexpr std::pair<std::string_view, std::string_view> kSpeciali[] = {
        {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}, {"<!", ">"}};
    bool speciale = false;
    for (const auto& [apre, chiude] : kSpeciali)
      if (x.substr(i, apre.size()) == apre) {
        const size_t f = x.find(chiude, i + apre.size());
        if (f == std::string_view::npos) MarkupRotto(x, i, "\"" + std::string(apre) + "\" non si chiude");
        i = f + chiude.size();
        speciale = true;
        break;
      }
    if (speciale) continue;
    const bool chiusura = i + 1 < x.size() && x[i + 1] == '/';
    size_t n = i + 1 + (chiusura ? 1 : 0);
    if (n >= x.size() || !nome(x[n])) {  // a "<" of the text, not a tag
      ++i;
      continue;
    }
    const size_t inizioNome = n;
    while (n < x.size() && x[n] != '>' && x[n] != '/' && static_cast<unsigned char>(x[n]) > ' ') ++n;
    const std::string_view tag = x.substr(inizioNome, n - inizioNome);
    // The end of the tag, past quoted attribute values.
    char virgolette = 0;
    while (n < x.size() && (virgolette || x[n] != '>')) {
      if (virgolette ? x[n] == virgolette : (x[n] == '"' || x[n] == '\'')) virgolette = virgolette ? 0 : x[n];
      else if (!virgolette && x[n] == '<') break;
      ++n;
    }
    if (n >= x.size() || x[n] != '>') MarkupRotto(x, i, "il tag \"" + std::string(tag) + "\" non si chiude");
    if (chiusura) {
      if (aperti.empty())
        MarkupRotto(x, i, "si chiude l'elemento \"" + std::string(tag) + "\", che non \xE8 aperto");
      if (aperti.back().first != tag) {
        const long rigaAperto = RigaColonna(x, aperti.back().second).first;
        MarkupRotto(x, i, "si chiude l'elemento \"" + std::string(tag) + "\", ma \xE8 aperto \"" +
                              std::string(aperti.back().first) + "\" (riga " + std::to_string(rigaAperto) + ")");
      }
      aperti.pop_back();
    } else {
      if (tag == "item") voci.push_back(long(i) + 1);
      if (x[n - 1] != '/') aperti.emplace_back(tag, i);
    }
    i = n + 1;
  }
  if (!aperti.empty())
    MarkupRotto(x, aperti.back().second,
                "l'elemento \"" + std::string(aperti.back().first) + "\" aperto qui non si chiude");
  return voci;
}

class LettoreSpon {
 public:
  LettoreSpon(const std::string& file, const std::string& testo, TExportLivelli& exp, ContestoConversione& ctx)
      : file_(file), x_(testo), exp_(exp), ctx_(ctx) {}

  void Leggi() {
    const std::vector<long> voci = ControllaMarkup(x_);
    const long fine = static_cast<long>(x_.size());
    ctx_.ImpostaMassimo(ContaOccorrenze("<rate_columns", x_));
    long da = 1;
    Finestra lib;
    while (Trova("library", da, fine, lib)) {
      ctx_.ControllaAnnullamento();
      std::string approssimato;
      LeggiElementoXML("isapproximate", x_, "", lib.inizio, lib.fine, i_, f_, approssimato);
      // Only the text "false" marks a library with labour and material
      // columns; a library that says nothing has approximate rates.
      approssimato_ = approssimato != "false";
      std::string nome;
      LeggiElementoXML("library_name", x_, "", lib.inizio, lib.fine, i_, f_, nome);
      idSpCap_ = exp_.AggiungiSuperCapitolo("", nome, "");
      idCap_ = 0;
      idSbCap_ = 0;
      LeggiSezioni(lib);
      da = lib.fine + 1;
    }
    // Every item of the book was met: one outside a subsection of a section
    // of a library is not skipped without a word.
    for (size_t k = 0; k < voci.size(); ++k)
      if (k >= lette_.size() || lette_[k] != voci[k])
        MarkupRotto(x_, size_t(voci[k] - 1),
                    "la voce che inizia qui non sta in una sottosezione di una sezione di una libreria e non "
                    "verrebbe letta");
  }

 private:
  // The next element `nome` in the window; its extent in `el`.
  bool Trova(std::string_view nome, long da, long a, Finestra& el) {
    long ia, fa, ic, fc;
    if (!TrovaElementoXML(nome, x_, da, a, el.inizio, el.fine, ia, fa, ic, fc)) return false;
    attrDa_ = ia;
    attrA_ = fa;
    return true;
  }

  std::string Testo(std::string_view nome, const Finestra& padre) {
    std::string v;
    LeggiElementoXML(nome, x_, "", padre.inizio, padre.fine, i_, f_, v);
    return v;
  }

  void LeggiSezioni(const Finestra& lib) {
    contatore_ = 0;
    long da = lib.inizio + 1;  // past the library's own "<"
    Finestra sez;
    while (Trova("section", da, lib.fine, sez)) {
      ctx_.ControllaAnnullamento();
      const std::string nome = Testo("section_name", sez);
      const size_t blank = nome.find(' ');
      idCap_ = exp_.AggiungiCapitolo(blank == std::string::npos ? "" : nome.substr(0, blank), nome, "");
      idSbCap_ = 0;
      LeggiSottoSezioni(sez);
      da = sez.fine + 1;
    }
  }

  void LeggiSottoSezioni(const Finestra& sez) {
    contatore_ = 0;
    long da = sez.inizio + 1;
    Finestra sub;
    while (Trova("subsection", da, sez.fine, sub)) {
      ctx_.ControllaAnnullamento();
      const std::string nome = Testo("subsection_name", sub);
      if (nome.find("UNICLASS D") != std::string::npos) {
        codiceSbCap_ = TrimTesto(nome.substr(0, 12));
      } else {
        const size_t blank = nome.find(' ');
        codiceSbCap_ = TrimTesto(blank == std::string::npos ? "" : nome.substr(0, blank));
      }
      idSbCap_ = exp_.AggiungiSubCapitolo(codiceSbCap_, nome, "");
      // The second subsection of a section goes on one number after the
      // first one's last, so that the two never meet.
      if (contatore_ > 0) ++contatore_;
      LeggiVoci(sub);
      da = sub.fine + 1;
    }
  }

  void LeggiVoci(const Finestra& sub) {
    long da = sub.inizio + 1;
    Finestra voce;
    while (Trova("item", da, sub.fine, voce)) {
      ctx_.ControllaAnnullamento();
      ++contatore_;
      lette_.push_back(voce.inizio);
      LeggiVoce(voce, attrDa_, attrA_);
      da = voce.fine + 1;
    }
  }

  void LeggiVoce(const Finestra& voce, long attrDa, long attrA) {
    const std::string codice = CodiceVoceSpon(codiceSbCap_ + "." + std::to_string(contatore_));
    const int64_t livello = attrDa > 0 ? LeggiAttributoXMLInt64("level", x_, 0, attrDa, attrA) : 0;
    const bool tariffata = attrDa > 0 ? LeggiAttributoXMLBool("rated", x_, true, attrDa, attrA) : true;
    const std::string descrizione = Testo("item_description", voce);
    // A heading's text serves the items below it; a new heading clears the
    // texts of the levels under it.
    if (livello >= 1 && livello <= 4) {
      livelli_.t[livello] = descrizione;
      for (int l = static_cast<int>(livello) + 1; l <= 4; ++l) livelli_.t[l].clear();
    }
    if (!tariffata) return;

    TRecEP& rec = exp_.RecEP;
    // Every item starts from an empty record: no price, unit or text of the
    // item or book before.
    exp_.AzzeraRecord(0);
    rec.IDSpCap = idSpCap_;
    rec.IDCap = idCap_;
    rec.IDSbCap = idSbCap_;
    rec.Tariffa = codice;
    const Livelli& t = livelli_;
    switch (livello) {
      case 2: rec.DesEstesa = t.t[1] + " " + t.t[2]; break;
      case 3: rec.DesEstesa = t.t[1] + " - " + t.t[2] + " " + t.t[3]; break;
      case 4: rec.DesEstesa = t.t[1] + " - " + t.t[2] + " - " + t.t[4]; break;
      // A rated item outside levels 2 to 4 (a rated heading, or one without
      // a level) is written with its own description.
      default: rec.DesEstesa = descrizione; break;
    }

    if (approssimato_) {
      // A rate that is only a dash stands for no rate: 0, as in the other
      // books.
      auto tariffa = [&](const char* elemento) {
        const std::string t = Testo(elemento, voce);
        std::string trattini = t;
        SostituisciTutto(kTrattinoLungo, "-", trattini);
        return SoloTrattini(trattini) ? 0.0 : Importo(t, codice, elemento);
      };
      const double basso = tariffa("low_rate");
      const double alto = tariffa("high_rate");
      rec.Prezzo1 = ArrotondaComeFormato("0.2|0", (basso + alto) / 2);
      rec.Prezzo2 = ArrotondaComeFormato("0.2|0", basso);
      rec.Prezzo3 = ArrotondaComeFormato("0.2|0", alto);
    } else {
      std::string pc = Testo("pc_pounds", voce);
      std::string manodopera = Testo("labour_pounds", voce);
      std::string materiale = Testo("material_pounds", voce);
      for (std::string* s : {&pc, &manodopera, &materiale}) {
        SostituisciTutto(kTrattinoLungo, "", *s);
        if (SoloTrattini(*s)) s->clear();
      }
      std::string unita = Testo("unit", voce);
      for (const char* via : {"<sup>", "</sup>", "<sup/>", "&#x00A3;", "\r\n", "\t"}) SostituisciTutto(via, "", unita);
      rec.UnMisura = unita;

      double prezzo = 0;
      if (!TrimTesto(manodopera).empty()) prezzo = Importo(manodopera, codice, "labour_pounds");
      if (!TrimTesto(materiale).empty()) prezzo += Importo(materiale, codice, "material_pounds");

      // The total is the text of the "b" element of "total_rate".
      std::string totale;
      Finestra tr;
      if (Trova("total_rate", voce.inizio, voce.fine, tr)) totale = Testo("b", tr);
      SostituisciTutto(kTrattinoLungo, "", totale);
      // A total of dashes only, or none, is no total. A range such as
      // "12-15" stays as written (and is no number).
      const bool totaleZero = TrimTesto(totale).empty() || SoloTrattini(totale) || TrimTesto(totale) == "0";
      if (prezzo == 0 && totaleZero && !TrimTesto(pc).empty()) prezzo = Importo(pc, codice, "pc_pounds");
      else if (prezzo == 0 && !totaleZero) prezzo = Importo(totale, codice, "total_rate");
      rec.Prezzo1 = ArrotondaComeFormato("0.2|0", prezzo);
    }

    std::string& d = rec.DesEstesa;
    for (const char* via : {"<head />", "<head/>", "&#x2009;", "&#x00D7;"}) SostituisciTutto(via, " ", d);
    for (const char* via : {"<sup>", "</sup>", "<sup/>"}) SostituisciTutto(via, "", d);
    SostituisciTutto(kTrattinoLungo, "-", d);
    SostituisciTutto("&#x2019;", "'", d);
    SostituisciTutto("&#x2018;", "'", d);
    SostituisciTutto("&#x00A3;", "\xA3", d);
    SostituisciTutto(" ;", ";", d);
    SostituisciTutto("\r\n", " ", d);
    SostituisciTutto("\t", " ", d);
    if (d.compare(0, 3, " - ") == 0) d.erase(0, 3);

    ScriviVoce(exp_, ctx_);
  }

  // A rate as a number; a text that is none is an error of the book.
  double Importo(const std::string& testo, const std::string& codice, const char* elemento) const {
    long double v = 0;
    if (!TextToReal(testo, v))
      throw TarivoxError("Il valore \"" + TrimTesto(testo) + "\" dell'elemento \"" + elemento + "\" della voce \"" +
                             codice + "\" non \xE8 un numero valido.",
                         Didascalia::Errore, Luogo{file_, "", 0, elemento});
    return static_cast<double>(v);
  }

  const std::string& file_;
  const std::string& x_;
  TExportLivelli& exp_;
  ContestoConversione& ctx_;
  bool approssimato_ = true;
  std::int32_t idSpCap_ = 0, idCap_ = 0, idSbCap_ = 0;
  std::string codiceSbCap_;
  long contatore_ = 0;
  Livelli livelli_;
  std::vector<long> lette_;  // where the items read start, in the book's order
  // Scratch positions of the scanner's calls.
  long i_ = 0, f_ = 0;
  // The attribute text of the element found last by Trova.
  long attrDa_ = 0, attrA_ = 0;
};

}  // namespace

std::vector<std::string> FileXMLSpon(const std::string& cartella) { return ElencaFile(cartella, "*.xml"); }

std::string CodiceVoceSpon(const std::string& testo) {
  std::vector<std::string> pezzi;
  DividiStringa(testo, ".", pezzi);
  std::string codice;
  if (testo.rfind("UNICLASS", 0) == 0)
    codice = pezzi[0];
  else if (testo.find("N10/11") != std::string::npos)
    codice = AllineaDestra(pezzi[0], 6, '0');
  else
    codice = AllineaDestra(pezzi[0], 3, '0');
  // The numbers are padded to four digits, never cut: the 10 000th item of a
  // subsection must not take the code of its first.
  for (size_t i = 1; i < pezzi.size() && i <= 4; ++i)
    codice += "." + (pezzi[i].size() >= 4 ? pezzi[i] : AllineaDestra(pezzi[i], 4, '0'));
  SostituisciTutto("..", ".", codice);
  return codice;
}

void LeggiPrezzarioEN_Spon(const OpzioniEN_Spon&, const std::string& cartella, TExportLivelli& exp,
                           ContestoConversione& ctx) {
  if (!EsisteCartella(cartella))
    throw TarivoxError("La cartella \"" + cartella + "\" non esiste.").Proprio(mb::ICONERROR);
  const std::vector<std::string> files = FileXMLSpon(cartella);
  if (files.empty())
    throw TarivoxError("Non sono presenti file validi per la conversione").Proprio(mb::ICONERROR);

  for (const std::string& file : files) {
    ctx.ControllaAnnullamento();
    // One book at a time, read whole: the scanner walks it in place.
    const std::string testo = LeggiFile(file);
    try {
      LettoreSpon(file, testo, exp, ctx).Leggi();
    } catch (const TarivoxError& e) {
      throw e.ConLuogo(Luogo{file, "", 0, ""});
    }
  }
  // Once, after the last book: the general data and the level lists.
  exp.ScriviDatiGenerali();
  ctx.Completa();
}

void LeggiRigaEN_Spon(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioEN_Spon(OpzioniEN_Spon{}, r.sorgente, exp, ctx);
}

}  // namespace tarivox
