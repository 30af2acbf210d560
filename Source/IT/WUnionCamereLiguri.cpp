#include "IT/WUnionCamereLiguri.h"

#include "IT/ApriMdb.h"
#include "IT/numeroitaliano.h"
#include "Platform/messagesink.h"
#include "Platform/tables/tablesource.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/lettura.h"
#include "Shared/core/registro.h"
#include "Shared/core/routines.h"

namespace tarivox {

namespace {

// The fields of the two layouts, told apart by the name of the first field.
struct Tracciato {
  const char* parti[5];
  const char* descrizione;
  const char* unita;
  const char* prezzi[4];
  const char* ordine;
};
constexpr Tracciato kNumerato{{"Campo2", "Campo3", "Campo4", "Campo5", "Campo6"},
                              "Campo8",
                              "Campo9",
                              {"Campo10", "Campo11", "Campo12", "Campo13"},
                              "Campo2;Campo3;Campo4;Campo5;Campo6"};
constexpr Tracciato kNominato{{"Capitolo", "Paragrafo", "Sottoparagrafo", "Voce", "Variante1"},
                              "Descrizione",
                              "Prezzario",
                              {"GE", "IM", "SA", "SP"},
                              "Capitolo;Paragrafo;Sottoparagrafo;Voce;Variante1"};

bool FinisceConLettera(const std::string& s) { return !s.empty() && IsLettera(s.back()); }

// One record as the reading needs it.
struct Riga {
  std::string parti[5];
  std::string codice;  // the five parts through FormattaCodiceLiguri
  std::string descrizione;
  std::string unita;
  std::string primoPrezzo;  // as read
  long numero = 0;          // the row in the sorted table, where the prices are read
};

std::string SenzaPunti(std::string s) {
  SostituisciTutto(".", "", s);
  return s;
}

// A code "occurs" in another only when it is not empty.
bool Contiene(const std::string& in, const std::string& cosa) {
  return !cosa.empty() && in.find(cosa) != std::string::npos;
}

}  // namespace

std::string FormattaCodiceLiguri(const std::string& codice) {
  std::vector<std::string> parti;
  DividiStringa(codice, ".", parti);
  std::string risultato;
  for (size_t i = 0; i < parti.size(); ++i) {
    const std::string& p = parti[i];
    if (p.empty()) continue;
    int larghezza = i == 0 ? 2 : i == 1 ? 2 : i == 2 ? (FinisceConLettera(p) ? 5 : 4) : 3;
    std::string allineata = AllineaDestra2(p, larghezza, '0');
    if (i == 0)
      risultato = allineata;
    else
      risultato += "." + allineata;
  }
  return risultato;
}

void LeggiPrezzarioUnionCamereLiguri(const OpzioniUnionCamereLiguri& opzioni, TableSource& db, TExportLivelli& exp,
                                     ContestoConversione& ctx) {
  if (opzioni.tabelle.empty())
    throw TarivoxError("Nessun Listino selezionato", Didascalia::Attenzione).Proprio(mb::ICONWARNING);

  TRecEP& rec = exp.RecEP;
  // Kept from record to record, across the tables too: the parents of the
  // last records read, each with its code.
  std::string codicePadre, testoPadre, codiceSecondo, testoSecondo, codiceTerzo, testoTerzo;
  std::string ultimaTabella;
  for (const std::string& nome : opzioni.tabelle) {
    std::unique_ptr<Table> t = db.OpenTable(nome);
    const Tracciato& tr = t->ColumnCount() > 0 && MinuscoloCp1252(t->ColumnAt(0).name) == "codice" ? kNominato : kNumerato;
    t->Sort(tr.ordine);
    ultimaTabella = t->Name();

    std::vector<Riga> righe;
    righe.reserve(static_cast<size_t>(t->RecordCount()));
    for (t->First(); !t->Eof(); t->Next()) {
      Riga r;
      for (int i = 0; i < 5; ++i) r.parti[i] = TrimTesto(t->AsText(tr.parti[i]));
      r.codice = FormattaCodiceLiguri(r.parti[0] + "." + r.parti[1] + "." + r.parti[2] + "." + r.parti[3] + "." +
                                      r.parti[4]);
      r.descrizione = TrimTesto(t->AsText(tr.descrizione));
      r.unita = TrimTesto(t->AsText(tr.unita));
      r.primoPrezzo = t->AsText(tr.prezzi[0]);
      r.numero = t->RecNo();
      righe.push_back(std::move(r));
    }
    ctx.ImpostaMassimo(static_cast<long>(righe.size()));

    // Whether the record after `i` continues the code: the next code holds
    // it (points dropped from both when the next third part is lettered).
    auto continua = [&](size_t i, std::string codice) {
      SostituisciTutto("..", ".", codice);
      if (i + 1 >= righe.size()) return false;
      std::string prossimo = righe[i + 1].codice;
      if (FinisceConLettera(righe[i + 1].parti[2])) {
        codice = SenzaPunti(codice);
        prossimo = SenzaPunti(prossimo);
      }
      // A record with the same code is a record of its own, never a child.
      return prossimo != codice && Contiene(prossimo, codice);
    };
    auto delPadre = [&](size_t i, std::string codice, std::string padre) {
      if (FinisceConLettera(righe[i].parti[2])) {
        codice = SenzaPunti(codice);
        padre = SenzaPunti(padre);
      }
      return Contiene(codice, padre);
    };
    auto prezzi = [&](const Riga& r) {
      rec.UnMisura = r.unita;
      if (TrimTesto(r.primoPrezzo).find('%') != std::string::npos) {
        rec.DesEstesa += " (" + r.primoPrezzo + ")";
        return;
      }
      // Read where they are written: the prices of a heading or a parent
      // are never used, and a price that is no number is named by its row.
      t->GotoRecNo(r.numero);
      double* const campi[4] = {&rec.Prezzo1, &rec.Prezzo2, &rec.Prezzo3, &rec.Prezzo4};
      for (int k = 0; k < 4; ++k) *campi[k] = PrezzoCampo(*t, tr.prezzi[k], rec.Tariffa, ctx);
    };
    auto scrivi = [&] {
      ScriviVoce(exp, ctx);
      rec.Tariffa.clear();
      rec.Articolo.clear();
      rec.DesRidotta.clear();
      rec.DesEstesa.clear();
      rec.UnMisura.clear();
      rec.Prezzo1 = rec.Prezzo2 = rec.Prezzo3 = rec.Prezzo4 = rec.Prezzo5 = 0;
      rec.IncMDO = 0;
    };

    // A parent with a price of its own is an item too, with its text and
    // that of the parents above it; a text such as "vedi" in its price
    // column points to its items.
    auto padreConPrezzo = [&](const Riga& r, const std::string& testo) {
      const std::optional<double> v = NumeroItaliano(TrimTesto(r.primoPrezzo));
      if (!v || *v == 0) return;
      rec.Tariffa = r.codice;
      rec.DesEstesa = TrimTesto(testo);
      prezzi(r);
      scrivi();
    };

    for (size_t i = 0; i < righe.size(); ++i) {
      ctx.ControllaAnnullamento();
      const Riga* r = &righe[i];
      bool vuote[5];
      for (int k = 0; k < 5; ++k) vuote[k] = r->parti[k].empty();
      if (!vuote[0] && vuote[1] && vuote[2] && vuote[3] && vuote[4]) {
        rec.Tariffa = FormattaCodiceLiguri(r->parti[0]);
        rec.DesEstesa = r->descrizione;
        rec.IDSpCap = exp.AggiungiSuperCapitolo(rec.Tariffa, "", rec.DesEstesa);
        rec.IDCap = 0;
        rec.IDSbCap = 0;
        ctx.Avanza();
        continue;
      }
      if (!vuote[0] && !vuote[1] && vuote[2] && vuote[3] && vuote[4]) {
        rec.Tariffa = FormattaCodiceLiguri(r->parti[0] + "." + r->parti[1]);
        rec.DesEstesa = r->descrizione;
        rec.IDCap = exp.AggiungiCapitolo(rec.Tariffa, "", rec.DesEstesa);
        rec.IDSbCap = 0;
        ctx.Avanza();
        continue;
      }
      rec.Tariffa = r->codice;
      rec.DesEstesa = r->descrizione;
      if (continua(i, rec.Tariffa) || delPadre(i, rec.Tariffa, codicePadre)) {
        if (continua(i, rec.Tariffa) && !Contiene(rec.Tariffa, codicePadre)) {
          // A new top parent; its text leads the items below it.
          codicePadre = rec.Tariffa;
          SostituisciTutto("..", ".", codicePadre);
          testoPadre = rec.DesEstesa;
          codiceSecondo.clear();
          testoSecondo.clear();
          codiceTerzo.clear();
          testoTerzo.clear();
          padreConPrezzo(*r, testoPadre);
          r = &righe[++i];
          rec.Tariffa = r->codice;
          rec.DesEstesa = r->descrizione;
        }
        if (continua(i, rec.Tariffa)) {
          // A parent of the second level.
          codiceSecondo = rec.Tariffa;
          testoSecondo = rec.DesEstesa;
          codiceTerzo.clear();
          testoTerzo.clear();
          padreConPrezzo(*r, (delPadre(i, codiceSecondo, codicePadre) ? testoPadre + " " : std::string()) +
                                 testoSecondo);
          r = &righe[++i];
          rec.Tariffa = r->codice;
        }
        if (continua(i, rec.Tariffa)) {
          // A parent of the third level.
          codiceTerzo = rec.Tariffa;
          testoTerzo = r->descrizione;
          padreConPrezzo(*r, (delPadre(i, codiceTerzo, codicePadre) ? testoPadre + " " : std::string()) +
                                 (delPadre(i, codiceTerzo, codiceSecondo) ? testoSecondo + " " : std::string()) +
                                 testoTerzo);
          r = &righe[++i];
        }
        rec.Tariffa = r->codice;
        // The record is described by its own parents only: a sibling of an
        // earlier parent (1.1.1.2 after 1.1.1.1 and its items) does not take
        // that parent's text.
        std::string testo = testoPadre;
        if (delPadre(i, rec.Tariffa, codiceSecondo)) {
          testo += " " + testoSecondo;
          if (delPadre(i, rec.Tariffa, codiceTerzo)) testo += " " + testoTerzo;
        }
        rec.DesEstesa = TrimTesto(testo + " " + r->descrizione);
      }
      prezzi(*r);
      scrivi();
    }
  }

  // The title names the last table read.
  std::string titolo = ultimaTabella;
  SostituisciTutto("_", " ", titolo);
  ChiudiLettura(exp, ctx, "Prezzario Union Camere Liguri - " + titolo);
}

void LeggiPrezzarioUnionCamereLiguri(const OpzioniUnionCamereLiguri& opzioni, const std::string& sorgente,
                                     TExportLivelli& exp, ContestoConversione& ctx) {
  if (opzioni.tabelle.empty())
    throw TarivoxError("Nessun Listino selezionato", Didascalia::Attenzione).Proprio(mb::ICONWARNING);
  std::unique_ptr<TableSource> db = ApriDatabaseMdb(sorgente);
  LeggiPrezzarioUnionCamereLiguri(opzioni, *db, exp, ctx);
}

void LeggiRigaUnionCamereLiguri(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioUnionCamereLiguri(OpzioniUnionCamereLiguri{r.Lista("tabelle")}, r.sorgente, exp, ctx);
}

}  // namespace tarivox
