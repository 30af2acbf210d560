#include "IT/WBolzano.h"

#include <algorithm>
#include <array>
#include <optional>

#include "IT/numeroitaliano.h"
#include "Platform/messagesink.h"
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

const std::string kSep(1, kSeparatoreLingue);

bool Vuoto(const std::string& s) { return TrimTesto(s).empty(); }
bool Contiene(const std::string& s, const char* parte) { return s.find(parte) != std::string::npos; }
std::string Tag(const std::string& riga) { return riga.substr(0, 2); }
// Characters from position `da` (1-based), `n` of them; fewer at the end.
std::string Car(const std::string& s, size_t da, size_t n) { return da - 1 < s.size() ? s.substr(da - 1, n) : ""; }

std::string PrimaParte(const std::string& s) {
  const size_t p = s.find(kSeparatoreLingue);
  return p == std::string::npos ? s : s.substr(0, p);
}
std::string SecondaParte(const std::string& s) {
  const size_t p = s.find(kSeparatoreLingue);
  return p == std::string::npos ? "" : s.substr(p + 1);
}

std::string AccorciaTesto(const std::string& s) {
  return s.size() >= 60 ? s.substr(0, 25) + " ... " + s.substr(s.size() - 29) : s;
}

// A "@$" line opens a group when its characters 5 and 6 are ". " or it ends
// with ".".
bool IntestazioneGruppo(const std::string& riga) {
  const std::string r = TrimTesto(riga);
  return Car(riga, 5, 2) == ". " || (!r.empty() && r.back() == '.');
}

class LettoreBolzano {
 public:
  LettoreBolzano(const OpzioniBolzano& o, const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx)
      : o_(o), sorgente_(sorgente), file_(sorgente), exp_(exp), ctx_(ctx) {}

  void Leggi() {
    ctx_.ImpostaMassimo(ContaRighe(sorgente_));
    // Lines before the first heading are passed over.
    bool haRiga = false;
    while (!haRiga && Prossima()) haRiga = Tag(riga_) == "@@";
    while (haRiga) {
      ctx_.ControllaAnnullamento();
      tenuta_ = false;
      const long letteInizio = righeLette_;
      const std::string tag = Tag(riga_);
      if (tag == "@$" && IntestazioneGruppo(riga_)) {
        Gruppo();
      } else if (tag == "@$") {
        VoceGruppo();
      } else if (tag == "@#") {
        VoceSubCapitolo();
      } else if (tag == "@@") {
        const std::string codice = TrimTesto(riga_.substr(2));
        // Other lengths are no heading of the list.
        if (codice.size() == 2 || codice.size() == 5 || codice.size() == 8) {
          Intestazione(codice);
          tenuta_ = true;
        } else if (!codice.empty()) {
          ctx_.Avviso("L'intestazione \"" + codice + "\" non ha la lunghezza di un codice del prezzario e non \xE8 "
                      "stata scritta (" + TestoLuogo(Luogo{sorgente_, "", righeLette_, ""}) + ")");
        }      } else if ((tag == "@;" || tag == "@U" || tag == "@P") && !ultimoCodice_.empty()) {
        RigheFuoriRecord();
      }
      // The line that closed a record is processed next; otherwise a new one.
      // A record that read no line of its own (a record line cut short) never
      // holds its line, or the same line would be read for ever.
      haRiga = tenuta_ && righeLette_ != letteInizio ? !fine_ : Prossima();
    }
    ChiudiLettura(exp_, ctx_, "Elenco prezzi provincia di Bolzano");
  }

 private:
  // The next line into riga_; false at the end of the file.
  bool Prossima() {
    ++righeLette_;
    if (!file_.ReadLine(riga_)) {
      riga_.clear();
      fine_ = true;
      return false;
    }
    return true;
  }

  std::string Unisci(const std::string& tedesco, const std::string& italiano) const {
    return o_.OrdineLingue == 1 ? italiano + kSep + tedesco : tedesco + kSep + italiano;
  }

  // Lines of a record's kind ("@;", "@U", "@P") after a record has closed
  // (a second block of texts, a second unit and price) belong to no record
  // the list knows: named with the code they follow, up to the next record.
  void RigheFuoriRecord() {
    const long inizio = righeLette_;
    std::string testo = TrimTesto(riga_);
    while (Prossima()) {
      const std::string tag = Tag(riga_);
      if (tag == "@#" || tag == "@$" || tag == "@@") {
        tenuta_ = true;
        break;
      }
      if (!Vuoto(riga_)) testo += " " + TrimTesto(riga_);
    }
    ctx_.Avviso("Le righe \"" + ConvertiDaOem(testo) + "\" dopo la voce \"" + ultimoCodice_ +
                "\" non appartengono a nessun record e non sono state scritte (" +
                TestoLuogo(Luogo{sorgente_, "", inizio, ""}) + ")");
  }

  // A line that opens with "@" (after blanks) is a record line; "@" inside a
  // text is part of it.
  static bool RigaRecord(const std::string& riga) {
    const size_t i = riga.find_first_not_of(" \t");
    return i != std::string::npos && riga[i] == '@';
  }

  // --- records of texts in columns -----------------------------------------

  struct Testi {
    std::array<std::string, 3> col;  // B, S, L
  };

  static std::vector<int> Colonne(const std::string& riga) {
    std::vector<int> c;
    size_t i = riga.find('/');
    if (i == std::string::npos) return {2};
    for (; i + 1 < riga.size() && riga[i] == '/'; i += 2) {
      const char m = riga[i + 1];
      if (m == 'B') c.push_back(0);
      else if (m == 'S') c.push_back(1);
      else if (m == 'L') c.push_back(2);
    }
    return c;
  }

  // Lines appended to a column up to a record line (which stays in riga_).
  void Colonna(std::string& testo) {
    while (Prossima() && !RigaRecord(riga_)) testo = TrimTesto(testo + " " + riga_);
  }

  Testi LeggiTestiRecord() {
    Testi t;
    const std::vector<int> colonne = Colonne(riga_);
    for (int c : colonne) Colonna(t.col[c]);
    if (!fine_ && riga_.compare(0, 2, "@;") == 0) {
      for (int c : colonne) {
        t.col[c] += kSep;
        Colonna(t.col[c]);
        SostituisciTutto(kSep + " ", kSep, t.col[c]);
      }
    }
    if (o_.OrdineLingue == 1)
      for (std::string& s : t.col)
        if (s.find(kSeparatoreLingue) != std::string::npos) s = SecondaParte(s) + kSep + PrimaParte(s);
    return t;
  }

  static std::string TestoColonna(const Testi& t, int modo) {
    const std::string* scelta = nullptr;
    for (int c : {2, 1, 0})
      if (!Vuoto(t.col[c]) && (!scelta || t.col[c].size() > scelta->size())) scelta = &t.col[c];
    if (!scelta) return "";
    if (modo == 0) return *scelta;
    return modo == 1 ? PrimaParte(*scelta) : SecondaParte(*scelta);
  }

  std::string TestoRidotto(const Testi& t) const {
    const std::string* s = !Vuoto(t.col[1]) ? &t.col[1] : !Vuoto(t.col[2]) ? &t.col[2] : nullptr;
    if (!s) return "";
    if (o_.LinguaRidotta == 3) return *s;
    if ((o_.LinguaRidotta == 1 && o_.OrdineLingue == 2) || (o_.LinguaRidotta == 2 && o_.OrdineLingue == 1))
      return SecondaParte(*s);
    return s->find(kSeparatoreLingue) == std::string::npos ? "" : PrimaParte(*s);
  }

  std::string UnitaFXT(const std::string& testo) const {
    const std::string u = TrimTesto(testo);
    const size_t pv = u.find(';');
    std::string tedesco = pv == std::string::npos ? u : u.substr(0, pv);
    std::string italiano = pv == std::string::npos ? "" : u.substr(pv + 1);
    tedesco = tedesco.substr(0, tedesco.find(','));
    italiano = italiano.substr(0, italiano.find(','));
    if (italiano.empty()) italiano = tedesco;
    return Unisci(tedesco, italiano);
  }

  // The text of a price line: after "@P", without the ";" that may close
  // it; a lone "-" (none given) is 0, a "-" before digits a sign.
  static std::string PrezzoFXT(const std::string& riga) {
    std::string p = riga.size() > 2 ? riga.substr(2) : "";
    SostituisciTutto(";", "", p);
    p = TrimTesto(p);
    return p == "-" ? "0" : p;
  }

  // The price's value by the Italian routine; no price is 0, a text that is
  // still no number 0 with a warning naming the item and the price line.
  double ValorePrezzo(const std::string& prezzo, const std::string& codice) const {
    return PrezzoItaliano(prezzo, codice, Luogo{sorgente_, "", rigaPrezzo_, ""}, ctx_);
  }

  // --- writing ---------------------------------------------------------------

  // A heading's item is written but not counted as an item of the list: a
  // file of headings alone holds no list.
  void Scrivi(const std::string& codice, const std::string& ridotta, const std::string& estesa,
              const std::string& unita, double prezzo, bool intestazione = false) {
    TRecEP& rec = exp_.RecEP;
    exp_.AzzeraRecord(0);
    ultimoCodice_ = codice;
    rec.Tariffa = codice;
    rec.DesRidotta = ConvertiDaOem(ridotta);
    rec.DesEstesa = ConvertiDaOem(estesa);
    rec.UnMisura = ConvertiDaOem(unita);
    rec.Prezzo1 = prezzo;
    if (o_.CaratteriBreve > 0) rec.DesBreve = ConvertiDaOem(TestoBreveBolzano(estesa, o_.CaratteriBreve));
    rec.IDSpCap = idSpCap_;
    rec.IDCap = idCap_;
    rec.IDSbCap = idSbCap_;
    if (intestazione) {
      exp_.ScriviVoceEP(rec);
      ctx_.Avanza();
    } else {
      ScriviVoce(exp_, ctx_);
    }
  }

  // The unit line and the price line that close an item record, when there.
  void UnitaEPrezzo(std::string& unita, std::string& prezzo, bool togliUltimo) {
    // A record with no unit line may still close with its price line.
    if (!fine_ && riga_.compare(0, 2, "@P") == 0) {
      prezzo = PrezzoFXT(riga_);
      rigaPrezzo_ = righeLette_;
      return;
    }
    if (fine_ || riga_.compare(0, 2, "@U") != 0) {
      tenuta_ = true;  // the closing line is processed next
      return;
    }
    std::string u = riga_.substr(2);
    if (togliUltimo && !u.empty()) u.pop_back();
    unita = UnitaFXT(u);
    // The price line follows the unit line; a record without one goes on
    // with the next record's line, which is not its price.
    if (!Prossima()) return;
    if (riga_.compare(0, 2, "@P") != 0) {
      tenuta_ = true;
      return;
    }
    prezzo = PrezzoFXT(riga_);
    rigaPrezzo_ = righeLette_;
  }

  void Percentuale(std::string& estesa, std::string& unita, std::string& prezzo) const {
    if (unita.find('%') == std::string::npos) return;
    const std::string perc = prezzo + "%" + ")";
    const std::string prima = o_.OrdineLingue == 1 ? "(Percentuale " : "(Prozent ";
    const std::string dopo = o_.OrdineLingue == 1 ? "(Prozent " : "(Percentuale ";
    estesa += dopo + perc;
    SostituisciTutto(kSep, prima + perc + kSep, estesa);
    unita.clear();
    prezzo.clear();
  }

  void Gruppo() {
    // The group's number stands on its own line, as on its items' lines.
    const std::string numero = Car(riga_, 3, 2);
    Testi t = LeggiTestiRecord();
    codiceGruppo_ = codiceSubCapitolo_ + "." + numero;
    gruppoPrima_ = TestoColonna(t, 1);
    gruppoSeconda_ = TestoColonna(t, 2);
    gruppoRidotta_ = TestoRidotto(t);
    // A group closed by a unit or a price line of its own is an item too:
    // its price is not lost.
    if (!fine_ && (Tag(riga_) == "@U" || Tag(riga_) == "@P")) {
      std::string unita, prezzo;
      UnitaEPrezzo(unita, prezzo, true);
      std::string estesa = TestoColonna(t, 0);
      Percentuale(estesa, unita, prezzo);
      Scrivi(codiceGruppo_, gruppoRidotta_, estesa, unita, ValorePrezzo(prezzo, codiceGruppo_));
      if (tenuta_) return;
      if (!Prossima()) return;
    }
    // The line after the group's texts is one of its items only when it is
    // an item record of a group; any other line is processed as it is.
    if (!fine_ && Tag(riga_) == "@$" && !IntestazioneGruppo(riga_)) {
      VoceGruppo();
    } else {
      tenuta_ = true;
    }
  }

  void VoceGruppo() {
    const long inizio = righeLette_;
    const std::string codice = codiceGruppo_ + Car(riga_, 5, 2);
    Testi t = LeggiTestiRecord();
    std::string unita, prezzo;
    UnitaEPrezzo(unita, prezzo, true);
    // A record line cut short reads no line of its own: it is never held.
    if (righeLette_ == inizio) tenuta_ = false;
    const std::string prima = TestoColonna(t, 1), seconda = TestoColonna(t, 2);
    std::string estesa = !Vuoto(seconda)
                             ? TrimTesto(gruppoPrima_ + " " + prima + kSep + gruppoSeconda_ + " " + seconda)
                             : TrimTesto(gruppoPrima_ + " " + prima);
    const std::string ridottaVoce = TestoRidotto(t);
    std::string ridotta =
        o_.LinguaRidotta == 3
            ? AccorciaTesto(TrimTesto(PrimaParte(gruppoRidotta_) + " " + PrimaParte(ridottaVoce))) + kSep +
                  AccorciaTesto(TrimTesto(SecondaParte(gruppoRidotta_) + " " + SecondaParte(ridottaVoce)))
            : gruppoRidotta_ + " " + ridottaVoce;
    Percentuale(estesa, unita, prezzo);
    Scrivi(codice, ridotta, estesa, unita, ValorePrezzo(prezzo, codice));
  }

  void VoceSubCapitolo() {
    const long inizio = righeLette_;
    // The item's number runs from the third character up to its "/": two
    // digits as a rule, three past 99 (cut to two, "100" was "10").
    std::string numero = riga_.size() > 2 ? riga_.substr(2, riga_.find('/', 2) == std::string::npos
                                                                 ? std::string::npos
                                                                 : riga_.find('/', 2) - 2)
                                          : "";
    numero = TrimTesto(numero);
    if (numero.size() <= 2) numero = Car(riga_, 3, 2);
    const std::string codice = codiceSubCapitolo_ + "." + numero;
    Testi t = LeggiTestiRecord();
    std::string unita, prezzo;
    UnitaEPrezzo(unita, prezzo, false);
    // A record line cut short reads no line of its own: it is never held.
    if (righeLette_ == inizio) tenuta_ = false;
    std::string estesa = TestoColonna(t, 0);
    Percentuale(estesa, unita, prezzo);
    Scrivi(codice, TestoRidotto(t), estesa, unita, ValorePrezzo(prezzo, codice));
  }

  // A heading record: its "@@" line is in riga_; at the end riga_ holds the
  // line that closed it (the next heading or, for a sub-chapter, its first
  // item record).
  void Intestazione(const std::string& codice) {
    const int livello = codice.size() == 2 ? 0 : codice.size() == 5 ? 1 : 2;
    const bool sub = livello == 2;
    if (sub) codiceSubCapitolo_ = codice;
    auto Chiude = [&](const std::string& r) {
      return Contiene(r, "@@") || (sub && (Contiene(r, "@#") || Contiene(r, "@$")));
    };
    std::string t1 = Prossima() ? riga_ : "";
    std::string t2, d, tenuto;
    bool haTenuto = false, dopoBlocco = false;
    bool avanti = Prossima();
    while (avanti && !Chiude(riga_)) {
      ctx_.ControllaAnnullamento();
      if (Contiene(riga_, "@C")) {
        while (Prossima() && !Contiene(riga_, "@;") && !Chiude(riga_)) d += " " + riga_;
        dopoBlocco = true;
        avanti = !fine_;
        continue;
      }
      if (Contiene(riga_, "@;")) {
        t2 = Prossima() ? riga_ : "";
        if (sub && dopoBlocco) t2 = TrimTesto(t2);
        if (o_.OrdineLingue == 1) {
          // Italian first: the German description waits for the end.
          if (livello == 1) {
            tenuto = d;
            haTenuto = true;
          } else if (!Vuoto(d)) {
            tenuto = TrimTesto(d);
            haTenuto = true;
          }
          d.clear();
        } else {
          d = livello == 1 ? d + kSep : (Vuoto(d) && livello == 0 ? "" : TrimTesto(d) + kSep);
        }
        avanti = Prossima();
        continue;
      }
      avanti = Prossima();
    }
    // Without a description of its own the heading takes its two titles.
    const std::string titoli = Unisci(t1, t2);
    bool comeTitoli = livello == 2 ? d.empty() : (Vuoto(d) || d == kSep);
    if (haTenuto) d += kSep + tenuto;
    if (livello == 1) comeTitoli = Vuoto(d) || d == kSep;
    // A sub-chapter's description that is blank or only the separator is no
    // text: the level and its item both take the titles.
    if (livello == 2 && (Vuoto(d) || d == kSep)) comeTitoli = true;
    const std::string& dLivello = comeTitoli ? titoli : d;
    const std::string& dVoce = dLivello;

    const std::string ridotta =
        o_.LinguaRidotta == 3 ? Unisci(AccorciaTesto(t1), AccorciaTesto(t2)) : o_.LinguaRidotta == 1 ? t2 : t1;
    if (livello == 0) {
      idSpCap_ = exp_.AggiungiSuperCapitolo(codice, ConvertiDaOem(titoli), ConvertiDaOem(dLivello));
      idCap_ = idSbCap_ = 0;
    } else if (livello == 1) {
      idCap_ = exp_.AggiungiCapitolo(codice, ConvertiDaOem(titoli), ConvertiDaOem(dLivello));
      idSbCap_ = 0;
    } else {
      idSbCap_ = exp_.AggiungiSubCapitolo(codice, ConvertiDaOem(titoli), ConvertiDaOem(dLivello));
    }
    Scrivi(codice, ridotta, dVoce, "", 0, true);
  }

  long righeLette_ = 0;
  long rigaPrezzo_ = 0;  // the line of the last price read
  const OpzioniBolzano& o_;
  const std::string& sorgente_;
  TextFileReader file_;
  TExportLivelli& exp_;
  ContestoConversione& ctx_;
  std::string riga_;
  bool fine_ = false;
  bool tenuta_ = false;  // riga_ is to be processed again
  std::int32_t idSpCap_ = 0, idCap_ = 0, idSbCap_ = 0;
  std::string ultimoCodice_;  // of the last record written
  std::string codiceSubCapitolo_, codiceGruppo_, gruppoPrima_, gruppoSeconda_, gruppoRidotta_;
};

}  // namespace

OpzioniBolzano OpzioniBolzanoDa(const std::string& estesa, const std::string& ridotta, const std::string& breve) {
  OpzioniBolzano o;
  o.OrdineLingue = estesa == "tedesco/italiano" ? 2 : 1;
  o.LinguaRidotta = ridotta == "tedesco" ? 2 : ridotta == "entrambe" ? 3 : 1;
  const std::string b = TrimTesto(breve);
  bool cifre = !b.empty() && b.size() <= 6;
  for (char c : b) cifre = cifre && IsCifra(c);
  if (!cifre)
    throw TarivoxError("Il numero di caratteri della descrizione breve \"" + breve + "\" non \xE8 valido.")
        .Proprio(mb::ICONERROR);
  o.CaratteriBreve = StrToIntZero(b);
  return o;
}

std::vector<std::pair<std::string, std::string>> TabSostituzioniBolzano() {
  return {{"\xDD", "\xF8"}, {"\xCF", " "}, {"\xBE", "<="}};
}

std::string TestoBreveBolzano(const std::string& testo, int n) {
  const size_t p = testo.find(kSeparatoreLingue);
  std::string prima = p == std::string::npos ? "" : TrimTesto(testo.substr(0, p));
  std::string seconda = TrimTesto(p == std::string::npos ? testo : testo.substr(p + 1));
  const int h = (n - 5) / 2;
  for (std::string* s : {&prima, &seconda}) {
    if (static_cast<int>(s->size()) <= n) continue;
    const int testa = std::max(0, n - 5 - h);
    *s = s->substr(0, static_cast<size_t>(testa)) + " ... " + s->substr(s->size() - static_cast<size_t>(std::max(0, h)));
  }
  return prima + kSep + seconda;
}

void LeggiPrezzarioBolzano(const OpzioniBolzano& opzioni, const std::string& sorgente, TExportLivelli& exp,
                           ContestoConversione& ctx) {
  LettoreBolzano(opzioni, sorgente, exp, ctx).Leggi();
}

void LeggiRigaBolzano(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioBolzano(OpzioniBolzanoDa(r.Opzione("estesa"), r.Opzione("ridotta"), r.Opzione("breve")),
                        r.sorgente, exp, ctx);
}

}  // namespace tarivox
