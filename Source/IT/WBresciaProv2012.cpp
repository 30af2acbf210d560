#include "IT/WBresciaProv2012.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "IT/numeroitaliano.h"
#include "Platform/realtext.h"

#include "Platform/tarivoxerror.h"
#include "Shared/controls/numberformat.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/lettura.h"
#include "Shared/core/registro.h"
#include "Shared/core/routines.h"
#include "Shared/core/textfile.h"

namespace tarivox {

namespace {

// The items whose unit column is empty in the printed list: what stands
// before the price is still description.
const char* const kCodiciSenzaUnita[] = {"1.3.7.6",   "1.3.7.13",  "1.4.10.7",  "1.4.10.13",
                                         "1.7.8.1.c", "1.7.8.1.d", "1.7.8.2.b", "1.7.9.1.c"};

// The page footer of the publisher, and the column header line that opens
// the table of each page.
const char* const kPiePagina = "Costruisci Bene S.P.A. - Via Xxxxx Nr. 20 - 24020 Xxxx (Bs)";
const char* const kIntestazione[] = {"Codice", "Descrizione", "Umis", "Prezzo"};
const char* const kPercentuale = "(Percentuale del";

bool Contiene(const std::string& s, const char* t) { return s.find(t) != std::string::npos; }

std::string UnBlank(std::string s) {
  SostituisciTutto("  ", " ", s);
  return s;
}

// A piece of a code on two characters at least: a longer piece stays whole,
// so that "3.9.107" and "3.9.7" stay two codes.
std::string DueCaratteri(const std::string& pezzo) {
  if (pezzo.size() >= 2) return pezzo;
  return std::string(2 - pezzo.size(), '0') + pezzo;
}

bool SoloCifre(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The columns of an item line are separated by runs of blanks: a double
// blank after the indentation.
bool HaColonne(const std::string& riga) {
  size_t inizio = riga.find_first_not_of(' ');
  return inizio != std::string::npos && riga.find("  ", inizio) != std::string::npos;
}

bool LetteraOCifra(char c) { return IsCifra(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool PrezzoConVirgola(const std::string& parola) {
  return Contiene(parola, ",") && NumeroItaliano(parola).has_value();
}

// An indented line that opens with a dotted word is an item only when it
// ends the way item lines end: a price column, or a price with a decimal
// comma one blank after the text. A wrapped description can start with a
// date, a size or a reference ("14.01.2008 e alle norme", "0.80x2.10 con
// telaio", "1.1.1.9 maggiorato del 10%").
bool FormaDiVoce(const std::string& dopoCodice);

// The list's code that opens a line, or an empty text: the first word after
// the indentation, a number followed by parts of letters and digits joined
// by "." ("1.1.1.1", "1.7.8.1.c", "1.1.1..9"). At the margin a word of three
// parts or more is a code however the columns after it are spaced, since a
// description that reaches the unit column leaves one blank only; indented,
// only on a line shaped as an item. A word of two parts is a code only on a
// line that starts at the margin and has columns. A number with thousands
// points ("2.000.000") is no code.
std::string CodiceDellaRiga(const std::string& riga) {
  const size_t inizio = riga.find_first_not_of(' ');
  if (inizio == std::string::npos || !IsCifra(riga[inizio])) return {};
  const size_t fine = std::min(riga.find(' ', inizio), riga.size());
  const std::string parola = riga.substr(inizio, fine - inizio);
  size_t parti = 0;
  bool migliaia = true;
  size_t i = 0;
  while (i <= parola.size()) {
    size_t punto = std::min(parola.find('.', i), parola.size());
    const std::string parte = parola.substr(i, punto - i);
    for (char c : parte)
      if (!LetteraOCifra(c)) return {};
    if (!parte.empty()) ++parti;
    if (i > 0 && !parte.empty() && (parte.size() != 3 || !SoloCifre(parte))) migliaia = false;
    i = punto + 1;
  }
  if (parti < 2 || migliaia) return {};
  if (parti < 3 && (inizio > 0 || !HaColonne(riga))) return {};
  if (inizio > 0 && !FormaDiVoce(riga.substr(fine))) return {};
  return parola;
}

bool Intestazione(const std::string& riga) {
  for (const char* t : kIntestazione)
    if (!Contiene(riga, t)) return false;
  return true;
}

// The publisher's footer, or the sheet number of a page ("Foglio n. 2 di
// 12", "Foglio n. . - ."). A description can speak of a sheet too ("in Foglio
// n. 3 di spessore 8/10"): there no page count follows "di".
bool PiePagina(const std::string& riga) {
  if (Contiene(riga, kPiePagina)) return true;
  const size_t foglio = riga.find("Foglio n.");
  if (foglio == std::string::npos) return false;
  if (Contiene(riga, ". - .")) return true;
  for (size_t di = riga.find("di", foglio); di != std::string::npos; di = riga.find("di", di + 2)) {
    if (di > 0 && riga[di - 1] != ' ') continue;
    const size_t dopo = riga.find_first_not_of(' ', di + 2);
    if (dopo > di + 2 && dopo != std::string::npos && IsCifra(riga[dopo])) return true;
  }
  return false;
}

struct Voce {
  std::string codice, descrizione, coda, unita, prezzo, letto;
  long riga = 0;
};

// The columns of a line: its texts between runs of two or more blanks.
std::vector<std::string> Colonne(const std::string& s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    if (i >= s.size()) break;
    size_t f = s.find("  ", i);
    if (f == std::string::npos) f = s.size();
    out.push_back(s.substr(i, f - i));
    i = f;
  }
  return out;
}

bool HaCifra(const std::string& s) {
  for (char c : s)
    if (IsCifra(c)) return true;
  return false;
}

// The list's units, as they stand one blank before a price that carries
// no decimal comma or is no number ("m 1.250", "m 12", "m n.d."): there a
// shorter word is not enough to tell a unit from the last word of a text.
const char* const kUnita[] = {"m",  "m\xB2", "m\xB3", "m2", "m3",  "mq",  "mc",   "ml",   "kg", "q",
                              "ql", "q.le",  "t",    "l",  "lt", "cad", "cad.", "h", "ora", "ore", "mese", "giorno", "gg", "nr"};

bool UnitaDellaLista(const std::string& parola) {
  for (const char* u : kUnita)
    if (parola == u) return true;
  return false;
}

// A word that can stand in the unit column before a price with a decimal
// comma: one of the list's units, or a short word that is no number.
bool ParolaUnita(const std::string& parola) {
  return UnitaDellaLista(parola) || (parola.size() <= 3 && !HaCifra(parola));
}

std::vector<std::string> Parole(const std::string& s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    const size_t f = std::min(s.find(' ', i), s.size());
    if (f > i) out.push_back(s.substr(i, f - i));
    i = f + 1;
  }
  return out;
}

std::string Unisci(const std::vector<std::string>& parole, size_t da, size_t a) {
  std::string out;
  for (size_t i = da; i < a; ++i) out += (i > da ? " " : "") + parole[i];
  return out;
}

// An item line whose columns stand one blank apart ("... roccioso m 2,00"):
// the price is the last word, with its thousands group before it ("1
// 234,50") and a currency sign before or after it; the word before it is
// the unit. A price with a decimal comma, a currency sign or a percentage is
// known by itself, and its unit is any short word; any other last word
// ("1.250", "12", "n.d.") is a price only after one of the list's units, so
// that "Tubo diametro 150" stays all description. Otherwise the line is one
// column, all description.
std::vector<std::string> ColonneStrette(const std::string& colonna, bool senzaUnita) {
  const std::vector<std::string> parole = Parole(colonna);
  size_t fine = parole.size();
  if (fine >= 2 && parole[fine - 1] == "\x80") --fine;
  if (fine < 2) return {colonna};
  const std::string& ultima = parole[fine - 1];
  if (Contiene(ultima, "%")) {
    if (!HaCifra(ultima) || fine != parole.size()) return {colonna};
    size_t b = fine - 1;
    if (b >= 2 && !senzaUnita && ParolaUnita(parole[b - 1])) return {Unisci(parole, 0, b - 1), parole[b - 1], ultima};
    return {Unisci(parole, 0, b), ultima};
  }
  size_t inizioPrezzo = fine - 1;
  // "1 234,50": a group of three digits after one to three digits.
  if (inizioPrezzo >= 2 && SoloCifre(parole[inizioPrezzo - 1]) && parole[inizioPrezzo - 1].size() <= 3 &&
      ultima.size() >= 3 && SoloCifre(ultima.substr(0, 3)) && (ultima.size() == 3 || ultima[3] == ',') &&
      NumeroItaliano(parole[inizioPrezzo - 1] + " " + ultima))
    --inizioPrezzo;
  bool sicuro = PrezzoConVirgola(ultima) || fine != parole.size();
  if (inizioPrezzo >= 2 && (parole[inizioPrezzo - 1] == "\x80" || parole[inizioPrezzo - 1] == "L.")) {
    --inizioPrezzo;
    sicuro = true;
  }
  const std::string prezzo = Unisci(parole, inizioPrezzo, parole.size());
  if (sicuro && !NumeroItaliano(prezzo)) return {colonna};
  if (inizioPrezzo >= 2 && !senzaUnita) {
    const std::string& unita = parole[inizioPrezzo - 1];
    if (sicuro ? ParolaUnita(unita) : UnitaDellaLista(unita))
      return {Unisci(parole, 0, inizioPrezzo - 1), unita, prezzo};
  }
  if (sicuro) return {Unisci(parole, 0, inizioPrezzo), prezzo};
  return {colonna};
}

bool SenzaUnita(const std::string& codice) {
  for (const char* c : kCodiciSenzaUnita)
    if (Contiene(codice, c)) return true;
  return false;
}

// A last column that holds a price: a number, a unit and a number one blank
// apart ("m 1,00"), or a percentage.
bool ColonnaPrezzo(const std::string& colonna) {
  if (Contiene(colonna, "%")) return HaCifra(colonna);
  const size_t blank = colonna.rfind(' ');
  return NumeroItaliano(colonna) || (blank != std::string::npos && NumeroItaliano(colonna.substr(blank + 1)));
}

bool FormaDiVoce(const std::string& dopoCodice) {
  const std::vector<std::string> colonne = Colonne(dopoCodice);
  if (colonne.size() >= 2) return ColonnaPrezzo(colonne.back());
  if (colonne.empty()) return false;
  const size_t blank = colonne[0].rfind(' ');
  return blank != std::string::npos && PrezzoConVirgola(colonne[0].substr(blank + 1));
}

// Reads the columns after an item's code: the price is the last, the unit
// the one before it, the description the rest. A line of two columns has a
// description and either a price (a column with a digit) or a unit alone; a
// price column that is a unit and a number one blank apart ("m 1,00") is
// both.
void LeggiColonne(Voce& v, const std::vector<std::string>& colonne, bool senzaUnita) {
  const size_t n = colonne.size();
  std::string ultima;  // the price column as read, "%" included
  size_t descrizioni = n;
  if (n >= 2) {
    const std::string& ult = colonne.back();
    if (senzaUnita) {
      ultima = ult;
      descrizioni = n - 1;
    } else if (n >= 3) {
      ultima = ult;
      v.unita = colonne[n - 2];
      descrizioni = n - 2;
    } else if (HaCifra(ult) || Contiene(ult, "%")) {
      ultima = ult;
      descrizioni = 1;
      // A description that reaches the unit column leaves one blank before
      // the unit ("... roccioso m        2,00").
      const size_t b = colonne[0].rfind(' ');
      if (b != std::string::npos && UnitaDellaLista(colonne[0].substr(b + 1))) {
        v.unita = colonne[0].substr(b + 1);
        v.descrizione = colonne[0].substr(0, b);
        descrizioni = 0;
      }
      const size_t blank = ult.rfind(' ');
      if (blank != std::string::npos && !NumeroItaliano(ult) && !Contiene(ult, "%") &&
          NumeroItaliano(ult.substr(blank + 1))) {
        const std::string prima = TrimTesto(ult.substr(0, blank));
        if (prima != "\x80" && prima != "L." && !HaCifra(prima)) {
          v.unita = prima;
          ultima = ult.substr(blank + 1);
        }
      }
    } else {
      v.unita = ult;
      descrizioni = 1;
    }
  }
  for (size_t i = 0; i < descrizioni; ++i) v.descrizione += (i ? " " : "") + colonne[i];
  v.descrizione = UnBlank(TrimTesto(v.descrizione));
  v.letto = TrimTesto(ultima);
  bool percentuale = Contiene(ultima, "%") || Contiene(v.unita, "%");
  if (!Contiene(ultima, "%")) v.prezzo = v.letto;
  if (percentuale) {
    std::string x = " " + ultima;
    if (!Contiene(ultima, "%")) {
      // The note says the price as it was read, with a decimal point ("10,00"
      // is 10.00; "12.50" and "1.250" as the number they are).
      x = v.prezzo;
      if (x.find('.') == std::string::npos) SostituisciTutto(",", ".", x);
      else if (const std::optional<double> num = NumeroItaliano(v.prezzo)) x = RealToText(*num);
    }
    v.descrizione += " " + std::string(kPercentuale) + " " + v.unita + " " + x + ")";
    v.unita.clear();
  }
}

// Splits an item line: code up to the first blank after the indentation,
// then its columns.
Voce AnalizzaRiga(const std::string& riga, long numero) {
  Voce v;
  v.riga = numero;
  const size_t inizio = std::min(riga.find_first_not_of(' '), riga.size());
  const size_t fineCodice = riga.find(' ', inizio);
  v.codice = riga.substr(inizio, fineCodice == std::string::npos ? std::string::npos : fineCodice + 1 - inizio);
  std::vector<std::string> colonne =
      Colonne(fineCodice == std::string::npos ? std::string() : riga.substr(fineCodice + 1));
  const bool senzaUnita = SenzaUnita(v.codice);
  if (colonne.size() == 1) colonne = ColonneStrette(colonne[0], senzaUnita);
  LeggiColonne(v, colonne, senzaUnita);
  return v;
}

}  // namespace

std::string NormalizzaCodiceBresciaProv2012(const std::string& codice) {
  std::string s = codice;
  SostituisciTutto(" ", "", s);
  std::vector<std::string> pezzi;
  size_t inizio = 0;
  for (;;) {
    size_t punto = s.find('.', inizio);
    pezzi.push_back(s.substr(inizio, punto == std::string::npos ? std::string::npos : punto - inizio));
    if (punto == std::string::npos) break;
    inizio = punto + 1;
  }
  std::string out;
  // Every piece is kept: codes that differ past the fifth stay different.
  for (size_t i = 0; i < pezzi.size(); ++i) {
    if (i > 0) out += '.';
    out += i < 3 || SoloCifre(pezzi[i]) ? DueCaratteri(pezzi[i]) : pezzi[i];
  }
  SostituisciTutto("..", ".", out);
  return out;
}

void LeggiPrezzarioBresciaProv2012(const OpzioniBresciaProv2012&, const std::string& sorgente,
                                   TExportLivelli& exp, ContestoConversione& ctx) {
  TextFileReader file(sorgente);
  ctx.ImpostaMassimo(ContaRighe(sorgente));

  bool inTabella = false;
  bool vocePendente = false;
  Voce pendente;
  // The pending item before a text line gave it a price with no unit, and
  // that line.
  std::optional<Voce> provvisoria;
  std::string rigaProvvisoria;
  TRecEP& rec = exp.RecEP;

  auto scrivi = [&]() {
    exp.AzzeraRecord(0);
    rec.Tariffa = NormalizzaCodiceBresciaProv2012(pendente.codice);
    rec.DesEstesa = UnBlank(pendente.coda.empty() ? pendente.descrizione : pendente.descrizione + " " + pendente.coda);
    rec.UnMisura = pendente.unita;
    rec.Prezzo1 = ArrotondaComeFormato(
        "0.2|0", PrezzoItaliano(pendente.prezzo, rec.Tariffa, Luogo{sorgente, "", pendente.riga, ""}, ctx));
    ScriviVoce(exp, ctx);
    vocePendente = false;
  };

  std::string riga;
  long numero = 0;
  while (file.ReadLine(riga)) {
    ctx.ControllaAnnullamento();
    ++numero;
    // Blanks after the price would make an empty last word.
    riga.erase(riga.find_last_not_of(' ') + 1);
    // Page headers and footers switch the table off until the next column
    // header line. A line that opens with a code is an item, whatever words
    // its description holds ("Foglio n. 3 di lamiera", "Prezzo a Codice").
    const std::string codice = CodiceDellaRiga(riga);
    const bool conCodice = !codice.empty();
    if (!inTabella || (!conCodice && PiePagina(riga))) {
      inTabella = !conCodice && Intestazione(riga);
      // Outside a table a line that opens with a code is not read as an
      // item: it is named.
      if (conCodice)
        ctx.Avviso("La riga della voce \"" + codice + "\" sta fuori da una tabella del prezzario e non \xE8 "
                   "stata scritta (" + TestoLuogo(Luogo{sorgente, "", numero, ""}) + ")");
      ctx.Avanza();
      continue;
    }
    // A column header inside the table: a page ended with a footer of
    // another shape.
    if (!conCodice && Intestazione(riga)) {
      ctx.Avanza();
      continue;
    }
    // A line without a code continues the item above, whatever blanks its
    // text holds: justified and aligned texts hold double blanks too.
    if (!conCodice) {
      // A text before the first item of the list has no item to go to.
      if (vocePendente) {
        // The percentage note stays at the end of the description.
        size_t nota = pendente.descrizione.find(kPercentuale);
        if (nota != std::string::npos) {
          pendente.coda = pendente.descrizione.substr(nota);
          pendente.descrizione = UnBlank(pendente.descrizione.substr(0, nota));
        }
        // A number with no unit at the end of a text line ("spessore cm  12")
        // is the price only when the text ends there: when a line follows,
        // the number goes back into the text.
        if (provvisoria && !TrimTesto(riga).empty()) {
          pendente = *provvisoria;
          pendente.descrizione += " " + UnBlank(rigaProvvisoria);
          provvisoria.reset();
        }
        const std::vector<std::string> colonne = Colonne(riga);
        const bool prezzo = colonne.size() >= 2 && ColonnaPrezzo(colonne.back());
        if (prezzo && pendente.letto.empty()) {
          // A long description has the unit and the price on its last line.
          Voce fine;
          const bool senzaUnita = SenzaUnita(pendente.codice);
          LeggiColonne(fine, colonne, senzaUnita);
          if (fine.unita.empty() && !senzaUnita && !Contiene(fine.letto, "%")) {
            provvisoria = pendente;
            rigaProvvisoria = riga;
          }
          pendente.descrizione += " " + fine.descrizione;
          if (!fine.unita.empty()) pendente.unita = fine.unita;
          pendente.prezzo = fine.prezzo;
          pendente.letto = fine.letto;
          pendente.riga = numero;
        } else if (!TrimTesto(riga).empty()) {
          if (prezzo)
            ctx.Avviso("La riga senza codice \"" + TrimTesto(riga) + "\" ha un prezzo, ma la voce \"" +
                       NormalizzaCodiceBresciaProv2012(pendente.codice) + "\" sopra di essa ne ha gi\xE0 uno: la riga " +
                       "\xE8 aggiunta alla sua descrizione (" + TestoLuogo(Luogo{sorgente, "", numero, ""}) + ")");
          pendente.descrizione += " " + UnBlank(riga);
        }
      }
      ctx.Avanza();
      continue;
    }
    if (vocePendente) scrivi();
    provvisoria.reset();
    pendente = AnalizzaRiga(riga, numero);
    vocePendente = true;
  }
  // The last item of the list has no item line after it.
  if (vocePendente) scrivi();

  ChiudiLettura(exp, ctx, "Prezzario opere edili della Provincia di BRESCIA");
}

}  // namespace tarivox
