#include "EN/WEN_Spon.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>

#include "Platform/codepage.h"
#include "Platform/fileutil.h"
#include "Platform/messagesink.h"
#include "Platform/realtext.h"
#include "Platform/tarivoxerror.h"
#include "Shared/controls/numberformat.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/messaggi.h"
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

// A price text that is only dashes ("-", the en and em dashes of the code
// page, or the en dash's reference) stands for "no price".
bool SoloTrattini(std::string s) {
  SostituisciTutto(kTrattinoLungo, "", s);
  s = TrimTesto(s);
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](char c) { return c == '-' || c == '\x96' || c == '\x97'; });
}

// Blanks, TAB, line ends and the no-break space around a text.
std::string_view SenzaSpazi(std::string_view s) {
  auto spazio = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\xA0'; };
  while (!s.empty() && spazio(s.front())) s.remove_prefix(1);
  while (!s.empty() && spazio(s.back())) s.remove_suffix(1);
  return s;
}

// Numeric character references ("&#x2013;", "&#8211;") as the characters
// they stand for: a blank of any width is a blank, a character the code page
// lacks is "?". A "&#" that opens no reference stays as written.
std::string RisolviRiferimenti(const std::string& s) {
  if (s.find("&#") == std::string::npos) return s;
  std::string r;
  r.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    if (s.compare(i, 2, "&#") == 0) {
      const bool esa = i + 2 < s.size() && (s[i + 2] == 'x' || s[i + 2] == 'X');
      size_t j = i + (esa ? 3 : 2);
      char32_t c = 0;
      const size_t cifre = j;
      while (j < s.size() && j - cifre < 8 &&
             (std::isdigit(static_cast<unsigned char>(s[j])) ||
              (esa && std::isxdigit(static_cast<unsigned char>(s[j]))))) {
        const char d = s[j];
        c = c * (esa ? 16 : 10) +
            static_cast<char32_t>(std::isdigit(static_cast<unsigned char>(d)) ? d - '0' : (std::tolower(d) - 'a' + 10));
        ++j;
      }
      if (j > cifre && j < s.size() && s[j] == ';') {
        unsigned char b = '?';
        if ((c >= 0x2000 && c <= 0x200A) || c == 0x202F) b = ' ';
        else if (!UnicodeToCp1252(c, b)) b = '?';
        r += static_cast<char>(b);
        i = j + 1;
        continue;
      }
    }
    r += s[i++];
  }
  return r;
}

// The markers of a CDATA section around (or inside) a value are markup, not
// text.
std::string SenzaCDATA(std::string s) {
  SostituisciTutto("<![CDATA[", "", s);
  SostituisciTutto("]]>", "", s);
  return s;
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
  throw TarivoxError(TestoMessaggio(msg::en::MarkupInterrotto, {std::to_string(riga), std::to_string(colonna), cosa}),
                     Didascalia::Errore, Luogo{"", "", riga, ""}).Proprio(mb::ICONERROR);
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
        if (f == std::string_view::npos) MarkupRotto(x, i, TestoMessaggio(msg::en::SpecialeNonChiuso, {apre}));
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
    if (n >= x.size() || x[n] != '>') MarkupRotto(x, i, TestoMessaggio(msg::en::TagNonChiuso, {tag}));
    if (chiusura) {
      if (aperti.empty())
        MarkupRotto(x, i, TestoMessaggio(msg::en::ChiusoNonAperto, {tag}));
      if (aperti.back().first != tag) {
        const long rigaAperto = RigaColonna(x, aperti.back().second).first;
        MarkupRotto(x, i,
                    TestoMessaggio(msg::en::ChiusoAltroAperto,
                                   {tag, aperti.back().first, std::to_string(rigaAperto)}));
      }
      aperti.pop_back();
    } else {
      if (tag == "item") voci.push_back(long(i) + 1);
      if (x[n - 1] != '/') aperti.emplace_back(tag, i);
    }
    i = n + 1;
  }
  if (!aperti.empty())
    MarkupRotto(x, aperti.back().second, TestoMessaggio(msg::en::ApertoNonChiuso, {aperti.back().first}));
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
      const std::string nome = Nome("library_name", lib);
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
        MarkupRotto(x_, size_t(voci[k] - 1), TestoMessaggio(msg::en::VoceFuoriSottosezione));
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
    return SenzaCDATA(std::move(v));
  }

  // A heading's name as users read it.
  std::string Nome(std::string_view nome, const Finestra& padre) { return RisolviRiferimenti(Testo(nome, padre)); }

  void LeggiSezioni(const Finestra& lib) {
    contatore_ = 0;
    long da = lib.inizio + 1;  // past the library's own "<"
    Finestra sez;
    while (Trova("section", da, lib.fine, sez)) {
      ctx_.ControllaAnnullamento();
      const std::string nome = Nome("section_name", sez);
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
      const std::string nome = Nome("subsection_name", sub);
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
    const long riga = RigaColonna(x_, size_t(voce.inizio - 1)).first;
    int64_t livello = 0;
    bool tariffata = true;
    try {
      livello = attrDa > 0 ? LeggiAttributoXMLInt64("level", x_, 0, attrDa, attrA) : 0;
      tariffata = attrDa > 0 ? LeggiAttributoXMLBool("rated", x_, true, attrDa, attrA) : true;
    } catch (const TarivoxError& e) {
      throw e.ConLuogo(Luogo{"", "", riga, ""});  // the item's line
    }
    const std::string descrizione = Testo("item_description", voce);
    // A heading's text serves the items below it; a new heading clears the
    // texts of the levels under it.
    if (livello >= 1 && livello <= 4) {
      livelli_.t[livello] = descrizione;
      for (int l = static_cast<int>(livello) + 1; l <= 4; ++l) livelli_.t[l].clear();
    }
    // An item the book marks as not rated serves the items below it with
    // its text; one that carries a rate all the same is written too, so the
    // rate is not lost.
    if (!tariffata && !PortaTariffe(voce)) return;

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

    scartate_.clear();
    if (approssimato_) {
      // A rate that is empty, only a dash or no number is no rate: the
      // price is the mean of the rates there are, and a warning says so.
      auto tariffa = [&](const char* elemento) { return Tariffa(Testo(elemento, voce), elemento, true); };
      const std::optional<double> basso = tariffa("low_rate");
      const std::optional<double> alto = tariffa("high_rate");
      const double media = basso && alto ? (*basso + *alto) / 2 : basso ? *basso : alto ? *alto : 0;
      rec.Prezzo1 = ArrotondaComeFormato("0.2|0", media);
      rec.Prezzo2 = ArrotondaComeFormato("0.2|0", basso.value_or(0));
      rec.Prezzo3 = ArrotondaComeFormato("0.2|0", alto.value_or(0));
    } else {
      const std::string pc = Testo("pc_pounds", voce);
      const std::string manodopera = Testo("labour_pounds", voce);
      const std::string materiale = Testo("material_pounds", voce);
      std::string unita = Testo("unit", voce);
      for (const char* via : {"<sup>", "</sup>", "<sup/>", "&#x00A3;", "\r\n", "\t"}) SostituisciTutto(via, "", unita);
      rec.UnMisura = RisolviRiferimenti(unita);

      // The total is the text of the "b" element of "total_rate".
      std::string totale;
      Finestra tr;
      if (Trova("total_rate", voce.inizio, voce.fine, tr)) totale = SenzaCDATA(Testo("b", tr));

      const std::optional<double> vManodopera = Tariffa(manodopera, "labour_pounds");
      const std::optional<double> vMateriale = Tariffa(materiale, "material_pounds");
      // A range such as "12-15" is no number (a warning), never 12015.
      const std::optional<double> vTotale = Tariffa(totale, "total_rate");
      double prezzo = vManodopera.value_or(0) + vMateriale.value_or(0);
      // A total of "0" (or of dashes only, or none) sends the item to its PC
      // sum.
      const bool totaleZero = !vTotale || *vTotale == 0;
      if (prezzo == 0 && totaleZero) {
        const std::optional<double> vPc = Tariffa(pc, "pc_pounds");
        if (vPc) prezzo = *vPc;
        // No column gives the item a rate: it is written at 0, and said so.
        else if (scartate_.empty())
          scartate_.push_back({std::string(SenzaSpazi(RisolviRiferimenti(totale))), "total_rate"});
      } else if (prezzo == 0) {
        prezzo = *vTotale;
      }
      rec.Prezzo1 = ArrotondaComeFormato("0.2|0", prezzo);
    }
    // The warnings say what the item is written with: at 0, or at the price
    // of the rates that are there.
    for (const auto& [testo, elemento] : scartate_) {
      const Luogo dove{file_, "", riga, elemento};
      const std::string prezzo = RealToText(rec.Prezzo1);
      if (testo.empty())
        ctx_.Avviso(TestoMessaggio(msg::en::TariffaVuota, {codice, prezzo}) + " (" + TestoLuogo(dove) + ")");
      else if (rec.Prezzo1 == 0)
        AvvisaPrezzoNonNumero(ctx_, testo, codice, dove);
      else
        ctx_.Avviso(TestoMessaggio(msg::en::TariffaEsclusa, {testo, codice, prezzo}) + " (" + TestoLuogo(dove) +
                    ")");
    }

    std::string& d = rec.DesEstesa;
    for (const char* via : {"<head />", "<head/>", "&#x2009;", "&#x00D7;"}) SostituisciTutto(via, " ", d);
    for (const char* via : {"<sup>", "</sup>", "<sup/>"}) SostituisciTutto(via, "", d);
    // The en dash however its reference is written.
    for (const char* trattino : {kTrattinoLungo, "&#X2013;", "&#8211;"}) SostituisciTutto(trattino, "-", d);
    SostituisciTutto("&#x2019;", "'", d);
    SostituisciTutto("&#x2018;", "'", d);
    SostituisciTutto("&#x00A3;", "\xA3", d);
    SostituisciTutto(" ;", ";", d);
    // A line break is a blank, in a book saved with LF or CR alone too.
    SostituisciTutto("\r\n", " ", d);
    SostituisciTutto("\n", " ", d);
    SostituisciTutto("\r", " ", d);
    SostituisciTutto("\t", " ", d);
    if (d.compare(0, 3, " - ") == 0) d.erase(0, 3);
    d = SenzaCDATA(RisolviRiferimenti(d));

    ScriviVoce(exp_, ctx_);
  }

  // A rate read by the English rule. No rate (nullopt) for an empty text
  // or one of dashes only, noted for a warning when `avvisaSeManca`; a text
  // that is still no number is no rate too, always noted.
  std::optional<double> Tariffa(const std::string& grezzo, const char* elemento, bool avvisaSeManca = false) {
    const std::string testo = RisolviRiferimenti(grezzo);
    const std::string_view t = SenzaSpazi(testo);
    const bool manca = t.empty() || SoloTrattini(std::string(t));
    std::optional<double> v;
    if (!manca) v = NumeroInglese(t);
    if (!v && (!manca || avvisaSeManca)) scartate_.push_back({std::string(t), elemento});
    return v;
  }

  // Whether an item holds a rate in any of its rate elements (a text that
  // is neither empty nor only dashes).
  bool PortaTariffe(const Finestra& voce) {
    for (const char* elemento : {"low_rate", "high_rate", "pc_pounds", "labour_pounds", "material_pounds"}) {
      const std::string t = RisolviRiferimenti(Testo(elemento, voce));
      const std::string_view s = SenzaSpazi(t);
      if (!s.empty() && !SoloTrattini(std::string(s))) return true;
    }
    Finestra tr;
    if (Trova("total_rate", voce.inizio, voce.fine, tr)) {
      const std::string t = RisolviRiferimenti(SenzaCDATA(Testo("b", tr)));
      const std::string_view s = SenzaSpazi(t);
      if (!s.empty() && !SoloTrattini(std::string(s))) return true;
    }
    return false;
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
  // The rate texts of the current item that gave no number, with their
  // elements.
  std::vector<std::pair<std::string, std::string>> scartate_;
  // Scratch positions of the scanner's calls.
  long i_ = 0, f_ = 0;
  // The attribute text of the element found last by Trova.
  long attrDa_ = 0, attrA_ = 0;
};

}  // namespace

std::string TestoUtf8Libro(std::string testo) {
  if (testo.rfind("\xEF\xBB\xBF", 0) == 0) testo.erase(0, 3);  // the mark is not text
  // The encoding the declaration names, if any.
  std::string codifica;
  if (testo.rfind("<?xml", 0) == 0) {
    const size_t fine = testo.find("?>");
    const std::string dichiarazione = testo.substr(0, fine);
    const size_t e = dichiarazione.find("encoding");
    if (e != std::string::npos) {
      size_t q = dichiarazione.find_first_of("\"'", e);
      if (q != std::string::npos) {
        const size_t q2 = dichiarazione.find(dichiarazione[q], q + 1);
        if (q2 != std::string::npos) codifica = dichiarazione.substr(q + 1, q2 - q - 1);
      }
    }
  }
  std::string minuscola = codifica;
  for (char& c : minuscola) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const char* const kCodePage[] = {"windows-1252", "cp1252", "iso-8859-1", "iso8859-1", "latin1",
                                          "latin-1", "iso-8859-15", "us-ascii", "ascii"};
  const bool codePage = std::any_of(std::begin(kCodePage), std::end(kCodePage),
                                    [&](const char* c) { return minuscola == c; });
  if (codePage) return Cp1252ToUtf8(testo);
  if (!minuscola.empty() && minuscola != "utf-8" && minuscola != "utf8")
    throw TarivoxError(TestoMessaggio(msg::en::CodificaNonSupportata, {codifica})).Proprio(mb::ICONERROR);
  // UTF-8, declared or not: a byte that does not decode ends the run naming
  // the element it stands in, never a value read as empty.
  for (size_t i = 0; i < testo.size();) {
    const unsigned char b = static_cast<unsigned char>(testo[i]);
    const size_t n = b < 0x80 ? 1 : (b >= 0xC2 && b <= 0xDF) ? 2 : (b >= 0xE0 && b <= 0xEF) ? 3
                                   : (b >= 0xF0 && b <= 0xF4) ? 4 : 0;
    bool buono = n > 0 && i + n <= testo.size();
    for (size_t k = 1; buono && k < n; ++k) buono = (static_cast<unsigned char>(testo[i + k]) & 0xC0) == 0x80;
    if (buono && n > 1 && !IsValidUtf8(std::string_view(testo).substr(i, n))) buono = false;
    if (!buono) {
      // The element the byte stands in: the name of the last start tag before it.
      std::string elemento;
      for (size_t p = testo.rfind('<', i); p != std::string::npos && p > 0; p = testo.rfind('<', p - 1)) {
        if (p + 1 < testo.size() && testo[p + 1] != '/' && testo[p + 1] != '!' && testo[p + 1] != '?') {
          size_t f = p + 1;
          while (f < testo.size() && testo[f] != '>' && testo[f] != '/' && static_cast<unsigned char>(testo[f]) > ' ')
            ++f;
          elemento = testo.substr(p + 1, f - p - 1);
          break;
        }
      }
      const auto [riga, colonna] = RigaColonna(testo, i);
      (void)colonna;
      throw TarivoxError(TestoMessaggio(msg::en::TestoNonUtf8, {elemento, std::to_string(riga),
                                                                codifica.empty() ? "UTF-8" : codifica}),
                         Didascalia::Errore, Luogo{"", "", riga, elemento}).Proprio(mb::ICONERROR);
    }
    i += n;
  }
  return testo;
}

std::optional<double> NumeroInglese(std::string_view testo) {
  std::string_view s = SenzaSpazi(testo);
  if (!s.empty() && s.front() == '\xA3') s = SenzaSpazi(s.substr(1));  // the pound sign
  bool negativo = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negativo = s.front() == '-';
    s.remove_prefix(1);
  }
  std::string cifre;
  size_t i = 0, gruppo = 0;
  bool gruppi = false;
  while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == ',')) {
    if (s[i] == ',') {
      // A comma groups thousands: one to three digits before the first, then
      // groups of exactly three.
      if (gruppo == 0 || (gruppi ? gruppo != 3 : gruppo > 3)) return std::nullopt;
      gruppi = true;
      gruppo = 0;
    } else {
      cifre += s[i];
      ++gruppo;
    }
    ++i;
  }
  if (gruppi && gruppo != 3) return std::nullopt;
  if (i < s.size() && s[i] == '.') {
    cifre += '.';
    ++i;
    const size_t inizio = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) cifre += s[i++];
    if (i == inizio && cifre.size() == 1) return std::nullopt;
  }
  if (i != s.size() || cifre.empty() || cifre == ".") return std::nullopt;
  long double v = 0;
  if (!TextToReal(cifre, v)) return std::nullopt;
  const double d = static_cast<double>(negativo ? -v : v);
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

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
    throw TarivoxError(TestoMessaggio(msg::CartellaNonEsiste, {cartella})).Proprio(mb::ICONERROR);
  const std::vector<std::string> files = FileXMLSpon(cartella);
  if (files.empty())
    throw TarivoxError(TestoMessaggio(msg::NessunFileValido)).Proprio(mb::ICONERROR);

  for (const std::string& file : files) {
    ctx.ControllaAnnullamento();
    // One book at a time, read whole: the scanner walks it in place.
    try {
      const std::string testo = TestoUtf8Libro(LeggiFile(file));
      LettoreSpon(file, testo, exp, ctx).Leggi();
    } catch (const TarivoxError& e) {
      throw e.ConLuogo(Luogo{file, "", 0, ""});
    }
  }
  // Once, after the last book: the general data and the level lists.
  exp.ScriviDatiGenerali();
  ctx.Completa();
}

}  // namespace tarivox
