#include "IT/WPiemonte2001.h"

#include <algorithm>
#include <cctype>

#include "IT/numeroitaliano.h"
#include "Platform/codepage.h"
#include "Platform/fileutil.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/lettura.h"
#include "Shared/core/registro.h"
#include "Shared/core/routines.h"
#include "Shared/core/textfile.h"

namespace tarivox {

namespace {

// Chapters whose one-dot rows are headings rather than sub-chapters.
constexpr std::string_view kCapitoliEccezione[] = {"09", "11", "10", "05", "20", "02", "01", "21", "14", "12"};
// Codes whose heading text goes on in the next line.
constexpr std::string_view kVociEccezione[] = {"15 1.1", "17 7.3", "17 7.4", "24 2.1", "24 2.2", "24 2.3"};
// Chapter 22's two-dot rows that are items with their description only.
constexpr std::string_view kDuePunti22[] = {"22 2.1.12", "22 2.1.13", "22 2.1.14", "22 2.1.15"};

template <size_t N>
bool InLista(const std::string_view (&lista)[N], std::string_view s) {
  return std::find(std::begin(lista), std::end(lista), s) != std::end(lista);
}

bool Vuoto(const std::string& s) { return TrimTesto(s).empty(); }

bool SoloCifre(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "03" or "03 1.1.1.2": a chapter's two digits, then a code of one word.
bool PareCodice(const std::string& testo) {
  const std::string t = TrimTesto(testo);
  if (t.size() < 2 || !std::isdigit(static_cast<unsigned char>(t[0])) ||
      !std::isdigit(static_cast<unsigned char>(t[1])))
    return false;
  if (t.size() == 2) return true;
  if (t[2] != ' ' || t.size() == 3) return false;
  return std::all_of(t.begin() + 3, t.end(),
                     [](char c) { return c == '.' || std::isalnum(static_cast<unsigned char>(c)); });
}

// A first field that opens with a chapter's two digits, alone or before a
// blank.
bool ApreConCapitolo(const std::string& testo) {
  const std::string t = TrimTesto(testo);
  return t.size() >= 2 && std::isdigit(static_cast<unsigned char>(t[0])) &&
         std::isdigit(static_cast<unsigned char>(t[1])) && (t.size() == 2 || t[2] == ' ');
}

std::string NomeFile(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

class Lettore {
 public:
  Lettore(const OpzioniPiemonte2001& o, TExportLivelli& exp, ContestoConversione& ctx)
      : o_(o), exp_(exp), ctx_(ctx) {}

  void LeggiCapitolo(const std::string& path) {
    file_ = path;
    // The chapter's name: the file name in lower case with a capital
    // initial, up to its first ".".
    // The file system names files in UTF-8; a name in the code page's own bytes stays.
    const std::string grezzo = NomeFile(path);
    std::string nome = MinuscoloCp1252(IsValidUtf8(grezzo) ? Utf8ToCp1252(grezzo) : grezzo);
    nome = nome.substr(0, nome.find('.'));
    if (!nome.empty()) nome[0] = MaiuscolaCp1252(nome[0]);
    nomeCapitolo_ = nome;

    ctx_.ImpostaMassimo(ContaRighe(path));
    TextFileReader f(path);
    capitoloScritto_ = false;
    codiceGruppo_.clear();
    desGruppo_.clear();
    testoGruppo_.clear();
    sospesa_ = {};
    duePunti_ = false;
    riga_ = 0;
    haProssima_ = false;
    while (haProssima_ || !f.AtEnd()) {
      ctx_.ControllaAnnullamento();
      if (haProssima_) {
        campi_ = std::move(prossima_);
        haProssima_ = false;
      } else {
        LeggiRigaCampi(f, '\t', campi_);
        ++riga_;
      }
      if (campi_.size() >= 2 && MinuscoloCp1252(campi_[1]) == "codice") continue;
      if (!campi_.empty() && MinuscoloCp1252(campi_[0]).find("riferimento codice originario:") != std::string::npos)
        continue;
      if (campi_.size() < 4) {
        // A title or a note passes over; a code with more beside it, or a
        // code alone, is a record cut short, named.
        if (!Vuoto(Campo(0)) && (campi_.size() > 1 || PareCodice(Campo(0))))
          Avvisa(TrimTesto(Campo(0)), "la riga ha meno campi di una voce");
        continue;
      }
      // A line of blanks and TABs is nothing.
      if (std::all_of(campi_.begin(), campi_.end(), [](const std::string& c) { return Vuoto(c); })) continue;
      // A line with a text and no code and no price goes on with the text
      // of the record before it.
      if (Vuoto(Campo(0)) && Vuoto(Campo(1)) && !HaPrezzo()) {
        Prosegui(TrimTesto(Campo(2)));
        continue;
      }
      GestisciRiga(f);
    }
    // A heading still pending when its chapter ends has no heading after it
    // to write it: it is written as that one would have written it.
    ScriviInAttesa();
    if (sospesa_.attiva) ScriviSospesa();
    ScriviInAttesa();
    ultimaIntestazione_ = ultimoGruppo_ = false;
  }

 private:
  // A continuation line: after a heading its text joins the heading's (and
  // the texts of the items below it); after an item or a level, the text of
  // the item still to be written.
  void Prosegui(const std::string& testo) {
    if (ultimaIntestazione_) {
      // The heading's whole text begins the group rows below it too.
      if (sospesa_.attiva && sospesa_.tariffa == codiceGruppo_) desGruppo_ = TrimTesto(desGruppo_) + " " + testo;
      testoGruppo_ = TrimTesto(testoGruppo_) + " " + testo;
      if (sospesa_.attiva) sospesa_.descrizione = TrimTesto(sospesa_.descrizione) + " " + testo;
    } else if (ultimoGruppo_) {
      // After a row that adds to the group's text: that text, and the row's
      // own item when it had a price.
      testoGruppo_ = TrimTesto(testoGruppo_) + " " + testo;
      if (inAttesa_) attesa_.DesEstesa = TrimTesto(attesa_.DesEstesa) + " " + testo;
    } else if (inAttesa_) {
      attesa_.DesEstesa = TrimTesto(attesa_.DesEstesa) + " " + testo;
    }
  }

  // The item read last is written once no continuation line follows it.
  void ScriviInAttesa() {
    if (!inAttesa_) return;
    inAttesa_ = false;
    TRecEP& rec = exp_.RecEP;
    const TRecEP corrente = rec;
    rec = attesa_;
    if (attesaAvanza_) {
      tarivox::ScriviVoce(exp_, ctx_);
    } else {
      exp_.ScriviVoceEP(rec);
      ctx_.VoceScritta();
    }
    rec = corrente;
  }

  bool HaPrezzo() const { return !Vuoto(Campo(4)) || !Vuoto(Campo(5)); }

  // A run warning on the current line of the file.
  void Avvisa(const std::string& codice, const std::string& cosa) {
    ctx_.Avviso("Voce \"" + codice + "\": " + cosa + " (" + TestoLuogo(Luogo{file_, "", riga_, ""}) + ").");
  }

  // A field the line lacks reads as empty.
  std::string Campo(size_t n) const { return n < campi_.size() ? campi_[n] : std::string(); }
  std::string PrezzoScelto() const { return TrimTesto(Campo(o_.Euro ? 5 : 4)); }

  void GestisciRiga(TextFileReader& f) {
    ultimaIntestazione_ = ultimoGruppo_ = false;
    // A title or a note before the chapter's first code has no data: its
    // first field does not open with the chapter's two digits, as every
    // code does ("03 1.1.1 bis", "04 1.1.1/A" too).
    if (!capitoloScritto_ && !ApreConCapitolo(Campo(0)) && !HaPrezzo()) return;
    TRecEP& rec = exp_.RecEP;
    rec.Tariffa = TrimTesto(Campo(0));
    rec.Articolo = TrimTesto(Campo(1));
    SeparaCodice();

    if (!capitoloScritto_) {
      ScriviInAttesa();
      capitoloScritto_ = true;
      rec.IDSpCap = exp_.AggiungiSuperCapitolo(rec.Tariffa, nomeCapitolo_, nomeCapitolo_);
      rec.IDCap = 0;
      rec.IDSbCap = 0;
      codCapitolo_ = rec.Tariffa.substr(0, 2);
      // The file's own heading item; it is no work of the progress bar.
      const std::string tariffa = rec.Tariffa, articolo = rec.Articolo;
      rec.Tariffa = codCapitolo_;
      rec.Articolo.clear();
      rec.DesEstesa = nomeCapitolo_;
      rec.DesBreve.clear();
      rec.UnMisura.clear();
      rec.Prezzo1 = rec.Prezzo2 = 0;
      exp_.ScriviVoceEP(rec);
      ctx_.VoceScritta();
      rec.Tariffa = tariffa;
      rec.Articolo = articolo;
    }

    // A line without a code that holds a price or an article's letter
    // among the chapter's records: an item where it stands, named; it opens
    // no level and leaves the group's text as it is.
    if (rec.Tariffa.empty()) {
      ctx_.Avviso("La riga senza codice \"" + TrimTesto(Campo(2)) + "\" \xE8 scritta come voce senza codice (" +
                  TestoLuogo(Luogo{file_, "", riga_, ""}) + ").");
      Voce();
      return;
    }
    const int g = ContaCarattere('.', rec.Tariffa);
    const std::string& k = codCapitolo_;
    const bool ce = InLista(kCapitoliEccezione, TrimTesto(k));
    const bool ve = VoceEccezione();

    if (g == 0) {
      Livello(false);
      return;
    }
    if (k == "07" && g == 1) {
      std::string c = TogliSpazi(rec.Tariffa);
      SostituisciTutto(".", "", c);
      duePunti_ = StrToIntZero(c.size() > 1 ? c.substr(1) : std::string()) <= 713;
    } else if (k == "22") {
      duePunti_ = InLista(kDuePunti22, rec.Tariffa);
    }

    if (g == 1 && !ce && !ve) {
      Livello(true);
    } else if (g == 2 && (k == "06" || k == "16" || ((k == "07" || k == "22") && duePunti_))) {
      rec.DesEstesa = TrimTesto(Campo(2));
      ScriviVoce(PrezzoRiga(), true);
    } else if (g == 2 && !codiceGruppo_.empty() && rec.Tariffa.find(codiceGruppo_) != std::string::npos) {
      ScriviInAttesa();
      testoGruppo_ = desGruppo_ + " " + Campo(2);
      // Its text heads the items below it; with a price it is an item too.
      if (HaPrezzo()) {
        ScriviSospesaConPrezzo();
        rec.DesEstesa = TrimTesto(testoGruppo_);
        ScriviVoce(PrezzoRiga(), true);
      }
      ultimoGruppo_ = true;
    } else if (k != "19" && ((g == 2 && !ce && !ve) || (g == 1 && ce) || (ve && g <= 1) ||
                             (k == "06" && g == 3 && Vuoto(Campo(4))))) {
      Intestazione(f, ve);
    } else {
      Voce();
    }
  }

  // A chapter (g = 0) or a sub-chapter, written as an item too, with its
  // unit and price.
  void Livello(bool sub) {
    ScriviInAttesa();
    TRecEP& rec = exp_.RecEP;
    // A heading still pending belongs to the level before this one, and the
    // heading's text heads only the items of that level.
    if (sospesa_.attiva) ScriviSospesa();
    sospesa_ = {};
    testoGruppo_.clear();
    rec.DesEstesa = Campo(2);
    const std::string testo = TrimTesto(rec.DesEstesa);
    if (sub) {
      rec.IDSbCap = exp_.AggiungiSubCapitolo(rec.Tariffa, testo, testo);
    } else {
      rec.IDCap = exp_.AggiungiCapitolo(rec.Tariffa, testo, testo);
      rec.IDSbCap = 0;
    }
    ScriviVoce(PrezzoRiga(), true);
  }

  void Intestazione(TextFileReader& f, bool ve) {
    TRecEP& rec = exp_.RecEP;
    Sospesa nuova{true, rec.Tariffa, rec.Articolo, Campo(2), campi_.size() > 4 ? PrezzoScelto() : std::string(),
                  Campo(3), riga_};
    if (ve) {
      // The heading's text goes on in the next line, read at once; a line
      // with a code of its own is its own record, read next.
      codiceGruppo_ = rec.Tariffa;
      desGruppo_ = TrimTesto(Campo(2));
      testoGruppo_ = desGruppo_;
      if (!f.AtEnd()) {
        LeggiRigaCampi(f, '\t', prossima_);
        ++riga_;
        auto campo = [this](size_t n) { return n < prossima_.size() ? prossima_[n] : std::string(); };
        if (!Vuoto(campo(0))) {
          haProssima_ = true;
        } else {
          testoGruppo_ = desGruppo_ + " " + TrimTesto(campo(2));
          // The group rows below it begin with its whole text.
          desGruppo_ = TrimTesto(testoGruppo_);
          nuova.descrizione = testoGruppo_;
          const std::string prezzo = prossima_.size() > 4 ? TrimTesto(campo(o_.Euro ? 5 : 4)) : std::string();
          // A price on the second line is the heading's when it has none.
          if (Vuoto(nuova.prezzo) && !Vuoto(prezzo)) {
            nuova.prezzo = prezzo;
            nuova.unita = campo(3);
          } else if (!Vuoto(campo(4)) || !Vuoto(campo(5))) {
            Avvisa(codiceGruppo_, "la riga prosegue il testo dell'intestazione e il suo prezzo non \xE8 scritto");
          }
        }
      }
    } else {
      testoGruppo_ = TrimTesto(Campo(2));
    }
    // A heading is written only when another heading follows it, outside
    // its code.
    // A pending heading with a price of its own is written also when
    // another heading inside its code takes its place.
    if (sospesa_.attiva && (sospesa_.tariffa.find(rec.Tariffa) == std::string::npos || !Vuoto(sospesa_.prezzo))) {
      ScriviSospesa();
      rec.DesEstesa = Campo(2);
      rec.UnMisura.clear();
    }
    sospesa_ = nuova;
    ultimaIntestazione_ = true;
  }

  // The pending heading, with its own code, text, unit and price.
  // The current line's code and article stay the record's afterwards.
  void ScriviSospesa() {
    TRecEP& rec = exp_.RecEP;
    const std::string tariffa = rec.Tariffa, articolo = rec.Articolo;
    rec.Tariffa = sospesa_.tariffa;
    rec.Articolo = sospesa_.articolo;
    rec.DesEstesa = sospesa_.descrizione;
    rec.DesBreve.clear();
    rec.UnMisura = sospesa_.unita;
    // A price that is no number is the heading's own line at fault.
    const long riga = riga_;
    riga_ = sospesa_.riga;
    ScriviVoce(sospesa_.prezzo, false);
    riga_ = riga;
    rec.Tariffa = tariffa;
    rec.Articolo = articolo;
  }

  // The heading above a row is its text; one with a price of its own is an
  // item too, written before the row.
  void ScriviSospesaConPrezzo() {
    if (sospesa_.attiva && !Vuoto(sospesa_.prezzo)) ScriviSospesa();
    sospesa_ = {};
  }

  // The current line's unit, brief text and price text, as an item takes
  // them.
  std::string PrezzoRiga() {
    TRecEP& rec = exp_.RecEP;
    rec.UnMisura = TrimTesto(Campo(3));
    rec.DesBreve.clear();
    if (campi_.size() <= 4) return "0";
    std::string prezzo = PrezzoScelto();
    // A price only in the other currency's column is named.
    if (Vuoto(prezzo) && !Vuoto(Campo(o_.Euro ? 4 : 5)) && rec.UnMisura != "%")
      Avvisa(rec.Tariffa, o_.Euro ? "la riga non ha il prezzo in euro, la voce \xE8 scritta con prezzo 0"
                                  : "la riga non ha il prezzo in lire, la voce \xE8 scritta con prezzo 0");
    // A percentage is printed in one column only.
    if (rec.UnMisura == "%") prezzo = Vuoto(Campo(4)) ? TrimTesto(Campo(5)) : TrimTesto(Campo(4));
    if (!Vuoto(Campo(6))) rec.DesBreve = Campo(6);
    return prezzo;
  }

  void Voce() {
    TRecEP& rec = exp_.RecEP;
    ScriviSospesaConPrezzo();
    std::string testo = TrimTesto(Campo(2));
    // A trailing "+ 20%" is a percentage of the item: "(Percentuale 20%)".
    const std::string coda = AllineaDestra2(TogliSpazi(testo), 10, ' ');
    const size_t piu = coda.rfind('+');
    if (!coda.empty() && coda.back() == '%' && piu != std::string::npos &&
        SoloCifre(coda.substr(piu + 1, coda.size() - piu - 2))) {
      const size_t p = testo.rfind('+');
      std::string nota = testo.substr(p);
      testo.erase(p);
      SostituisciTutto("+", "Percentuale", nota);
      testo += " (" + nota + ")";
    }
    if (testo == "...") testo.clear();
    const int n = static_cast<int>(testoGruppo_.size()) - 1;
    const std::string a = n < 1 ? std::string() : MinuscoloCp1252(testoGruppo_.substr(0, n));
    const std::string b = n < 1 ? std::string() : MinuscoloCp1252(testo.substr(0, std::min<size_t>(n, testo.size())));
    rec.DesEstesa = a != b ? testoGruppo_ + " " + testo : testo;
    if (rec.DesEstesa.empty()) rec.DesEstesa = Campo(6);
    ScriviVoce(PrezzoRiga(), true);
    rec.UnMisura.clear();
    rec.Prezzo1 = rec.Prezzo2 = 0;
  }

  void ScriviVoce(std::string prezzo, bool avanza) {
    TRecEP& rec = exp_.RecEP;
    const bool senzaCodice = rec.Tariffa.empty();
    SostituisciTutto(" ", ".", rec.Tariffa);
    // A code cut at a letter just after its dot ("03 1.1.1.a") ends with
    // that letter: the empty part padded would read "000", another item's
    // code.
    const std::string lettera = TrimTesto(rec.Articolo);
    if (!rec.Tariffa.empty() && rec.Tariffa.back() == '.' && !lettera.empty()) {
      rec.Tariffa.pop_back();
      rec.Tariffa = CodiceConZeri(rec.Tariffa) + "." + lettera;
    } else {
      rec.Tariffa = senzaCodice ? std::string() : CodiceConZeri(rec.Tariffa);
    }
    if (rec.UnMisura == "%") {
      // A rate written with its own sign ("10%") takes no second one.
      const std::string segno = !prezzo.empty() && prezzo.back() == '%' ? "" : rec.UnMisura;
      if (rec.DesEstesa.find("(Percentuale") == std::string::npos)
        rec.DesEstesa += " (percentuale " + prezzo + segno + ")";
      prezzo.clear();
      rec.UnMisura.clear();
    }
    SostituisciTutto("...", ".", rec.DesEstesa);
    SostituisciTutto("  ", " ", rec.DesEstesa);
    SostituisciTutto("\x85", "", rec.DesEstesa);
    if (!rec.DesEstesa.empty()) rec.DesEstesa[0] = MaiuscolaCp1252(rec.DesEstesa[0]);

    // A range of prices: "1.500 a Lit 2.000" or "1.500 a 2.000".
    const Luogo dove{file_, "", riga_, ""};
    const std::string t = TrimTesto(prezzo);
    size_t a = t.find("a Lit");
    size_t dopo = a == std::string::npos ? 0 : a + 5;
    if (a == std::string::npos) {
      a = t.find('a');
      dopo = a + 1;
      if (a != std::string::npos && (!NumeroItaliano(t.substr(0, a)) || !NumeroItaliano(t.substr(dopo))))
        a = std::string::npos;
    }
    if (a == std::string::npos) {
      rec.Prezzo1 = PrezzoItaliano(t, rec.Tariffa, dove, ctx_);
      rec.Prezzo2 = 0;
    } else {
      rec.Prezzo1 = PrezzoItaliano(t.substr(0, a), rec.Tariffa, dove, ctx_);
      rec.Prezzo2 = PrezzoItaliano(t.substr(dopo), rec.Tariffa, dove, ctx_);
    }
    if (TrimTesto(rec.UnMisura) == "g") rec.UnMisura = "gg";
    ScriviInAttesa();
    attesa_ = rec;
    attesaAvanza_ = avanza;
    inAttesa_ = true;
  }

  // Each part of the code right-aligned with zeros: two digits for the
  // first parts, three for the rest (chapter 06 has one more short part).
  std::string CodiceConZeri(const std::string& codice) const {
    std::vector<std::string> parti;
    DividiStringa(codice, ".", parti);
    const size_t corte = codCapitolo_ == "06" ? 3 : 2;
    std::string out;
    for (size_t i = 0; i < parti.size(); ++i) {
      if (i) out += ".";
      // A part longer than its width stays whole: "1001" is not "001".
      const size_t larghezza = i < corte ? 2 : 3;
      out += parti[i].size() > larghezza ? parti[i] : AllineaDestra(parti[i], static_cast<int>(larghezza), '0');
    }
    return out;
  }

  // The code is cut at its first character that is not a digit, a blank or
  // a dot: that part is the second code.
  void SeparaCodice() {
    TRecEP& rec = exp_.RecEP;
    std::string c = TogliSpazi(rec.Tariffa);
    SostituisciTutto(".", "", c);
    auto x = std::find_if(c.begin(), c.end(), [](char ch) { return ch < '0' || ch > '9'; });
    if (x == c.end()) return;
    const size_t p = rec.Tariffa.find(*x);
    rec.Articolo = rec.Tariffa.substr(p);
    rec.Tariffa = TrimTesto(rec.Tariffa.substr(0, p));
  }

  bool VoceEccezione() {
    TRecEP& rec = exp_.RecEP;
    rec.Tariffa = TrimTesto(rec.Tariffa);
    if (codCapitolo_ == "24") {
      std::string c = TogliSpazi(rec.Tariffa);
      const int n = StrToIntZero(c.substr(0, c.find('.')));
      return (n >= 242 && n <= 245) || n == 248 || n > 2414;
    }
    if (codCapitolo_ == "15") return true;
    return InLista(kVociEccezione, rec.Tariffa);
  }

  struct Sospesa {
    bool attiva = false;
    std::string tariffa, articolo, descrizione, prezzo, unita;
    long riga = 0;
  };

  const OpzioniPiemonte2001& o_;
  TExportLivelli& exp_;
  ContestoConversione& ctx_;
  std::string file_;
  long riga_ = 0;
  std::vector<std::string> campi_;
  // A line read ahead after a heading that is not its text: read next.
  std::vector<std::string> prossima_;
  bool haProssima_ = false;
  std::string nomeCapitolo_, codCapitolo_;
  bool capitoloScritto_ = false;
  std::string codiceGruppo_, desGruppo_, testoGruppo_;
  Sospesa sospesa_;
  bool ultimaIntestazione_ = false, ultimoGruppo_ = false;
  TRecEP attesa_;
  bool attesaAvanza_ = false, inAttesa_ = false;
  bool duePunti_ = false;
};

}  // namespace

std::vector<std::string> FilePiemonte2001(const std::string& cartella) {
  // In name order, letters compared ignoring case, as the folder's list shows them.
  std::vector<std::string> file = ElencaFile(cartella, "*.txt");
  std::stable_sort(file.begin(), file.end(), [](const std::string& a, const std::string& b) {
    return MinuscoloCp1252(NomeFile(a)) < MinuscoloCp1252(NomeFile(b));
  });
  return file;
}

std::vector<std::pair<std::string, std::string>> TabSostituzioniPiemonte2001() { return {{"\xDD", "\xD8"}}; }

void LeggiPrezzarioPiemonte2001(const OpzioniPiemonte2001& opzioni, const std::string& cartella, TExportLivelli& exp,
                                ContestoConversione& ctx) {
  RichiediCartella(cartella);
  Lettore lettore(opzioni, exp, ctx);
  for (const std::string& path : FilePiemonte2001(cartella)) lettore.LeggiCapitolo(path);
  ChiudiLettura(exp, ctx, "Prezzario Regione Piemonte");
}

void LeggiRigaPiemonte2001(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx) {
  OpzioniPiemonte2001 o;
  o.Euro = r.Opzione("valuta") == "euro";
  LeggiPrezzarioPiemonte2001(o, r.sorgente, exp, ctx);
}

}  // namespace tarivox
