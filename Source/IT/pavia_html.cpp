#include "IT/pavia_html.h"

#include <algorithm>

#include "IT/WPavia2013_2.h"
#include "Platform/codepage.h"
#include "Platform/fileutil.h"
#include "IT/numeroitaliano.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/htmltext.h"
#include "Shared/core/conversione.h"
#include "Shared/core/lettura.h"
#include "Shared/core/routines.h"
#include "Shared/core/xmltext.h"

namespace tarivox {

namespace {

// Both pages close with the same title.
const char* const kTitolo = "Prezzario edile C.C.I.A.A. Pavia";

bool Lettera(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool LetteraOCifra(char c) { return Lettera(c) || (c >= '0' && c <= '9'); }

bool UgualiSenzaMaiuscole(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (MinuscolaCp1252(a[i]) != MinuscolaCp1252(b[i])) return false;
  return true;
}

// The line of the page (from 1) on which the byte at `pos` stands.
long RigaDi(const std::string& html, size_t pos) {
  return 1 + static_cast<long>(std::count(html.begin(), html.begin() + static_cast<long>(pos), '\n'));
}

// The markup breaks at `pos`: the message says how, the place names the
// page and the line.
[[noreturn]] void MarcatoreRotto(const std::string& html, size_t pos, const std::string& testo,
                                 const std::string& file) {
  const long riga = RigaDi(html, pos);
  throw TarivoxError("La pagina non \xE8 ben formata alla riga " + std::to_string(riga) + ": " + testo + ".",
                     Didascalia::Errore, Luogo{file, "", riga, ""}).Proprio(mb::ICONERROR);
}

std::string NonChiuso(const std::string& html, const std::string& nome, size_t pos) {
  return "l'elemento <" + nome + "> aperto alla riga " + std::to_string(RigaDi(html, pos)) + " non \xE8 chiuso";
}

// Every start tag of the watched elements closed by its own end tag, in
// order, before the page ends. The readers find a row or a cell by its first
// end tag: a missing or wrong one would join the rows after it to one row,
// or shift the cells, and the list would lose them without a word. Other
// tags, comments and scripts are passed over; the names are matched
// ignoring case, an end tag must repeat its start tag's name as written.
void ControllaMarcatori(const std::string& html, const std::vector<std::string_view>& nomi, const std::string& file) {
  if (nomi.empty()) return;
  struct Aperto {
    std::string nome;
    size_t pos;
  };
  std::vector<Aperto> aperti;
  const auto osservato = [&](std::string_view nome) {
    return std::any_of(nomi.begin(), nomi.end(), [&](std::string_view n) { return UgualiSenzaMaiuscole(n, nome); });
  };
  const size_t n = html.size();
  size_t i = 0;
  while ((i = html.find('<', i)) != std::string::npos) {
    if (html.compare(i, 4, "<!--") == 0) {
      const size_t f = html.find("-->", i + 4);
      if (f == std::string::npos) MarcatoreRotto(html, i, "il commento non \xE8 chiuso", file);
      i = f + 3;
      continue;
    }
    size_t j = i + 1;
    const bool chiusura = j < n && html[j] == '/';
    if (chiusura) ++j;
    size_t k = j;
    while (k < n && LetteraOCifra(html[k])) ++k;
    const std::string nome = html.substr(j, k - j);
    // A "<" in the text, a declaration or an instruction: no tag.
    if (nome.empty() || !Lettera(nome[0])) {
      ++i;
      continue;
    }
    // The tag ends at the first ">" outside quoted attribute values (a
    // quote opens one only after its "=").
    size_t f = k;
    char virgolette = 0, precedente = 0;
    for (; f < n; ++f) {
      const char c = html[f];
      if (virgolette) {
        if (c == virgolette) virgolette = 0;
      } else if ((c == '"' || c == '\'') && precedente == '=') {
        virgolette = c;
      } else if (c == '>') {
        break;
      }
      if (c != ' ') precedente = c;
    }
    const bool seguito = osservato(nome);
    if (f >= n) {
      if (seguito) MarcatoreRotto(html, i, "il tag <" + nome + " non \xE8 chiuso da \">\"", file);
      break;
    }
    if (!chiusura && UgualiSenzaMaiuscole(nome, "script")) {
      // A script's text may hold anything that looks like a tag: it ends
      // at "</script".
      size_t fs = f;
      while ((fs = html.find("</", fs)) != std::string::npos &&
             !UgualiSenzaMaiuscole(std::string_view(html).substr(fs, 8), "</script"))
        fs += 2;
      i = fs == std::string::npos ? n : fs;
      continue;
    }
    if (seguito) {
      if (chiusura) {
        if (aperti.empty())
          MarcatoreRotto(html, i, "</" + nome + "> non chiude alcun elemento aperto", file);
        if (aperti.back().nome != nome)
          MarcatoreRotto(html, i, NonChiuso(html, aperti.back().nome, aperti.back().pos) + " prima di </" + nome + ">",
                         file);
        aperti.pop_back();
      } else if (html[f - 1] != '/') {
        // The same element opened again inside itself (a table may hold
        // another table in a cell): the first one was not closed.
        for (auto it = aperti.rbegin(); it != aperti.rend() && !UgualiSenzaMaiuscole(it->nome, "table"); ++it)
          if (UgualiSenzaMaiuscole(it->nome, nome))
            MarcatoreRotto(html, i, NonChiuso(html, it->nome, it->pos) + " prima di <" + nome + ">", file);
        aperti.push_back({nome, i});
      }
    }
    i = f + 1;
  }
  if (!aperti.empty()) {
    const long riga = RigaDi(html, aperti.back().pos);
    throw TarivoxError("La pagina non \xE8 ben formata: " + NonChiuso(html, aperti.back().nome, aperti.back().pos) +
                           " prima della fine della pagina.",
                       Didascalia::Errore, Luogo{file, "", riga, ""}).Proprio(mb::ICONERROR);
  }
}

// Every tag's name ("<tr", "</Td") in one case, so that rows and cells are
// found whatever case the page writes them in. Attributes, texts and
// comments are left as they are.
std::string NomiTagNelCaso(std::string html, bool maiuscoli) {
  const size_t n = html.size();
  for (size_t i = html.find('<'); i != std::string::npos; i = html.find('<', i + 1)) {
    if (html.compare(i, 4, "<!--") == 0) {
      const size_t f = html.find("-->", i + 4);
      if (f == std::string::npos) break;
      i = f + 2;
      continue;
    }
    size_t j = i + 1;
    if (j < n && html[j] == '/') ++j;
    if (j >= n || !Lettera(html[j])) continue;
    for (; j < n && LetteraOCifra(html[j]); ++j) {
      char& c = html[j];
      if (maiuscoli && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (!maiuscoli && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return html;
}

}  // namespace

LettorePaviaHtml::LettorePaviaHtml(const EdizionePaviaHtml& edizione, const std::string& sorgente,
                                   TExportLivelli& exp, ContestoConversione& ctx)
    : edizione_(edizione), sorgente_(sorgente), exp_(exp), ctx_(ctx) {}

void LettorePaviaHtml::Leggi() {
  try {
    LeggiPagina();
  } catch (const TarivoxError& e) {
    throw e.ConLuogo(Luogo{sorgente_, "", 0, ""});
  }
}

void LettorePaviaHtml::LeggiPagina() {
  std::string html = NomiTagNelCaso(LeggiFile(sorgente_), edizione_.tagMaiuscoli);
  ControllaMarcatori(html, edizione_.marcatori, sorgente_);
  if (edizione_.utf8) {
    html = Utf8ToCp1252(html);
  } else if (edizione_.cp1252SeNonUtf8 && !IsValidUtf8(html)) {
    // The cells are read as UTF-8: the page's own bytes are made so.
    html = Cp1252ToUtf8(html);
  }
  ctx_.ImpostaMassimo(edizione_.righePagina);
  exp_.AzzeraRecord(0);
  long ie = 0, fe = 0, ia = 0, fa = 0, ic = 0, fc = 0;
  if (!TrovaElementoXML(edizione_.tabella, html, 1, static_cast<long>(html.size()), ie, fe, ia, fa, ic, fc))
    throw TarivoxError("Il file non \xE8 una pagina del prezzario di Pavia: manca la tabella dei prezzi.",
                       Didascalia::Errore, Luogo{sorgente_, "", 0, ""}).Proprio(mb::ICONERROR);
  // A table without content has no rows to look for in it.
  long da = edizione_.righeNelContenuto ? ic : ie;
  const long a = edizione_.righeNelContenuto ? fc : fe;
  while (da != 0) {
    ctx_.ControllaAnnullamento();
    long ir = 0, fr = 0, icr = 0, fcr = 0;
    if (!TrovaElementoXML(edizione_.riga, html, da, a, ir, fr, ia, fa, icr, fcr)) break;
    da = fr + 1;
    ++riga_;
    LeggiRiga(html, ir, fr, icr, fcr);
  }
  // The last parent of the page is written even without children, as
  // every other childless parent is.
  ChiudiPadreSenzaFigli("");
  ChiudiLettura(exp_, ctx_, kTitolo);
}

bool LettorePaviaHtml::Contiene(const std::string& s, const std::string& parte) {
  return !parte.empty() && s.find(parte) != std::string::npos;
}

std::string LettorePaviaHtml::Pulisci(const std::string& s) const {
  return exp_.FormConv ? exp_.FormConv->PulisciTesto(s) : s;
}

void LettorePaviaHtml::Avviso(const std::string& testo) {
  ctx_.Avviso(testo + " (" + TestoLuogo(Luogo{sorgente_, "", riga_, ""}) + ")");
}

std::string LettorePaviaHtml::SenzaTag(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  // Inside a tag a quoted attribute may hold ">" (TITLE="a > b").
  // A line break (<BR>) keeps the words of its two lines apart.
  bool dentro = false;
  char virgoletta = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (!dentro) {
      if (c == '<') {
        dentro = true;
        if (i + 3 < s.size() && (s[i + 1] == 'B' || s[i + 1] == 'b') && (s[i + 2] == 'R' || s[i + 2] == 'r') &&
            (s[i + 3] == '>' || s[i + 3] == '/' || s[i + 3] == ' ') && !out.empty() && out.back() != ' ')
          out += ' ';
      } else {
        out += c;
      }
    } else if (virgoletta) {
      if (c == virgoletta) virgoletta = 0;
    } else if (c == '"' || c == '\'') {
      virgoletta = c;
    } else if (c == '>') {
      dentro = false;
    }
  }
  return out;
}

std::string LettorePaviaHtml::TestoCella(std::string s) {
  for (const auto& [cerca, nuovo] : TabSostituzioniPavia2013_2()) SostituisciTutto(cerca, nuovo, s);
  return RisolviEntitaHTML(s);
}

void LettorePaviaHtml::AzzeraPadri() {
  codicePadre_.clear();
  testoPadre_.clear();
  codiceSottoPadre_.clear();
  testoSottoPadre_.clear();
  padreAperto_ = false;
  sottoPadreAperto_ = false;
}

void LettorePaviaHtml::ChiudiPadreSenzaFigli(const std::string& codice) {
  if (codicePadre_.empty() || Contiene(codice, codicePadre_) || Contiene(ultimoCodiceScritto_, codicePadre_) ||
      codicePadre_ == edizione_.padreSenzaChiusura)
    return;
  TRecEP& rec = exp_.RecEP;
  rec.Tariffa = NormalizzaCodicePavia2013_2(codicePadre_);
  rec.DesEstesa = testoPadre_;
  rec.UnMisura.clear();
  rec.Prezzo1 = 0;
  ScriviVoce(exp_, ctx_);
  ultimoCodiceScritto_ = codicePadre_;
  codicePadre_.clear();
  testoPadre_.clear();
}

void LettorePaviaHtml::SuperCapitolo(const std::string& codice, const std::string& titolo,
                                     const std::string& lungo) {
  TRecEP& rec = exp_.RecEP;
  rec.IDSpCap = exp_.AggiungiSuperCapitolo(codice, TrimTesto(titolo), lungo);
  rec.IDCap = 0;
  rec.IDSbCap = 0;
  AzzeraPadri();
}

void LettorePaviaHtml::Capitolo(const std::string& codice, const std::string& titolo, const std::string& lungo) {
  TRecEP& rec = exp_.RecEP;
  rec.IDCap = exp_.AggiungiCapitolo(codice, TrimTesto(titolo), TrimTesto(lungo));
  rec.IDSbCap = 0;
  AzzeraPadri();
}

void LettorePaviaHtml::SubCapitolo(const std::string& codice, const std::string& titolo,
                                   const std::string& lungo) {
  exp_.RecEP.IDSbCap = exp_.AggiungiSubCapitolo(codice, TrimTesto(titolo), lungo);
  AzzeraPadri();
}

void LettorePaviaHtml::Scrivi(const std::string& codice, std::string testo, std::string unita,
                              const std::string& prezzo, bool figlio) {
  // A unit cell "&nbsp;" is no unit.
  unita = TrimTesto(unita);
  if (edizione_.unitaPuntoVuota && unita == ".") unita.clear();
  (void)figlio;
  // The price is read by the one Italian price routine ("1.250" is 1250,
  // "1.234,5" 1234.5); the unit rules write the price as the page gives it.
  std::string p = TrimTesto(prezzo);
  std::string suffisso = TestoPrezzoPavia2013_2(p, false);
  RegoleUnitaPavia2013_2(testo, unita, suffisso);
  if (suffisso == "0") p.clear();
  TRecEP& rec = exp_.RecEP;
  rec.Tariffa = NormalizzaCodicePavia2013_2(codice);
  // A price that is no number is 0 and a warning naming the item and its row.
  const double valore = PrezzoItaliano(p, rec.Tariffa, Luogo{sorgente_, "", riga_, ""}, ctx_);
  rec.DesEstesa = testo;
  rec.UnMisura = unita;
  rec.Prezzo1 = valore;
  ScriviVoce(exp_, ctx_);
  ultimoCodiceScritto_ = codice;
}

void LettorePaviaHtml::ElaboraPadriEVoci(const std::string& codice, const std::string& testo,
                                          const std::string& testoFiglio, std::string unita, std::string prezzo,
                                          bool testata) {
  const int punti = ContaCarattere('.', codice);
  const int puntiPadre = ContaCarattere('.', codicePadre_);
  if (testata && (codicePadre_.empty() || !Contiene(codice, codicePadre_) ||
                  (punti == puntiPadre && codice.size() == codicePadre_.size()))) {
    padreAperto_ = true;
    codicePadre_ = codice;
    testoPadre_ = testo;
    sottoPadreAperto_ = false;
    codiceSottoPadre_.clear();
    testoSottoPadre_.clear();
    return;
  }
  if (padreAperto_ && testata && Contiene(codice, codicePadre_) &&
      (punti > puntiPadre || (punti == puntiPadre && codice.size() > codicePadre_.size()))) {
    sottoPadreAperto_ = true;
    codiceSottoPadre_ = codice;
    testoSottoPadre_ = testo;
    return;
  }
  const auto& sempreFigli = edizione_.sempreFigli;
  if ((padreAperto_ && Contiene(codice, codicePadre_) && punti > puntiPadre) ||
      std::find(sempreFigli.begin(), sempreFigli.end(), codice) != sempreFigli.end()) {
    if (unita == "0" && prezzo.empty()) {
      unita.clear();
      prezzo = "0";
    }
    if (sottoPadreAperto_ && !Contiene(codice, codiceSottoPadre_)) {
      sottoPadreAperto_ = false;
      codiceSottoPadre_.clear();
      testoSottoPadre_.clear();
    }
    const std::string testoVoce =
        testoPadre_ + " " + (sottoPadreAperto_ ? testoSottoPadre_ + " " : "") + testoFiglio;
    // The parent stays open for further children.
    Scrivi(codice, testoVoce, unita, prezzo, true);
    return;
  }
  // A row with a code and a text but no price cell is an item without price.
  Scrivi(codice, testo, unita, prezzo, false);
  codicePadre_.clear();
  testoPadre_.clear();
}

}  // namespace tarivox
