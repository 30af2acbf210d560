#include "FR/WFR_Batiprix.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <unordered_set>

#include "Platform/codepage.h"
#include "Platform/fileutil.h"
#include "Platform/messagesink.h"
#include "Platform/realtext.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/dateserial.h"
#include "Shared/core/exportxqxe.h"
#include "Shared/core/lettura.h"
#include "Shared/core/routines.h"
#include "Shared/core/xmltext.h"

namespace tarivox {

namespace {

const std::string kVuoto;
const std::vector<std::size_t> kNessuno;

// Field-by-field comparison ignoring letter case: the edition's lists were
// sorted on the record text with the separator before every printable
// character, which is what comparing the fields in turn gives.
int ConfrontaCampi(const TabellaBatiprix::Record& a, const TabellaBatiprix::Record& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::string& x = a[i];
    const std::string& y = b[i];
    const std::size_t m = std::min(x.size(), y.size());
    for (std::size_t k = 0; k < m; ++k) {
      const auto cx = static_cast<unsigned char>(MaiuscolaCp1252(x[k]));
      const auto cy = static_cast<unsigned char>(MaiuscolaCp1252(y[k]));
      if (cx != cy) return cx < cy ? -1 : 1;
    }
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return 0;
}

}  // namespace

// --- Tables ------------------------------------------------------------------

TabellaBatiprix TabellaBatiprix::DaTesto(std::string_view testo, const std::string& nome, ContestoConversione* ctx,
                                         const std::string& file) {
  TabellaBatiprix t;
  t.nome_ = nome;
  t.file_ = file;
  // A table saved by a Unicode editor starts with a byte-order mark: the
  // mark is not part of the first key, and the text after it is UTF-8, read
  // into the code page like every other table. A table without the mark
  // whose bytes are UTF-8 with letters beyond ASCII is UTF-8 too (French
  // text in the code page is never valid UTF-8); bytes after a mark that
  // are not UTF-8 are the code page's.
  const bool segno = testo.substr(0, 3) == "\xEF\xBB\xBF";
  if (segno) testo.remove_prefix(3);
  const bool oltreAscii =
      std::any_of(testo.begin(), testo.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  const bool utf8 = (segno || oltreAscii) && IsValidUtf8(testo);
  std::vector<Record> righe;
  std::vector<long> linee;
  long linea = 0;
  std::size_t i = 0;
  while (i < testo.size()) {
    if (ctx) ctx->ControllaAnnullamento();
    std::size_t fine = i;
    while (fine < testo.size() && testo[fine] != '\r' && testo[fine] != '\n') ++fine;
    ++linea;
    // A line of blanks, a DOS end-of-file mark or a record of empty fields
    // holds no data: passed over like an empty line.
    std::string_view riga = testo.substr(i, fine - i);
    // Line ends are the same bytes in both encodings: a UTF-8 table is
    // turned into the code page a line at a time, and a line with
    // characters the code page lacks (written "?") is named.
    std::string rigaCp;
    if (utf8) {
      rigaCp = Utf8ToCp1252(riga);
      if (ctx && Cp1252ToUtf8(rigaCp) != riga)
        ctx->Avviso(TestoMessaggio(msg::fr::CaratteriFuoriCodePage, {std::to_string(linea), nome}) + " (" +
                    TestoLuogo(Luogo{file, nome, linea, {}}) + ")");
      riga = rigaCp;
    }
    const bool vuota = std::all_of(riga.begin(), riga.end(),
                                   [](char c) { return c == ' ' || c == '\t' || c == '\x1A' || c == '|'; });
    if (!vuota) {
      Record r;
      DividiStringa(riga, "|", r);
      righe.push_back(std::move(r));
      linee.push_back(linea);
    }
    // A line ends at CR, at LF or at CR LF.
    if (fine < testo.size() && testo[fine] == '\r' && fine + 1 < testo.size() && testo[fine + 1] == '\n') ++fine;
    i = fine + 1;
  }
  std::vector<std::size_t> ordine(righe.size());
  for (std::size_t k = 0; k < ordine.size(); ++k) ordine[k] = k;
  std::stable_sort(ordine.begin(), ordine.end(),
                   [&](std::size_t a, std::size_t b) { return ConfrontaCampi(righe[a], righe[b]) < 0; });
  t.righe_.reserve(righe.size());
  t.linee_.reserve(righe.size());
  for (std::size_t k : ordine) {
    t.righe_.push_back(std::move(righe[k]));
    t.linee_.push_back(linee[k]);
  }
  // Keys are exact: a key differing only in letter case is another key.
  for (std::size_t k = 0; k < t.righe_.size(); ++k) t.indice_[t.righe_[k][0]].push_back(k);
  return t;
}

const std::string& TabellaBatiprix::Campo(std::size_t riga, std::size_t campo) const {
  const Record& r = righe_.at(riga);
  return campo < r.size() ? r[campo] : kVuoto;
}

long TabellaBatiprix::Trova(const std::string& chiave) const {
  const auto it = indice_.find(chiave);
  return it == indice_.end() ? -1 : static_cast<long>(it->second.front());
}

const std::vector<std::size_t>& TabellaBatiprix::Tutti(const std::string& chiave) const {
  const auto it = indice_.find(chiave);
  return it == indice_.end() ? kNessuno : it->second;
}

TabellaBatiprix CaricaTabellaBatiprix(const std::string& cartella, const std::string& nome, ContestoConversione* ctx) {
  const std::string file = nome + ".seq";
  const std::string percorso = TrovaIgnorandoMaiuscole(cartella, file);
  // A table the folder lacks is the user's to mend: said in the program's
  // own words, naming the table and the folder.
  if (percorso.empty() || !EsisteFile(percorso))
    throw TarivoxError(TestoMessaggio(msg::fr::TabellaMancante, {CartellaConBarra(cartella), file}))
        .Proprio(mb::ICONERROR);
  return TabellaBatiprix::DaTesto(LeggiFile(percorso), nome, ctx, percorso);
}

void CaricaTabelleBatiprix(const std::string& cartella, bool baseCompleta, TabelleBatiprix& t,
                           ContestoConversione& ctx) {
  struct Voce {
    const char* nome;
    TabellaBatiprix TabelleBatiprix::* tabella;
    bool soloBase;
  };
  // The edition's load order; CE was read when the edition was chosen.
  static const Voce kTabelle[] = {
      {"MACR_MACR", &TabelleBatiprix::MACR_MACR, true},
      {"MACR_OUVR", &TabelleBatiprix::MACR_OUVR, true},
      {"MATE", &TabelleBatiprix::MATE, false},
      {"MATE_FAMI", &TabelleBatiprix::MATE_FAMI, false},
      {"MATE_GENR", &TabelleBatiprix::MATE_GENR, false},
      {"OUVR_COMPO", &TabelleBatiprix::OUVR_COMPO, false},
      {"OUVR_FAMI", &TabelleBatiprix::OUVR_FAMI, false},
      {"OUVR_LIST_MAT", &TabelleBatiprix::OUVR_LIST_MAT, false},
      {"OUVR_OUVR", &TabelleBatiprix::OUVR_OUVR, false},
      {"TEXT_FAMI", &TabelleBatiprix::TEXT_FAMI, false},
      {"TEXT_CE", &TabelleBatiprix::TEXT_CE, false},
  };
  for (const Voce& v : kTabelle) {
    if (v.soloBase && !baseCompleta) continue;
    t.*(v.tabella) = CaricaTabellaBatiprix(cartella, v.nome, &ctx);
  }
}

// --- Editions and work packages -----------------------------------------------

const char* const kBaseCompleta = "Base chiffrage rapide offerte";

namespace {

struct Elemento {
  long inizio = 0, fine = 0, attrDa = 0, attrA = 0, contDa = 0, contA = 0;
};

bool TrovaElemento(std::string_view nome, std::string_view x, long da, long a, Elemento& e) {
  return TrovaElementoXML(nome, x, da, a, e.inizio, e.fine, e.attrDa, e.attrA, e.contDa, e.contA);
}

long Fine(std::string_view x) { return static_cast<long>(x.size()); }

}  // namespace

std::vector<std::string> ElencaManifesti(const std::vector<std::string>& cartelle) {
  std::vector<std::string> out;
  // The same edition installed in two of the folders is one edition: a
  // manifest with the name and the bytes of one already listed is skipped.
  std::vector<std::pair<std::string, std::string>> visti;
  for (const std::string& c : cartelle) {
    if (c.empty()) continue;
    for (std::string& f : ElencaFile(c, "manifest-*.xml")) {
      std::string nome = f.substr(f.rfind('/') + 1), testo;
      try {
        testo = LeggiFile(f);
      } catch (const TarivoxError&) {
        // Unreadable: listed all the same; reading it later says why.
      }
      const std::pair<std::string, std::string> chiave{MaiuscoloCp1252(nome), std::move(testo)};
      if (std::find(visti.begin(), visti.end(), chiave) != visti.end()) continue;
      visti.push_back(chiave);
      out.push_back(std::move(f));
    }
  }
  return out;
}

std::string LeggiManifestoBatiprix(const std::string& percorso) {
  std::string testo = LeggiFile(percorso);
  if (testo.compare(0, 3, "\xEF\xBB\xBF") == 0) testo.erase(0, 3);
  // A manifest saved in the code page (and declared so) would lose its
  // accented lot names: its text is turned into the UTF-8 the reader takes.
  if (!IsValidUtf8(testo)) testo = Cp1252ToUtf8(testo);
  return testo;
}

std::string DescrizioneEdizione(std::string_view x) {
  Elemento ed;
  if (!TrovaElemento("edition", x, 1, Fine(x), ed)) return "";
  // Each child is looked for after the one before it.
  long da = ed.inizio;
  std::string parti[3];
  const char* const figli[3] = {"titre", "date_debut", "date_fin"};
  for (int i = 0; i < 3; ++i) {
    long in = 0, fi = 0;
    LeggiElementoXML(figli[i], x, "", da, ed.fine, in, fi, parti[i]);
    if (fi > 0) da = fi + 1;
  }
  return parti[0] + " ( " + parti[1] + " - " + parti[2] + " )";
}

std::vector<LottoBatiprix> LeggiLotti(std::string_view x) {
  std::vector<LottoBatiprix> lotti;
  long da = 1;
  Elemento lot;
  while (TrovaElemento("lot", x, da, Fine(x), lot)) {
    LottoBatiprix l;
    long li = 0, lf = 0;
    LeggiElementoXML("libelle", x, "", lot.inizio, lot.fine, li, lf, l.nome);
    long daCe = lf > 0 ? lf + 1 : lot.inizio + 1;
    Elemento ce;
    while (TrovaElemento("ce", x, daCe, lot.fine, ce)) {
      std::string codice;
      LeggiAttributoXML("code", x, "", ce.attrDa, ce.attrA, codice);
      l.codici.push_back(codice);
      daCe = ce.fine + 1;
    }
    lotti.push_back(std::move(l));
    da = lot.fine + 1;
  }
  return lotti;
}

std::vector<std::pair<std::string, std::string>> DescriviLotti(const std::vector<LottoBatiprix>& lotti,
                                                               std::string_view x) {
  std::vector<std::pair<std::string, std::string>> out;
  for (std::size_t i = 0; i < lotti.size(); ++i) {
    const LottoBatiprix& l = lotti[i];
    if (i + 1 == lotti.size()) {
      out.emplace_back("", std::string(", ") + kBaseCompleta);
      continue;
    }
    std::string descrizione;
    long da = 1;
    Elemento ce;
    while (!l.codici.empty() && TrovaElemento("ce", x, da, Fine(x), ce)) {
      da = ce.fine + 1;
      std::string codice;
      LeggiAttributoXML("code", x, "", ce.attrDa, ce.attrA, codice);
      if (std::find(l.codici.begin(), l.codici.end(), codice) == l.codici.end()) continue;
      if (ce.contDa > 0) {
        std::string etichetta;
        long li = 0, lf = 0;
        if (TestoElementoXML("libelle", x, ce.contDa, ce.contA, li, lf, etichetta))
          descrizione += (descrizione.empty() ? "" : ", ") + etichetta;
      }
      // The trades of a lot are listed in its order: the last one ends it.
      if (codice == l.codici.back()) break;
    }
    out.emplace_back(l.nome, descrizione);
  }
  return out;
}

std::vector<VoceLottoBatiprix> CaricaLotti(const std::vector<LottoBatiprix>& lotti, const TabellaBatiprix& ce) {
  std::vector<VoceLottoBatiprix> voci;
  for (std::size_t i = 0; i < lotti.size(); ++i) {
    const LottoBatiprix& l = lotti[i];
    for (std::size_t k = 0; k < l.codici.size(); ++k) {
      // The last lot is the full base: offered when every lot before it is.
      if (i + 1 == lotti.size() && voci.size() == i) {
        voci.push_back({kBaseCompleta, i, true});
        break;
      }
      if (ce.Trova(l.codici[k]) < 0) break;  // a trade the folder lacks: not offered
      if (k + 1 == l.codici.size() && l.nome != "BASE COMPLETE") voci.push_back({l.nome, i, false});
    }
  }
  // Two lots of one name are two entries the user tells apart, and the run
  // takes the lot of the entry chosen: a repeated text gets its number of
  // occurrence ("LOT 1 (2)").
  for (std::size_t i = 0; i < voci.size(); ++i) {
    auto uguale = [&](const std::string& t) {
      for (std::size_t k = 0; k < i; ++k)
        if (voci[k].testo == t) return true;
      return false;
    };
    if (!uguale(voci[i].testo)) continue;
    for (int n = 2;; ++n) {
      const std::string t = voci[i].testo + " (" + std::to_string(n) + ")";
      if (!uguale(t)) {
        voci[i].testo = t;
        break;
      }
    }
  }
  return voci;
}

std::string DescrizioneLotto(const VoceLottoBatiprix& voce,
                             const std::vector<std::pair<std::string, std::string>>& descrizioni) {
  // The entry's own lot, not the first lot of the same name.
  if (voce.baseCompleta) return kBaseCompleta;
  if (voce.lotto < descrizioni.size()) return voce.testo + ": " + MinuscoloCp1252(descrizioni[voce.lotto].second);
  return "";
}

std::string CommentoEdizione(std::string_view x) {
  std::string testo;
  long in = 0, fi = 0;
  LeggiElementoXML("commentaire", x, "", 1, Fine(x), in, fi, testo);
  SostituisciTutto("\r\n", "", testo);
  const std::size_t a = testo.find("<![CDATA[");
  if (a == std::string::npos) return "";
  const std::size_t da = a + 9;
  const std::size_t b = testo.find("]]>", da);
  return b == std::string::npos ? testo.substr(da) : testo.substr(da, b - da);
}

// --- Imports -------------------------------------------------------------------

int LivelloBatiprix::Aggiungi(const std::string& chiave, Voce v) {
  const auto [it, nuovo] = id_.emplace(chiave, static_cast<int>(voci_.size()) + 1);
  if (nuovo) voci_.push_back(std::move(v));
  return it->second;
}

int LivelloBatiprix::ID(const std::string& chiave) const {
  const auto it = id_.find(chiave);
  return it == id_.end() ? 0 : it->second;
}

bool FiltroLottoBatiprix::Passa(const std::string& codice) const {
  return !lotto || std::find(lotto->codici.begin(), lotto->codici.end(), codice) != lotto->codici.end();
}

namespace {

bool Spazio(char c) { return c == ' ' || c == '\t' || c == '\xA0'; }

// A field that is no number is the user's to mend: said in the program's
// own words, with its place.
long double NumeroTesto(const std::string& s, const Luogo& dove, std::string* testo = nullptr) {
  const std::optional<double> v = NumeroBatiprix(s, testo);
  if (!v) throw TarivoxError(TestoMessaggio(msg::fr::NonNumero, {s}), Didascalia::Errore, dove).Proprio(mb::ICONERROR);
  return *v;
}

}  // namespace

std::optional<double> NumeroBatiprix(std::string_view s, std::string* testo) {
  while (!s.empty() && Spazio(s.front())) s.remove_prefix(1);
  // A leading euro sign, as a price may be written.
  if (!s.empty() && s.front() == '\x80') s.remove_prefix(1);
  while (!s.empty() && Spazio(s.front())) s.remove_prefix(1);
  while (!s.empty() && Spazio(s.back())) s.remove_suffix(1);
  std::string t;
  std::size_t gruppo = 0;  // digits since the last blank between digits
  bool gruppi = false;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) t += s[i++];
  for (; i < s.size() && (IsCifra(s[i]) || Spazio(s[i])); ++i) {
    if (Spazio(s[i])) {
      // A blank groups thousands: one to three digits before the first,
      // then groups of exactly three.
      if (gruppo == 0 || (gruppi ? gruppo != 3 : gruppo > 3)) return std::nullopt;
      gruppi = true;
      gruppo = 0;
    } else {
      t += s[i];
      ++gruppo;
    }
  }
  if (gruppi && gruppo != 3) return std::nullopt;
  std::string_view resto = s.substr(i);
  // The decimal comma of a French number; "1,234.50" is not one.
  if (!resto.empty() && resto.front() == ',' && resto.find('.') == std::string_view::npos) {
    t += '.';
    resto.remove_prefix(1);
  } else if (gruppi && !resto.empty() && resto.front() != '.') {
    return std::nullopt;
  }
  t += resto;
  long double v = 0;
  if (t.empty() || !TextToReal(t, v) || !std::isfinite(static_cast<double>(v))) return std::nullopt;
  const double d = static_cast<double>(v);
  if (testo) {
    // Written as a plain decimal, so that its decimals are counted: "+3" is
    // "3", "1e-5" is "0.00001".
    if (t.find_first_of("eE") != std::string::npos) {
      char buf[400];
      const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
      t.assign(buf, r.ec == std::errc() ? r.ptr : buf);
    }
    if (!t.empty() && t.front() == '+') t.erase(0, 1);
    *testo = t;
  }
  return d;
}

std::string PercentualeCoefficiente(const std::string& coefficiente) {
  const double c = static_cast<double>(NumeroTesto(coefficiente, {}));
  // Rounded well below the precision of the source's coefficients, so that
  // 1.15 gives 15 and not 14.999999999999996.
  const double p = std::round((c - 1.0) * 100.0 * 1e9) / 1e9;
  return RealToText(p == 0 ? 0.0 : p);
}

std::string MisuraQuantita(const std::string& qtFonte, int& cifreIntere, int& cifreDecimali) {
  std::string qt;
  const long double v = NumeroTesto(qtFonte, {}, &qt);
  const long double intero = std::nearbyint(std::fabs(v));  // halves to even
  // The width is counted on a 64-bit whole number: a quantity beyond it is
  // no quantity of a cost analysis.
  if (!(intero < 1e19L))
    throw TarivoxError(TestoMessaggio(msg::fr::QuantitaTroppoGrande, {qtFonte}), Didascalia::Errore, Luogo{})
        .Proprio(mb::ICONERROR);
  const int cifre = static_cast<int>(std::to_string(static_cast<unsigned long long>(intero)).size());
  cifreIntere = std::max(cifreIntere, cifre);
  const std::size_t punto = qt.find('.');
  const int decimali = punto == std::string::npos ? 0 : static_cast<int>(qt.size() - punto - 1);
  cifreDecimali = std::max(cifreDecimali, decimali);
  return qt;
}

namespace {

const char* const kCodiceTassa = "000000000";

class Importatore {
 public:
  Importatore(const TabelleBatiprix& t, const FiltroLottoBatiprix& f, ImportazioneBatiprix& imp,
              ContestoConversione& ctx)
      : t_(t), f_(f), imp_(imp), ctx_(ctx), posMate_(t.MATE.Conta(), -1), posOpera_(t.OUVR_OUVR.Conta(), -1),
        conSottoOpere_(t.OUVR_OUVR.Conta(), false) {}

  void Esegui(bool baseCompleta) {
    long massimo = static_cast<long>(t_.CE.Conta() + t_.MATE_FAMI.Conta() + t_.MATE.Conta() + t_.OUVR_FAMI.Conta() +
                                     t_.OUVR_OUVR.Conta());
    if (baseCompleta) massimo += static_cast<long>(t_.MACR_MACR.Conta());
    ctx_.ImpostaMassimo(massimo);
    CapitoliMateriali();
    CapitoliOpere();
    ImportaVociMateriali();
    ImportaTasseCoefficienti();
    if (baseCompleta) ImportaVociMacroLavori();
    else ImportaVociFinite();
    RigheSenzaProprietario();
    if (baseCompleta) return;
    // A work whose family is missing has no trade to pass the lot's filter
    // by: unless another work brought it in as a sub-work, it is named.
    const TabellaBatiprix& oo = t_.OUVR_OUVR;
    for (std::size_t i = 0; i < oo.Conta(); ++i)
      if (posOpera_[i] < 0 && t_.OUVR_FAMI.Trova(oo.Campo(i, 1)) < 0)
        ctx_.Avviso(TestoMessaggio(msg::fr::OperaSenzaFamiglia,
                                   {oo.Campo(i, 2), std::to_string(oo.Riga(i)), oo.Campo(i, 1)}));
  }

 private:
  // Rows of the composition tables that no rule places: their owner is not
  // in its table, or says it has no sub-works. The rows of a work outside
  // the chosen lot are the user's choice, and not named.
  void RigheSenzaProprietario() {
    const TabellaBatiprix& oo = t_.OUVR_OUVR;
    for (const TabellaBatiprix* t : {&t_.OUVR_LIST_MAT, &t_.OUVR_COMPO})
      for (std::size_t r = 0; r < t->Conta(); ++r)
        if (oo.Trova(t->Campo(r, 0)) < 0)
          ctx_.Avviso(TestoMessaggio(msg::fr::RigaSenzaOpera, {std::to_string(t->Riga(r)), t->Nome(), t->Campo(r, 0)}));
    const TabellaBatiprix& oc = t_.OUVR_COMPO;
    for (std::size_t r = 0; r < oc.Conta(); ++r) {
      const long w = oo.Trova(oc.Campo(r, 0));
      if (w >= 0 && posOpera_[std::size_t(w)] >= 0 && !conSottoOpere_[std::size_t(w)])
        ctx_.Avviso(TestoMessaggio(msg::fr::SottoOperaNonAmmessa, {std::to_string(oc.Riga(r)), oo.Campo(std::size_t(w), 2)}));
    }
    const TabellaBatiprix& mo = t_.MACR_OUVR;
    for (std::size_t r = 0; r < mo.Conta(); ++r)
      if (t_.MACR_MACR.Trova(mo.Campo(r, 0)) < 0)
        ctx_.Avviso(TestoMessaggio(msg::fr::RigaSenzaMacro, {std::to_string(mo.Riga(r)), mo.Campo(r, 0)}));
  }

  void Passo() {
    ctx_.ControllaAnnullamento();
    ctx_.Avanza();
  }

  Luogo Dove(const TabellaBatiprix& t, std::size_t i, int campo) const {
    return Luogo{t.File(), t.Nome(), t.Riga(i), std::to_string(campo)};
  }
  // A field that does not convert never ends the run: the record is
  // written with what it has, and a run warning names it and its place.
  void Avvisa(const Messaggio& m, std::initializer_list<std::string_view> parti, const Luogo& dove) const {
    ctx_.Avviso(TestoMessaggio(m, parti) + " (" + TestoLuogo(dove) + ")");
  }
  // A number of the item `codice`: an empty field is 0; a text that is no
  // number is 0 with a warning.
  double Numero(const TabellaBatiprix& t, std::size_t i, int campo, const std::string& codice) const {
    const std::string& s = t.Campo(i, campo);
    if (std::all_of(s.begin(), s.end(), Spazio)) return 0;
    const std::optional<double> v = NumeroBatiprix(s);
    if (!v) Avvisa(msg::fr::CampoNonNumero, {s, codice}, Dove(t, i, campo));
    return v.value_or(0);
  }
  // The price of the item `codice`: an empty field is 0; a text that is no
  // number is 0 too, and a run warning names the item and the text.
  double Prezzo(const TabellaBatiprix& t, std::size_t i, int campo, const std::string& codice) const {
    const std::string& s = t.Campo(i, campo);
    if (std::all_of(s.begin(), s.end(), Spazio)) return 0;
    const std::optional<double> v = NumeroBatiprix(s);
    if (!v) AvvisaPrezzoNonNumero(ctx_, s, codice, Dove(t, i, campo));
    return v.value_or(0);
  }
  // "DD/MM/YYYY", as the tables write their dates; a record that has none
  // (an empty field, or one field short) is written without a date.
  double Data(const TabellaBatiprix& t, std::size_t i, int campo, const std::string& codice) const {
    const std::string& s = t.Campo(i, campo);
    if (s.empty()) return 0;
    int g = 0, m = 0, a = 0;
    double seriale = 0;
    bool ok = s.size() == 10 && s[2] == '/' && s[5] == '/';
    for (std::size_t k = 0; ok && k < s.size(); ++k)
      if (k != 2 && k != 5) ok = IsCifra(s[k]);
    if (ok) {
      g = std::stoi(s.substr(0, 2));
      m = std::stoi(s.substr(3, 2));
      a = std::stoi(s.substr(6, 4));
      ok = DateToSerial(a, m, g, seriale);
    }
    if (!ok) {
      Avvisa(msg::fr::DataNonValida, {s, codice}, Dove(t, i, campo));
      return 0;
    }
    return seriale;
  }
  // An empty field is false (no sub-works).
  bool Booleano(const TabellaBatiprix& t, std::size_t i, int campo, const std::string& codice) const {
    const std::string s = MaiuscoloCp1252(t.Campo(i, campo));
    if (s == "1" || s == "TRUE") return true;
    if (s == "0" || s == "FALSE" || s.empty()) return false;
    Avvisa(msg::fr::BooleanoNonValido, {t.Campo(i, campo), codice}, Dove(t, i, campo));
    return false;
  }
  // Hours: an empty field is no hours.
  double Ore(const TabellaBatiprix& t, std::size_t i, int campo, const std::string& codice) const {
    return Numero(t, i, campo, codice);
  }
  static std::string SenzaSansObjet(const std::string& s) {
    return MaiuscoloCp1252(s) == "SANS OBJET" ? std::string() : s;
  }
  std::string Testo(const TabellaBatiprix& t, const std::string& chiave) const {
    const long r = t.Trova(chiave);
    return r < 0 ? std::string() : t.Campo(static_cast<std::size_t>(r), 1);
  }

  int Aggiungi(VoceBatiprix v) {
    imp_.Voci.push_back(std::move(v));
    return static_cast<int>(imp_.Voci.size()) - 1;
  }
  static int ID(int posizione) { return posizione + 2; }

  void CapitoliMateriali() {
    const TabellaBatiprix& mf = t_.MATE_FAMI;
    for (std::size_t i = 0; i < mf.Conta(); ++i) {
      Passo();
      const std::string& livello = mf.Campo(i, 3);
      LivelloBatiprix* l = livello == "3"   ? &imp_.SubCapitoli
                           : livello == "2" ? &imp_.Capitoli
                           : livello == "1" ? &imp_.SuperCapitoli
                                            : nullptr;
      if (l) l->Aggiungi(mf.Campo(i, 0), {mf.Campo(i, 0), mf.Campo(i, 2), ""});
    }
  }

  void CapitoliOpere() {
    const TabellaBatiprix& of = t_.OUVR_FAMI;
    for (std::size_t i = 0; i < of.Conta(); ++i) {
      Passo();
      if (f_.Passa(of.Campo(i, 1))) CapitoloOpera(i);
    }
  }

  // The chapter (level "2", with its trade's super-chapter at the top of
  // the tree) or sub-chapter (level "3") of the work family at `i`.
  void CapitoloOpera(std::size_t i) {
    const TabellaBatiprix& of = t_.OUVR_FAMI;
    const std::string& ce = of.Campo(i, 1);
    const std::string& codice = of.Campo(i, 0);
    const std::string& livello = of.Campo(i, 4);
    if (livello == "2") {
      if (of.Campo(i, 2) == "-1") imp_.SuperCapitoli.Aggiungi("_" + ce, {ce, Testo(t_.CE, ce), Testo(t_.TEXT_CE, ce)});
      imp_.Capitoli.Aggiungi(codice, {codice, of.Campo(i, 3), Testo(t_.TEXT_FAMI, codice)});
    } else if (livello == "3") {
      imp_.SubCapitoli.Aggiungi(codice, {codice, of.Campo(i, 3), Testo(t_.TEXT_FAMI, codice)});
    }
  }

  void ImportaVociMateriali() {
    const TabellaBatiprix& m = t_.MATE;
    const TabellaBatiprix& mf = t_.MATE_FAMI;
    // A missing family ends the walk up the tree: the levels above are none.
    auto su = [&](long r, int campo) { return r < 0 ? -1L : mf.Trova(mf.Campo(std::size_t(r), campo)); };
    for (std::size_t i = 0; i < m.Conta(); ++i) {
      Passo();
      VoceBatiprix v;
      const long f = mf.Trova(m.Campo(i, 1));
      const std::string famiglia = f >= 0 && mf.Campo(std::size_t(f), 4) == "1" ? mf.Campo(std::size_t(f), 2) : "";
      const long p = su(f, 1);
      const std::string padre = p >= 0 && mf.Campo(std::size_t(p), 3) == "4" ? mf.Campo(std::size_t(p), 2) : "";
      const long s = su(p, 1), c = su(s, 1), tt = su(c, 1);
      v.IDSbCap = s >= 0 ? imp_.SubCapitoli.ID(mf.Campo(std::size_t(s), 0)) : 0;
      v.IDCap = c >= 0 ? imp_.Capitoli.ID(mf.Campo(std::size_t(c), 0)) : 0;
      v.IDSpCap = tt >= 0 ? imp_.SuperCapitoli.ID(mf.Campo(std::size_t(tt), 0)) : 0;
      v.Tariffa = m.Campo(i, 2);
      v.DesRidotta = padre + " " + famiglia + " " + m.Campo(i, 4);
      v.DesEstesa = v.DesRidotta;
      v.UnMisura = m.Campo(i, 3);
      v.Prezzo1 = Prezzo(m, i, 6, v.Tariffa);
      v.Data = Data(m, i, 7, v.Tariffa);
      const std::string& tipo = m.Campo(i, 5);
      Numero(m, i, 5, v.Tariffa);  // a kind that is not a number is named
      v.TipoRisorsa = tipo == "1" ? 2 : tipo == "2" ? 3 : 0;
      posMate_[i] = Aggiungi(std::move(v));
    }
  }

  void ImportaTasseCoefficienti() {
    const TabellaBatiprix& ce = t_.CE;
    for (std::size_t i = 0; i < ce.Conta(); ++i) {
      Passo();
      if (f_.Passa(ce.Campo(i, 0))) Tasse(i);
    }
  }

  // The chapters and the four rate items of the trade at `i` of CE, once.
  void Tasse(std::size_t i) {
    const TabellaBatiprix& ce = t_.CE;
    const std::string& codice = ce.Campo(i, 0);
    if (!tasseFatte_.insert(i).second) return;
    const int spCap = imp_.SuperCapitoli.Aggiungi("_" + codice, {codice, ce.Campo(i, 1), ""});
    const int cap = imp_.Capitoli.Aggiungi(codice, {codice, "Taux horaire et Coeff frais", ""});
    struct Tassa {
      const char* suffisso;
      std::string descrizione;
      const char* misura;
      int campoPrezzo;  // -1: no price
    };
    const Tassa tasse[4] = {
        {"THA", "Taux horaire Atelier", "H", 2},
        {"THC", "Taux horaire Chantier", "H", 3},
        {"MOA", "Coeff g\xE9n\xE9raux Main d'ouvre Atelier: " + ce.Campo(i, 4), "-", -1},
        {"MOC", "Coeff g\xE9n\xE9raux Main d'ouvre Chantier: " + ce.Campo(i, 4), "-", -1},
    };
    for (const Tassa& t : tasse) {
      // A fresh item: no analysis, no date, resource kind 0.
      VoceBatiprix v;
      v.Tariffa = codice + kCodiceTassa + t.suffisso;
      v.DesRidotta = t.descrizione;
      v.DesEstesa = t.descrizione;
      v.UnMisura = t.misura;
      v.Prezzo1 = t.campoPrezzo < 0 ? 0 : Prezzo(ce, i, t.campoPrezzo, v.Tariffa);
      v.IDSpCap = spCap;
      v.IDCap = cap;
      const std::string tariffa = v.Tariffa;
      const int pos = Aggiungi(std::move(v));
      posTassa_.emplace(tariffa, pos);
    }
  }

  void ImportaVociFinite() {
    const TabellaBatiprix& oo = t_.OUVR_OUVR;
    for (std::size_t i = 0; i < oo.Conta(); ++i) {
      Passo();
      const long f = t_.OUVR_FAMI.Trova(oo.Campo(i, 1));
      if (f >= 0 && f_.Passa(t_.OUVR_FAMI.Campo(std::size_t(f), 1))) ImportaVoceFinita(i);
    }
  }

  // The family texts and chapter IDs of an item of the work family `codice`.
  void Famiglia(const std::string& codice, VoceBatiprix& v, std::string& etichetta, std::string& testo) {
    const TabellaBatiprix& of = t_.OUVR_FAMI;
    const long f = of.Trova(codice);
    if (f >= 0 && of.Campo(std::size_t(f), 4) == "4") {
      testo = SenzaSansObjet(Testo(t_.TEXT_FAMI, codice));
      etichetta = SenzaSansObjet(of.Campo(std::size_t(f), 3));
    }
    const long s = f >= 0 ? of.Trova(of.Campo(std::size_t(f), 2)) : -1;
    const long c = s >= 0 ? of.Trova(of.Campo(std::size_t(s), 2)) : -1;
    // A sub-work of a trade outside the lot keeps its chapters: they are
    // added as the lot's own were (nothing changes for a chapter there).
    if (c >= 0) CapitoloOpera(std::size_t(c));
    if (s >= 0) CapitoloOpera(std::size_t(s));
    v.IDSbCap = s >= 0 ? imp_.SubCapitoli.ID(of.Campo(std::size_t(s), 0)) : 0;
    v.IDCap = c >= 0 ? imp_.Capitoli.ID(of.Campo(std::size_t(c), 0)) : 0;
    v.IDSpCap = c >= 0 ? imp_.SuperCapitoli.ID("_" + of.Campo(std::size_t(c), 1)) : 0;
  }

  // The trade of the work family `codice`; -1 when there is none.
  long Mestiere(const std::string& codice) const {
    const long f = t_.OUVR_FAMI.Trova(codice);
    return f < 0 ? -1 : t_.CE.Trova(t_.OUVR_FAMI.Campo(std::size_t(f), 1));
  }

  // A row of the item `codice` whose quantity is field `campo` of record
  // `riga` of `t`; a quantity that is no number gives the row quantity 0,
  // with a warning.
  void Rigo(std::vector<RigoBatiprix>& righi, const std::string& codice, int idep, const TabellaBatiprix& t,
            std::size_t riga, int campo, const std::string& prezzo = "0") {
    std::string qt;
    try {
      qt = MisuraQuantita(t.Campo(riga, campo), imp_.CifreIntere, imp_.CifreDecimali);
    } catch (const TarivoxError&) {
      Avvisa(msg::fr::QuantitaNonValida, {t.Campo(riga, campo), codice}, Dove(t, riga, campo));
      qt = "0";
    }
    RigoBatiprix r;
    r.IDEP = idep;
    r.Qt = qt;
    r.Prezzo = prezzo;
    righi.push_back(std::move(r));
  }

  void Testata(VoceBatiprix& v, long mestiere) {
    if (mestiere < 0) return;  // a work without its trade keeps "0"
    const std::size_t t = std::size_t(mestiere);
    for (const auto& [campo, valore] : {std::pair{6, &v.Spese}, std::pair{7, &v.Utili}}) {
      try {
        *valore = PercentualeCoefficiente(t_.CE.Campo(t, std::size_t(campo)));
      } catch (const TarivoxError&) {
        // Each trade's coefficient is named once, not at every work.
        if (coefficientiDetti_.insert({t, campo}).second)
          Avvisa(msg::fr::CoefficienteNonNumero, {t_.CE.Campo(t, std::size_t(campo)), t_.CE.Campo(t, 0)},
                 Dove(t_.CE, t, campo));
        *valore = "0";
      }
    }
  }

  // A finished work whose analysis is being built: its sub-works are
  // imported depth first, each before the next row of the work that names
  // it, on a stack of our own (chains of sub-works can be long).
  struct Cornice {
    std::size_t indice = 0;
    int pos = 0;
    std::vector<RigoBatiprix> righi;
    bool sottoOpere = false;
    double oreCantiere = 0, oreAtelier = 0;
    std::size_t prossima = 0;  // the next OUVR_COMPO record of the work
  };

  // Appends the work's item and its material rows; the work is known by its
  // key from now on, so that a sub-work referring back to it (or a code
  // shared with a material) does not import it again or take another
  // item's place.
  void Apri(std::size_t indice, std::vector<Cornice>& pila) {
    const TabellaBatiprix& oo = t_.OUVR_OUVR;
    VoceBatiprix v;
    std::string etichetta, testo;
    Famiglia(oo.Campo(indice, 1), v, etichetta, testo);
    v.Tariffa = oo.Campo(indice, 2);
    v.DesRidotta = etichetta + " " + oo.Campo(indice, 5);
    v.DesEstesa = testo + " " + oo.Campo(indice, 6);
    v.UnMisura = oo.Campo(indice, 4);
    v.Prezzo1 = Prezzo(oo, indice, 11, v.Tariffa);
    v.Data = Data(oo, indice, 12, v.Tariffa);
    v.Analisi = true;
    Cornice c;
    c.indice = indice;
    c.sottoOpere = Booleano(oo, indice, 3, oo.Campo(indice, 2));
    conSottoOpere_[indice] = c.sottoOpere;
    c.oreCantiere = Ore(oo, indice, 9, oo.Campo(indice, 2));
    c.oreAtelier = Ore(oo, indice, 10, oo.Campo(indice, 2));
    c.pos = Aggiungi(std::move(v));
    posOpera_[indice] = c.pos;
    for (std::size_t r : t_.OUVR_LIST_MAT.Tutti(oo.Campo(indice, 0))) {
      const long m = t_.MATE.Trova(t_.OUVR_LIST_MAT.Campo(r, 1));
      if (m < 0 || posMate_[std::size_t(m)] < 0) {
        ctx_.Avviso(TestoMessaggio(msg::fr::MaterialeMancante,
                                   {std::to_string(t_.OUVR_LIST_MAT.Riga(r)), t_.OUVR_LIST_MAT.Campo(r, 1),
                                    oo.Campo(indice, 2)}));
        continue;
      }
      Rigo(c.righi, oo.Campo(indice, 2), ID(posMate_[std::size_t(m)]), t_.OUVR_LIST_MAT, r, 2);
    }
    pila.push_back(std::move(c));
  }

  // The labour rows and the header, once every sub-work has its row.
  void Chiudi(Cornice& c) {
    const TabellaBatiprix& oo = t_.OUVR_OUVR;
    const long mestiere = Mestiere(oo.Campo(c.indice, 1));
    if (mestiere >= 0) {
      // A sub-work of a trade outside the lot brings its trade's rate items,
      // which its labour rows refer to.
      Tasse(std::size_t(mestiere));
      const std::string& ce = t_.CE.Campo(std::size_t(mestiere), 0);
      auto lavoro = [&](double ore, const char* suffisso, int campoOre, int campoPrezzo) {
        if (ore == 0) return;
        const auto it = posTassa_.find(ce + kCodiceTassa + suffisso);
        if (it == posTassa_.end()) return;
        // The row's price as the document writes it; a rate that is no
        // number is 0, as its rate item (whose warning names it).
        std::string prezzo;
        if (!NumeroBatiprix(t_.CE.Campo(std::size_t(mestiere), campoPrezzo), &prezzo)) prezzo = "0";
        Rigo(c.righi, oo.Campo(c.indice, 2), ID(it->second), oo, c.indice, campoOre, prezzo);
      };
      lavoro(c.oreCantiere, "THC", 9, 3);
      lavoro(c.oreAtelier, "THA", 10, 2);
    } else if (c.oreCantiere != 0 || c.oreAtelier != 0) {
      // Which link is missing: the family, or its trade.
      const bool famiglia = t_.OUVR_FAMI.Trova(oo.Campo(c.indice, 1)) >= 0;
      ctx_.Avviso(TestoMessaggio(famiglia ? msg::fr::OreSenzaMestiere : msg::fr::OreSenzaFamiglia,
                                 {oo.Campo(c.indice, 2), std::to_string(oo.Riga(c.indice)), oo.Campo(c.indice, 1)}));
    }
    VoceBatiprix& fatta = imp_.Voci[std::size_t(c.pos)];
    fatta.Righi = std::move(c.righi);
    Testata(fatta, mestiere);
  }

  // Imports the work at `indice` of OUVR_OUVR once; its position + 1.
  int ImportaVoceFinita(std::size_t indice) {
    if (posOpera_[indice] >= 0) return posOpera_[indice] + 1;
    const TabellaBatiprix& oo = t_.OUVR_OUVR;
    std::vector<Cornice> pila;
    Apri(indice, pila);
    const int pos = pila.back().pos;
    while (!pila.empty()) {
      ctx_.ControllaAnnullamento();
      Cornice& c = pila.back();
      const std::vector<std::size_t>& compo =
          c.sottoOpere ? t_.OUVR_COMPO.Tutti(oo.Campo(c.indice, 0)) : kNessuno;
      if (c.prossima < compo.size()) {
        const std::size_t r = compo[c.prossima];
        const long w = oo.Trova(t_.OUVR_COMPO.Campo(r, 1));
        if (w >= 0 && posOpera_[std::size_t(w)] < 0) {
          // A new sub-work: imported first; this record is taken again
          // when it is done.
          Apri(std::size_t(w), pila);
          continue;
        }
        if (w >= 0)
          Rigo(c.righi, oo.Campo(c.indice, 2), ID(posOpera_[std::size_t(w)]), t_.OUVR_COMPO, r, 2);
        else
          ctx_.Avviso(TestoMessaggio(msg::fr::SottoOperaMancante, {std::to_string(t_.OUVR_COMPO.Riga(r)),
                                                                    t_.OUVR_COMPO.Campo(r, 1), oo.Campo(c.indice, 2)}));
        ++c.prossima;
        continue;
      }
      Chiudi(c);
      pila.pop_back();
    }
    return pos + 1;
  }

  void ImportaVociMacroLavori() {
    const TabellaBatiprix& mm = t_.MACR_MACR;
    for (std::size_t i = 0; i < mm.Conta(); ++i) {
      Passo();
      VoceBatiprix v;
      std::string etichetta, testo;
      const std::string& famiglia = mm.Campo(i, 1);
      Famiglia(famiglia, v, etichetta, testo);
      v.Tariffa = mm.Campo(i, 2);
      v.DesRidotta = etichetta + " " + mm.Campo(i, 6);
      v.DesEstesa = testo + " " + mm.Campo(i, 7) + " " + mm.Campo(i, 8);
      v.UnMisura = mm.Campo(i, 3);
      v.Prezzo1 = Prezzo(mm, i, 9, v.Tariffa);
      v.Data = Data(mm, i, 4, v.Tariffa);
      v.Analisi = true;
      const int pos = Aggiungi(std::move(v));
      std::vector<RigoBatiprix> righi;
      for (std::size_t r : t_.MACR_OUVR.Tutti(mm.Campo(i, 0))) {
        const long w = t_.OUVR_OUVR.Trova(t_.MACR_OUVR.Campo(r, 1));
        if (w < 0) {
          ctx_.Avviso(TestoMessaggio(msg::fr::OperaMacroMancante, {std::to_string(t_.MACR_OUVR.Riga(r)),
                                                                    t_.MACR_OUVR.Campo(r, 1), mm.Campo(i, 2)}));
          continue;
        }
        const int id = ImportaVoceFinita(std::size_t(w)) + 1;
        Rigo(righi, mm.Campo(i, 2), id, t_.MACR_OUVR, r, 2);
      }
      VoceBatiprix& fatta = imp_.Voci[std::size_t(pos)];
      fatta.Righi = std::move(righi);
      Testata(fatta, Mestiere(famiglia));
    }
  }

  const TabelleBatiprix& t_;
  const FiltroLottoBatiprix& f_;
  ImportazioneBatiprix& imp_;
  ContestoConversione& ctx_;
  std::vector<int> posMate_;   // MATE record -> item position
  std::vector<int> posOpera_;  // OUVR_OUVR record -> item position
  std::vector<char> conSottoOpere_;  // OUVR_OUVR record -> its "has sub-works" field, once read
  std::unordered_map<std::string, int> posTassa_;  // rate item code -> item position
  std::unordered_set<std::size_t> tasseFatte_;     // CE records whose rate items are in the list
  std::set<std::pair<std::size_t, int>> coefficientiDetti_;  // CE record, field: named by a warning
};

}  // namespace

void ImportaBatiprix(const TabelleBatiprix& t, const FiltroLottoBatiprix& filtro, bool baseCompleta,
                     ImportazioneBatiprix& imp, ContestoConversione& ctx) {
  Importatore(t, filtro, imp, ctx).Esegui(baseCompleta);
}

// --- The document ----------------------------------------------------------------

namespace {

// A value as the templates take it: the program's one escaping of values.
std::string Valore(const std::string& s) { return EscapeXML(s); }

std::string N(long long n) { return std::to_string(n); }

}  // namespace

std::string TestoXQXEBatiprix(const ImportazioneBatiprix& imp, const std::string& lotto, ContestoConversione& ctx) {
  ctx.ImpostaMassimo(static_cast<long>(imp.Voci.size()));
  std::string t =
      "<?mso-application progid=\"Calcora.Document.XQXE\"?><QxeDocumento><CopyRight>";
  t += kCopyRightXQXE;
  // The format version the estimating product reads, and the recalculation
  // flags every run sets (0x80020000).
  t += "</CopyRight><TipoDocumento>0</TipoDocumento><TipoFormato>XMLQxe</TipoFormato><Versione>5.01</Versione>"
       "<SourceVersione></SourceVersione><SourceNome>Tarivox</SourceNome><FileNameDocumento></FileNameDocumento>"
       "<Fgs>" + N(RicalcoloAnalisi) + "</Fgs>"
       "<QxeDatiGenerali><QxeDGProgetto><QxeDGDatiGenerali><PercPrezzi>0</PercPrezzi><Comune> </Comune>"
       "<Provincia> </Provincia><Oggetto></Oggetto><Committente></Committente><Impresa></Impresa>"
       "<ParteOpera></ParteOpera><DesTarif>" + Valore("BATIPRIX - " + lotto) + "</DesTarif></QxeDGDatiGenerali>"
       "<QxeDGQuadroEconomico><NrOneriSicurezza>0</NrOneriSicurezza><NrSommeADisposizione>0</NrSommeADisposizione>"
       "<QxeDGQE></QxeDGQE></QxeDGQuadroEconomico></QxeDGProgetto><QxeDGCapitoliCategorie><QxeDGSuperCapitoli>";
  const auto& sc = imp.SuperCapitoli.Voci();
  for (std::size_t i = 0; i < sc.size(); ++i)
    t += "<DGSuperCapitoliItem ID=\"" + N(long(i) + 1) + "\" ><Codice>" + Valore(sc[i].Codice) + "</Codice><DesSintetica>" +
         Valore(sc[i].DesSintetica) + "</DesSintetica><DesEstesa>" + Valore(sc[i].DesEstesa) +
         "</DesEstesa></DGSuperCapitoliItem>";
  t += "</QxeDGSuperCapitoli><QxeDGCapitoli>";
  const auto& c = imp.Capitoli.Voci();
  for (std::size_t i = 0; i < c.size(); ++i)
    t += "<DGCapitoliItem ID=\"" + N(long(i) + 1) + "\" ><Codice>" + Valore(c[i].Codice) + "</Codice><DesSintetica>" +
         Valore(c[i].DesSintetica) + "</DesSintetica></DGCapitoliItem>";
  t += "</QxeDGCapitoli><QxeDGSubCapitoli>";
  const auto& s = imp.SubCapitoli.Voci();
  for (std::size_t i = 0; i < s.size(); ++i)
    t += "<DGSubCapitoliItem ID=\"" + N(long(i) + 1) + "\" ><Codice>" + Valore(s[i].Codice) + "</Codice><DesSintetica>" +
         Valore(s[i].DesSintetica) + "</DesSintetica></DGSubCapitoliItem>";
  t += "</QxeDGSubCapitoli></QxeDGCapitoliCategorie><QxeDGModuli><QxeDGAnalisi><SpeseUtili>-1</SpeseUtili>"
       "<SpeseGenerali>0</SpeseGenerali><UtiliImpresa>0</UtiliImpresa><OneriAccessoriSc>0</OneriAccessoriSc>"
       "<ConfQuantita>" +
       Valore(N(imp.CifreIntere) + "." + N(imp.CifreDecimali) + "|1") +
       "</ConfQuantita></QxeDGAnalisi><QxeDGAnalisi><SpeseUtili>-1</SpeseUtili><SpeseGenerali>0</SpeseGenerali>"
       "<UtiliImpresa>0</UtiliImpresa><OneriAccessoriSc>0</OneriAccessoriSc><ConfQuantita>10.3|1</ConfQuantita>"
       "</QxeDGAnalisi></QxeDGModuli></QxeDatiGenerali><QxeMisurazioni><QxeElencoPrezzi>";
  long rigo = 10;  // the first analysis row of the document is 11
  for (std::size_t j = 0; j < imp.Voci.size(); ++j) {
    ctx.ControllaAnnullamento();
    ctx.Avanza();
    const VoceBatiprix& v = imp.Voci[j];
    std::string testa, righi;
    if (v.Analisi) {
      testa = "<SpeseDef>" + N(v.SpeseDef) + "</SpeseDef><UtiliDef>" + N(v.UtiliDef) +
              "</UtiliDef><OneriDef/><CnfQTDef/><Spese>" + Valore(v.Spese) + "</Spese><Utili>" + Valore(v.Utili) +
              "</Utili><Oneri/><CnfQT/>";
      for (const RigoBatiprix& r : v.Righi)
        righi += "<EPARItem ID=\"" + N(++rigo) + "\" ><Tipo>" + N(r.Tipo) + "</Tipo><IDEP>" + N(r.IDEP) +
                 "</IDEP><Descrizione/><Misura>" + Valore(r.Misura) + "</Misura><Qt>" + Valore(r.Qt) +
                 "</Qt><Prezzo>" + Valore(r.Prezzo) + "</Prezzo><FieldCTL>0</FieldCTL></EPARItem>";
    }
    t += "<EPItem ID=\"" + N(long(j) + 2) + "\" ><Tariffa>" + Valore(v.Tariffa) + "</Tariffa><Articolo/><DesRidotta>" +
         Valore(v.DesRidotta) + "</DesRidotta><DesEstesa>" + Valore(v.DesEstesa) + "</DesEstesa><DesBreve/><UnMisura>" +
         Valore(v.UnMisura) + "</UnMisura><Prezzo1>" + Valore(RealToText(v.Prezzo1)) + "</Prezzo1><IDSpCap>" +
         N(v.IDSpCap) + "</IDSpCap><IDCap>" + N(v.IDCap) + "</IDCap><IDSbCap>" + N(v.IDSbCap) + "</IDSbCap><Data>" +
         Valore(DataXML(v.Data)) + "</Data><TipoRisorsa>" + N(v.TipoRisorsa) + "</TipoRisorsa><QxeEPAnalisi>" + testa +
         "<QxeEPAR>" + righi + "</QxeEPAR></QxeEPAnalisi></EPItem>\r\n";
  }
  t += "</QxeElencoPrezzi></QxeMisurazioni></QxeDocumento>";
  return Cp1252ToUtf8(t);
}

// --- The run --------------------------------------------------------------------

SceltaBatiprix ScegliBatiprix(const OpzioniFR_Batiprix& o, const std::string& cartella, TabellaBatiprix& ce) {
  auto errore = [](const std::string& testo) { return TarivoxError(testo).Proprio(mb::ICONERROR); };
  const std::string dove = o.manifesti.empty() ? cartella : o.manifesti;
  const std::vector<std::string> manifesti = ElencaManifesti({dove});
  auto nome = [](const std::string& p) { return p.substr(p.rfind('/') + 1); };
  SceltaBatiprix s;
  if (manifesti.empty())
    throw errore(TestoMessaggio(msg::fr::NessunaEdizione, {dove}));
  if (!o.edizione.empty()) {
    const std::string cercato = MaiuscoloCp1252(o.edizione);
    for (const std::string& m : manifesti)
      if (MaiuscoloCp1252(nome(m)) == cercato) s.manifesto = m;
    if (s.manifesto.empty()) throw errore(TestoMessaggio(msg::fr::EdizioneNonInstallata, {o.edizione}));
  } else if (manifesti.size() == 1) {
    s.manifesto = manifesti.front();
  } else {
    std::string elenco;
    for (const std::string& m : manifesti) elenco += (elenco.empty() ? "" : ", ") + nome(m);
    throw errore(TestoMessaggio(msg::fr::PiuEdizioni, {elenco}));
  }
  const std::string testo = LeggiManifestoBatiprix(s.manifesto);
  s.lotti = LeggiLotti(testo);
  ce = CaricaTabellaBatiprix(cartella, "CE");
  const std::vector<VoceLottoBatiprix> voci = CaricaLotti(s.lotti, ce);
  if (o.lotto.empty()) throw errore(TestoMessaggio(msg::fr::SelezionareLotto));
  for (const VoceLottoBatiprix& v : voci)
    if (v.testo == o.lotto) {
      s.voce = v;
      return s;
    }
  std::string elenco;
  for (const VoceLottoBatiprix& v : voci) elenco += (elenco.empty() ? "" : ", ") + v.testo;
  throw errore(elenco.empty() ? TestoMessaggio(msg::fr::LottoSenzaCorpi, {o.lotto})
                               : TestoMessaggio(msg::fr::LottoNonOfferto, {o.lotto, elenco}));
}

EsitoConversione EseguiFR_Batiprix(const RichiestaLettura& r, const DestinazioneDocumento& d,
                                   ContestoConversione& ctx) {
  TExportFormatoXQXE exp(d.proprietario);
  ImpostaUscita(exp, d.cartella, d.nome, r.sorgente);
  // The command line is UTF-8; the entry texts are the code page's.
  auto testo = [](const std::string& s) { return IsValidUtf8(s) ? Utf8ToCp1252(s) : s; };
  std::string cartella;
  TabelleBatiprix t;
  SceltaBatiprix s;
  auto prepara = [&] {
    OpzioniFR_Batiprix o{testo(r.Opzione("lotto")), r.Opzione("edizione"), r.Opzione("manifesti")};
    cartella = CartellaConBarra(r.sorgente);
    if (r.sorgente.empty() || !EsisteCartella(cartella))
      throw TarivoxError(TestoMessaggio(msg::CartellaNonEsiste, {r.sorgente})).Proprio(mb::ICONERROR);
    s = ScegliBatiprix(o, cartella, t.CE);
  };
  // The exporter's open creates a missing output folder and asks before an
  // existing document is replaced; the document itself is written here.
  auto scrivi = [&] {
    CaricaTabelleBatiprix(cartella, s.voce.baseCompleta, t, ctx);
    ImportazioneBatiprix imp;
    const FiltroLottoBatiprix filtro{s.voce.baseCompleta ? nullptr : &s.lotti[s.voce.lotto]};
    ImportaBatiprix(t, filtro, s.voce.baseCompleta, imp, ctx);
    if (imp.Voci.empty()) throw ErroreNessunaVoce();
    const std::string documento = TestoXQXEBatiprix(imp, s.voce.testo, ctx);
    ScriviFileAtomico(exp.ExportXQXE->FileRisultato(), documento);
  };
  const EsitoConversione esito = EseguiScritturaPropria(exp, 0, RicalcoloAnalisi, prepara, scrivi);
  if (esito == EsitoConversione::Riuscita) ctx.Completa();
  return esito;
}

}  // namespace tarivox
