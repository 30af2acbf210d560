#include "IT/WBologna97.h"

#include <algorithm>
#include <fstream>

#include "IT/numeroitaliano.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/lettura.h"
#include "Shared/core/registro.h"
#include "Shared/core/routines.h"
#include "Shared/core/textfile.h"

namespace tarivox {

namespace {

// The record type of column 1: "A" a title, "B" a section, "C" an item.
enum Tipo { kVoce = 0, kSezione = 1, kTitolo = 2 };

struct Record {
  std::string codice, descrizione, unita;
  double prezzo = 0;
  int tipo = kVoce;
};

// Characters `da` to `a` (counted from 1) of s, as far as s goes; `a` npos
// for the rest of the line.
std::string Colonne(const std::string& s, size_t da, size_t a) {
  if (s.size() < da) return "";
  return s.substr(da - 1, a == std::string::npos ? std::string::npos : a - da + 1);
}

int Zeri(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '0')); }

const char* const kDesTarif = "Prezzi informativi opere edili C.C.I.A.A. BOLOGNA";

}  // namespace

std::vector<std::pair<std::string, std::string>> TabSostituzioniBologna97() {
  return {{"_", "\xA0"}, {"\x9B", "\xF8"}};
}

std::string FrasiMaiuscole(const std::string& s) {
  std::string t = TrimTesto(s);
  bool inizioFrase = true;
  for (char& c : t) {
    if (inizioFrase && c != ' ') {
      c = MaiuscolaCp1252(c);
      inizioFrase = false;
    }
    if (c == '.') inizioFrase = true;
  }
  const size_t n = t.size();
  if (n > 0 && t[n - 1] != ' ' && t[n - 1] != '.' && !(n >= 3 && t[n - 3] == '\r' && t[n - 2] == '\n')) t += '.';
  SostituisciFinchePresente("  ", " ", t);
  return t;
}

void LeggiPrezzarioBologna97(const OpzioniBologna97&, const std::string& sorgente, TExportLivelli& exp,
                             ContestoConversione& ctx) {
  TextFileReader file(sorgente);
  ctx.ImpostaMassimo(ContaRighe(sorgente));
  // A file that opens with a UTF-8 byte-order mark comes in Windows-1252
  // already; any other is in the DOS code page.
  bool paginaDos = true;
  {
    std::ifstream f(sorgente, std::ios::binary);
    char bom[3] = {};
    f.read(bom, 3);
    paginaDos = !(f.gcount() == 3 && std::string(bom, 3) == "\xEF\xBB\xBF");
  }

  // First pass: the whole file staged, one record per code; the following
  // lines of the same code add their piece of text to it.
  std::vector<Record> record;
  std::string riga;
  long numero = 0;
  long primaEstranea = 0;  // the first line that is no record
  while (file.ReadLine(riga)) {
    ctx.ControllaAnnullamento();
    ++numero;
    SostituisciTutto("\t", " ", riga);
    // A blank line is no record: it would make an item without a code.
    if (TrimTesto(riga).empty()) continue;
    const Luogo dove{sorgente, "", numero, ""};
    // Every line of the list opens with its record type. A line that does
    // not (a title, a date, a note) holds no record: passed over, and
    // named once records have begun. A file of such lines alone has no
    // items and is refused as such.
    const char lettera = riga[0];
    // A code of the list holds digits ("01.001.001"): a word after a type
    // letter ("Capitolo") is no record either.
    const std::string inizio = Colonne(riga, 2, 17);
    const bool conCifre = std::any_of(inizio.begin(), inizio.end(), [](char c) { return c >= '0' && c <= '9'; });
    if ((lettera != 'A' && lettera != 'B' && lettera != 'C') || (!conCifre && !TrimTesto(inizio).empty())) {
      if (!primaEstranea) primaEstranea = numero;
      if (!record.empty())
        ctx.Avviso("La riga \"" + TrimTesto(riga) + "\" non inizia con il tipo di record \"A\", \"B\" o \"C\" e "
                   "non \xE8 stata scritta (" + TestoLuogo(dove) + ")");
      continue;
    }
    // The list is typed in the DOS code page: codes, texts and units alike.
    if (paginaDos) riga = ConvertiDaOem(riga);
    std::string codice = TrimTesto(Colonne(riga, 2, 17));
    if (!codice.empty() && codice.back() == '.') codice.pop_back();
    if (codice.empty()) {
      ctx.Avviso("La riga \"" + TrimTesto(riga) + "\" non ha il codice della voce (colonne da 2 a 17) e non \xE8 "
                 "stata scritta (" + TestoLuogo(dove) + ")");
      continue;
    }
    const std::string pezzo = Colonne(riga, 22, 91);
    const std::string unitaRiga = TrimTesto(Colonne(riga, 92, 97));
    // The list repeats the code on the lines that go on with a text; a line
    // with a unit of its own after a record that has its unit and price
    // already is a second record of the same code, not a continuation.
    const bool altroRecord = !record.empty() && codice == record.back().codice && !unitaRiga.empty() &&
                             !TrimTesto(record.back().unita).empty() && record.back().prezzo != 0;
    if (record.empty() || codice != record.back().codice || altroRecord) {
      record.push_back(Record{codice, pezzo, "", 0, kVoce});
    } else {
      record.back().descrizione += " " + pezzo;
    }
    Record& r = record.back();
    // The first unit of a record stays; the last line that holds a price
    // sets its price (a line of text alone does not take it away).
    if (TrimTesto(r.unita).empty()) r.unita = unitaRiga;
    const std::string prezzo = TrimTesto(Colonne(riga, 98, std::string::npos));
    if (!prezzo.empty()) r.prezzo = PrezzoItaliano(prezzo, codice, dove, ctx);
    r.tipo = lettera == 'A' ? kTitolo : lettera == 'B' ? kSezione : kVoce;
    ctx.Avanza();
  }

  // A file of lines none of which is a record is some other file.
  if (record.empty() && primaEstranea)
    throw TarivoxError("La riga non inizia con il tipo di record \"A\", \"B\" o \"C\": il file non \xE8 un "
                       "prezzario C.C.I.A.A. di Bologna.",
                       Didascalia::Errore, Luogo{sorgente, "", primaEstranea, ""}).Proprio(mb::ICONERROR);

  // Second pass: an item's description takes first the text of the latest
  // section ("B"), or of the latest heading item (no unit, price 0) whose
  // code, less its final "00", the item's code contains.
  ctx.ImpostaMassimo(static_cast<long>(record.size()));
  std::string testoSezione, codiceTitolo, testoTitolo;
  for (Record& r : record) {
    ctx.ControllaAnnullamento();
    if (r.tipo == kSezione) {
      testoSezione = r.descrizione;
      continue;
    }
    if (r.tipo == kVoce) {
      const bool radice = Zeri(Colonne(r.codice, 7, 12)) > 4 && r.codice[0] == '.';
      if (!radice) {
        const bool sottoTitolo = !codiceTitolo.empty() && r.codice.find(codiceTitolo) != std::string::npos;
        r.descrizione = (sottoTitolo ? testoTitolo : testoSezione) + " " + r.descrizione;
      }
      if (r.unita.empty() && r.prezzo == 0) {
        codiceTitolo = r.codice;
        if (codiceTitolo.size() >= 2 && codiceTitolo.compare(codiceTitolo.size() - 2, 2, "00") == 0)
          codiceTitolo.erase(codiceTitolo.size() - 2);
        testoTitolo = r.descrizione;
      }
    }
    // Titles ("A") are handled as items from here on.
    r.tipo = kVoce;
    ctx.Avanza();
  }
  ctx.ImpostaMassimo(static_cast<long>(record.size()));
  for (Record& r : record) {
    ctx.ControllaAnnullamento();
    r.descrizione = TrimTesto(FrasiMaiuscole(r.descrizione));
    if (r.descrizione.empty() || r.descrizione.back() != '.') r.descrizione += '.';
    ctx.Avanza();
  }

  // Third pass: levels and items. The codes tell the levels apart, and a
  // level's record is written as an item of its own too.
  ctx.ImpostaMassimo(static_cast<long>(record.size()));
  int idSuperCapitolo = 0, idCapitolo = 0;
  TRecEP& rec = exp.RecEP;
  for (const Record& r : record) {
    ctx.ControllaAnnullamento();
    // A record with a unit or a price is an item whatever its type; one
    // that opens a level and has neither is a heading, not counted as an
    // item of the list.
    const bool conDati = !r.unita.empty() || r.prezzo != 0;
    bool livello = false;
    if (r.tipo == kSezione) {
      // Only the sections of the first level are chapters; the others only
      // lent their text to the items below them.
      if (ContaCarattere('.', r.codice) != 1 && Zeri(Colonne(r.codice, 7, 12)) != 5) {
        if (!conDati) continue;
      } else {
        idCapitolo = exp.AggiungiCapitolo(r.codice, r.descrizione, r.descrizione);
        livello = true;
      }
    } else if (r.codice.find('.') != std::string::npos && Zeri(Colonne(r.codice, 4, 12)) != 7) {
      if (Zeri(r.codice) > 6) {
        idCapitolo = exp.AggiungiCapitolo(r.codice, r.descrizione, r.descrizione);
        livello = true;
      }
    } else {
      idSuperCapitolo = exp.AggiungiSuperCapitolo(r.codice, r.descrizione, r.descrizione);
      idCapitolo = 0;
      livello = true;
    }
    exp.AzzeraRecord(0);
    rec.IDSpCap = idSuperCapitolo;
    rec.IDCap = idCapitolo;
    rec.Tariffa = r.codice;
    rec.DesEstesa = r.descrizione;
    rec.UnMisura = r.unita;
    rec.Prezzo1 = r.prezzo;
    if (livello && !conDati) {
      exp.ScriviVoceEP(rec);
      ctx.Avanza();
    } else {
      ScriviVoce(exp, ctx);
    }
  }

  ChiudiLettura(exp, ctx, kDesTarif);
}

}  // namespace tarivox
