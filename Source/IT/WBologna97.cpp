#include "IT/WBologna97.h"

#include <algorithm>

#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/lettura.h"
#include "Shared/core/routines.h"
#include "Shared/core/textfile.h"

namespace tarivox {

namespace {

enum Tipo { kVoce = 0, kSezione = 1, kTitolo = 2 };

struct Record {
  std::string codice, descrizione, unita;
  double prezzo = 0;
  int tipo = kVoce;
};

// Characters `da` to `a` (counted from 1) of s, as far as s goes.
std::string Colonne(const std::string& s, size_t da, size_t a) {
  if (s.size() < da) return "";
  return s.substr(da - 1, a == std::string::npos ? std::string::npos : a - da + 1);
}

int Zeri(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '0')); }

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
  while (t.find("  ") != std::string::npos) SostituisciTutto("  ", " ", t);
  return t;
}

void LeggiPrezzarioBologna97(const OpzioniBologna97&, const std::string& sorgente, TExportLivelli& exp,
                             ContestoConversione& ctx) {
  TextFileReader file(sorgente);
  ctx.ImpostaMassimo(ContaRighe(sorgente));

  // First pass: one record per code; the lines of a code add to its text.
  std::vector<Record> record;
  std::string riga, codicePrecedente;
  bool primaRiga = true;
  while (file.ReadLine(riga)) {
    ctx.ControllaAnnullamento();
    SostituisciTutto("\t", " ", riga);
    // A blank line is no record: it would start one without a code.
    if (TrimTesto(riga).empty()) {
      ctx.Avanza();
      continue;
    }
    // The list is in the DOS code page: codes, texts and units alike.
    riga = ConvertiDaOem(riga);
    std::string codice = TrimTesto(Colonne(riga, 2, 17));
    if (!codice.empty() && codice.back() == '.') codice.pop_back();
    const std::string pezzo = Colonne(riga, 22, 91);
    if (primaRiga || codice != codicePrecedente) {
      record.push_back(Record{codice, pezzo, "", 0, kVoce});
    } else {
      record.back().descrizione += " " + pezzo;
    }
    primaRiga = false;
    codicePrecedente = codice;
    Record& r = record.back();
    if (TrimTesto(r.unita).empty()) r.unita = TrimTesto(Colonne(riga, 92, 97));
    // The price is a number with a decimal point, or a whole number.
    r.prezzo = static_cast<double>(StrToFloatZero(TrimTesto(Colonne(riga, 98, std::string::npos))));
    const char lettera = riga.empty() ? ' ' : riga[0];
    if (lettera == 'A') r.tipo = kTitolo;
    if (lettera == 'B') r.tipo = kSezione;
    if (lettera == 'C') r.tipo = kVoce;
    ctx.Avanza();
  }

  // Second pass: the descriptions take the text of the section ("B") or of
  // the heading item (no unit, price 0) whose code they continue.
  std::string testoSezione, codiceTitolo, testoTitolo;
  for (Record& r : record) {
    ctx.ControllaAnnullamento();
    if (r.tipo == kSezione) {
      testoSezione = r.descrizione;
      continue;
    }
    if (r.tipo == kVoce) {
      const bool radice = Zeri(Colonne(r.codice, 7, 12)) > 4 && !r.codice.empty() && r.codice[0] == '.';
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
    // The headings of type "A" are read as items from here on.
    r.tipo = kVoce;
  }
  for (Record& r : record) {
    r.descrizione = FrasiMaiuscole(r.descrizione);
    if (r.descrizione.empty() || r.descrizione.back() != '.') r.descrizione += '.';
  }

  // Third pass: levels and items; a level's record is an item too.
  ctx.ImpostaMassimo(static_cast<long>(record.size()));
  int idSuperCapitolo = 0, idCapitolo = 0;
  TRecEP& rec = exp.RecEP;
  for (const Record& r : record) {
    ctx.ControllaAnnullamento();
    const bool conPunto = r.codice.find('.') != std::string::npos;
    if (r.tipo == kSezione) {
      if (ContaCarattere('.', r.codice) != 1 && Zeri(Colonne(r.codice, 7, 12)) != 5) continue;
      idCapitolo = exp.AggiungiCapitolo(r.codice, r.descrizione, r.descrizione);
    } else if (conPunto && Zeri(Colonne(r.codice, 4, 12)) != 7) {
      if (Zeri(r.codice) > 6) idCapitolo = exp.AggiungiCapitolo(r.codice, r.descrizione, r.descrizione);
    } else {
      idSuperCapitolo = exp.AggiungiSuperCapitolo(r.codice, r.descrizione, r.descrizione);
      idCapitolo = 0;
    }
    exp.AzzeraRecord(0);
    rec.IDSpCap = idSuperCapitolo;
    rec.IDCap = idCapitolo;
    rec.Tariffa = r.codice;
    rec.DesEstesa = r.descrizione;
    if (r.tipo == kVoce) {
      rec.UnMisura = r.unita;
      rec.Prezzo1 = r.prezzo;
    }
    ScriviVoce(exp, ctx);
  }

  ChiudiLettura(exp, ctx, "Prezzi informativi opere edili C.C.I.A.A. BOLOGNA");
}

}  // namespace tarivox
