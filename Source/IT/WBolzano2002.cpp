#include "IT/WBolzano2002.h"

#include <charconv>
#include <unordered_map>

#include "IT/ApriMdb.h"
#include "Platform/realtext.h"
#include "Platform/tables/tablesource.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/lettura.h"
#include "Shared/core/registro.h"
#include "Shared/core/routines.h"

namespace tarivox {

namespace {

const std::string kSeparatore = "\xA7";  // "§" between the two languages

// The texts of one row or of the parent item, by language: 0 Italian, 1 German.
struct Testi {
  std::string breve[2];
  std::string lungo[2];
  // An empty text of a language takes the other text of the same language.
  void Completa() {
    for (int l = 0; l < 2; ++l) {
      if (lungo[l].empty()) lungo[l] = breve[l];
      if (breve[l].empty()) breve[l] = lungo[l];
    }
  }
};

void AggiungiNote(Testi& t, const std::string note[2]) {
  if (!note[0].empty()) t.lungo[0] += "\r\nNote:" + note[0];
  if (!note[1].empty()) t.lungo[1] += "\r\nNotes:" + note[1];
}

}  // namespace

int LeggiNumeroCaratteri(const std::string& testo) {
  int n = 0;
  const std::string t = TrimTesto(testo);
  auto [fine, errore] = std::from_chars(t.data(), t.data() + t.size(), n);
  if (t.empty() || errore != std::errc() || fine != t.data() + t.size() || n < 0)
    throw TarivoxError("Il numero di caratteri della descrizione breve deve essere un numero intero non negativo, non \"" +
                       testo + "\".").Proprio(mb::ICONERROR);
  return n;
}

std::string AccorciaTesto(const std::string& testo) {
  std::string t = testo;
  for (char& c : t)
    if (c == '\xED') c = '\xD8';
  if (t.size() < 60) return t;
  return t.substr(0, 25) + " ... " + t.substr(t.size() - 29);
}

std::string AccorciaDescrizioni(const std::string& testo, int n) {
  size_t sep = testo.find(kSeparatore);
  std::string lati[2] = {TrimTesto(testo.substr(0, sep)),
                         sep == std::string::npos ? std::string() : TrimTesto(testo.substr(sep + 1))};
  for (std::string& lato : lati) {
    if (static_cast<int>(lato.size()) <= n) continue;
    if (n < 6) {
      // Too short for the ellipsis: the first characters only.
      lato = lato.substr(0, static_cast<size_t>(n));
      continue;
    }
    const size_t fine = static_cast<size_t>((n - 5) / 2);
    const size_t inizio = static_cast<size_t>(n - 5) - fine;
    lato = lato.substr(0, inizio) + " ... " + lato.substr(lato.size() - fine);
  }
  return TrimTesto(lati[0]) + kSeparatore + TrimTesto(lati[1]);
}

void LeggiPrezzarioBolzano2002(const OpzioniBolzano2002& o, TableSource& db, TExportLivelli& exp,
                               ContestoConversione& ctx) {
  std::unique_ptr<Table> note = db.OpenTable("NOTES");
  std::unique_ptr<Table> misure = db.OpenTable("Misures");
  std::unique_ptr<Table> prezzi = db.OpenTable("Prices");
  RichiediCampi(*note, {"NOTE_ID", "NOTE_DESC_I", "NOTE_DESC_D"});
  RichiediCampi(*misure, {"MISU_ID", "MISU_DESC_D", "MISU_DESC_I"});
  RichiediCampi(*prezzi, {"PRIC_CODE", "PRIC_LEVEL", "PRIC_DOCTYPE", "PRIC_NOTE_ID", "PRIC_DESC_I", "PRIC_DESC_D",
                          "PRIC_BIGDESC_I", "PRIC_BIGDESC_D", "PRIC_MISU_ID", "PRIC_VALUE"});

  // The first of the two languages in the long texts.
  const int prima = o.estesaItalianoPrima ? 0 : 1;
  const int seconda = 1 - prima;

  std::unordered_map<std::int64_t, std::string> unita;
  for (misure->First(); !misure->Eof(); misure->Next()) {
    std::string i = TrimTesto(misure->AsText("MISU_DESC_I"));
    std::string d = TrimTesto(misure->AsText("MISU_DESC_D"));
    unita.emplace(misure->AsInteger("MISU_ID"), prima == 0 ? i + kSeparatore + d : d + kSeparatore + i);
  }
  note->Sort("NOTE_ID");
  std::unordered_map<std::int64_t, std::pair<std::string, std::string>> testiNote;
  for (note->First(); !note->Eof(); note->Next())
    testiNote.emplace(note->AsInteger("NOTE_ID"),
                      std::pair{TrimTesto(note->AsText("NOTE_DESC_I")), TrimTesto(note->AsText("NOTE_DESC_D"))});

  prezzi->Sort("PRIC_CODE");
  ctx.ImpostaMassimo(prezzi->RecordCount());

  TRecEP& rec = exp.RecEP;

  // What an item needs of its row, kept for a parent that is written later.
  struct Riga {
    std::string codice;  // trimmed
    std::int64_t livello = 0;
    Testi testi;         // completed, without the notes
    std::string nota[2];
    std::int64_t misura = 0;
    double prezzo = 0;
  };

  // Writes a row as an item (a chapter row adds its level first), under
  // the texts of `padre` when it is one of its sub-items.
  auto scrivi = [&](Riga r, const Testi* padre) {
    rec.Tariffa = r.codice;
    Testi& riga = r.testi;
    const bool sotto = padre != nullptr;
    switch (o.ridotta) {
      case 1:
      case 2: {
        const int l = o.ridotta - 1;
        rec.DesRidotta = sotto ? padre->breve[l] + " " + riga.breve[l] : riga.breve[l];
        break;
      }
      default:
        if (sotto)
          rec.DesRidotta = padre->breve[prima] + " " + riga.breve[prima] + kSeparatore + padre->breve[seconda] + " " +
                           riga.breve[seconda];
        else
          rec.DesRidotta = AccorciaTesto(riga.lungo[prima]) + kSeparatore + AccorciaTesto(riga.lungo[seconda]);
        break;
    }
    auto estesa = [&] {
      if (sotto)
        return padre->lungo[prima] + " " + riga.lungo[prima] + kSeparatore + padre->lungo[seconda] + " " +
               riga.lungo[seconda];
      return riga.lungo[prima] + kSeparatore + riga.lungo[seconda];
    };
    rec.DesEstesa = estesa();

    // The chapter rows are items of the list as well.
    if (r.livello == 1) {
      rec.IDSpCap = exp.AggiungiSuperCapitolo(rec.Tariffa, rec.DesRidotta, rec.DesEstesa);
      rec.IDCap = 0;
      rec.IDSbCap = 0;
    } else if (r.livello == 2) {
      rec.IDCap = exp.AggiungiCapitolo(rec.Tariffa, rec.DesRidotta, rec.DesEstesa);
      rec.IDSbCap = 0;
    } else if (r.livello == 3) {
      rec.IDSbCap = exp.AggiungiSubCapitolo(rec.Tariffa, rec.DesRidotta, rec.DesEstesa);
    }

    AggiungiNote(riga, r.nota);
    // A unit the table does not hold (or none) leaves the item without one.
    auto u = unita.find(r.misura);
    rec.UnMisura = u != unita.end() ? u->second : std::string();
    rec.Prezzo1 = r.prezzo;
    if (rec.UnMisura.find('%') != std::string::npos) {
      const std::string prezzo = RealToText(rec.Prezzo1);
      riga.lungo[0] += " (Percentuale " + prezzo + "%)";
      riga.lungo[1] += " (Prozent " + prezzo + "%)";
      rec.Prezzo1 = 0;
    }
    rec.DesEstesa = estesa();
    if (o.breve > 0) rec.DesBreve = AccorciaDescrizioni(rec.DesEstesa, o.breve);
    for (std::string* t : {&rec.DesRidotta, &rec.DesEstesa, &rec.DesBreve}) SostituisciTutto("\r\n", " ", *t);

    ScriviVoce(exp, ctx);
    rec.Tariffa.clear();
    rec.DesRidotta.clear();
    rec.DesEstesa.clear();
    rec.UnMisura.clear();
    rec.Prezzo1 = 0;
  };

  // The last parent item (level 4, type 1): its code as read and its texts
  // with the notes. A parent with its own price is written as an item when
  // it is read; one without is written only when no sub-item follows it.
  std::string codicePadre;
  Testi padre;
  Riga padreInAttesa;
  bool inAttesa = false;
  for (prezzi->First(); !prezzi->Eof(); prezzi->Next()) {
    ctx.ControllaAnnullamento();
    Riga r;
    r.livello = prezzi->AsInteger("PRIC_LEVEL");
    const std::int64_t tipo = prezzi->AsInteger("PRIC_DOCTYPE");
    const std::int64_t idNota = prezzi->AsInteger("PRIC_NOTE_ID");
    if (idNota != -1) {
      auto n = testiNote.find(idNota);
      if (n != testiNote.end()) {
        r.nota[0] = n->second.first;
        r.nota[1] = n->second.second;
      }
    }
    r.codice = TrimTesto(prezzi->AsText("PRIC_CODE"));
    r.testi.breve[0] = TrimTesto(prezzi->AsText("PRIC_DESC_I"));
    r.testi.breve[1] = TrimTesto(prezzi->AsText("PRIC_DESC_D"));
    r.testi.lungo[0] = TrimTesto(prezzi->AsText("PRIC_BIGDESC_I"));
    r.testi.lungo[1] = TrimTesto(prezzi->AsText("PRIC_BIGDESC_D"));
    r.misura = prezzi->AsInteger("PRIC_MISU_ID");
    r.prezzo = PrezzoCampo(*prezzi, "PRIC_VALUE", r.codice, ctx);

    const bool sotto = r.livello == 5 && tipo == 0 && !codicePadre.empty() &&
                       r.codice.find(codicePadre) != std::string::npos;
    if (inAttesa && !sotto) scrivi(padreInAttesa, nullptr);
    inAttesa = false;

    if (r.livello == 4 && tipo == 1) {
      // A parent item: its texts head the rows below it.
      codicePadre = prezzi->AsText("PRIC_CODE");
      padre = r.testi;
      AggiungiNote(padre, r.nota);
      padre.Completa();
      r.testi.Completa();
      if (r.prezzo != 0)
        scrivi(r, nullptr);
      else {
        padreInAttesa = r;
        inAttesa = true;
      }
      continue;
    }
    r.testi.Completa();
    scrivi(r, sotto ? &padre : nullptr);
  }
  if (inAttesa) scrivi(padreInAttesa, nullptr);

  ChiudiLettura(exp, ctx, "Elenco prezzi provincia di Bolzano");
}

void LeggiPrezzarioBolzano2002(const OpzioniBolzano2002& opzioni, const std::string& sorgente, TExportLivelli& exp,
                               ContestoConversione& ctx) {
  std::unique_ptr<TableSource> db = ApriDatabaseMdb(sorgente);
  LeggiPrezzarioBolzano2002(opzioni, *db, exp, ctx);
}

void LeggiRigaBolzano2002(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx) {
  OpzioniBolzano2002 o;
  o.estesaItalianoPrima = r.Opzione("estesa") == "italiano/tedesco";
  const std::string& ridotta = r.Opzione("ridotta");
  o.ridotta = ridotta == "italiano" ? 1 : ridotta == "tedesco" ? 2 : 3;
  o.breve = LeggiNumeroCaratteri(r.Opzione("breve"));
  LeggiPrezzarioBolzano2002(o, r.sorgente, exp, ctx);
}

}  // namespace tarivox
