#include "IT/WVenezia.h"

#include <memory>
#include <optional>

#include "IT/ApriMdb.h"
#include "IT/numeroitaliano.h"
#include "Platform/tables/tablesource.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/lettura.h"
#include "Shared/core/registro.h"
#include "Shared/core/routines.h"

namespace tarivox {

const char* const kCampiVenezia[6] = {"CODICE", "DESCRIZION", "UNITA_MISU", "TIPO_VOCE", "PREZZO_VE", "PREZZO_ME"};

namespace {

enum class Tipo { Capitolo, Sottotipo, Voce, TipoVoce, VoceTipo, Segue, Altro };

// The kind word with every blank removed, letters compared in lower case.
Tipo TipoRecord(const std::string& campo) {
  std::string t;
  for (char c : campo) {
    if (c == ' ') continue;
    t.push_back(MinuscolaCp1252(c));
  }
  if (t == "capitolo") return Tipo::Capitolo;
  if (t == "sottotipo") return Tipo::Sottotipo;
  if (t == "voce") return Tipo::Voce;
  if (t == "tipo") return Tipo::TipoVoce;
  if (t == "voce/tipo") return Tipo::VoceTipo;
  if (t == "segue") return Tipo::Segue;
  return Tipo::Altro;
}

// Whether a price field of the current record holds a price other than 0
// (read the Italian way when it is text).
bool HaPrezzo(const Table& tab, const char* campo) {
  const std::optional<double> v = NumeroItaliano(tab.AsText(campo));
  return v && *v != 0;
}

// Whether the current record holds a price of its own: a record that
// repeats the code before it without one only goes on with its text.
bool HaPrezzi(const Table& tab) { return HaPrezzo(tab, "PREZZO_VE") || HaPrezzo(tab, "PREZZO_ME"); }

}  // namespace

std::vector<std::pair<std::string, std::string>> TabSostituzioniVenezia() {
  // The list was typed in a DOS code page: these are its accented letters,
  // its superscripts and degree sign as they arrive in the Windows one.
  return {
      {"\xF6", "\xF7"}, {"\xFC", "\xB3"}, {"\xF8", "\xB0"}, {"\x85", "\xE0"}, {"\x8A", "\xE8"},
      {"\xFD", "2"},    {"\x9D", " "},    {"\x97", "\xF9"}, {"\r", ""},       {"\n", ""},
  };
}

std::string TestoConversioneRiuscitaVenezia(const std::string& nomeFileRisultato) {
  return std::string("Ho creato il file") + " " + NomeDocumentoXQXE(nomeFileRisultato) + " " +
         "che dovr\xE0 essere aperto con un programma della famiglia Calcora.";
}

void LeggiPrezzarioVenezia(const OpzioniVenezia&, const std::string& sorgente, TExportLivelli& exp,
                           ContestoConversione& ctx) {
  std::unique_ptr<Table> tab = OpenDbaseTable(sorgente);
  ctx.ImpostaMassimo(tab->RecordCount());

  // Names are compared exactly: a field named "Codice" is not the list's.
  std::string mancanti;
  for (const char* campo : kCampiVenezia) {
    bool trovato = false;
    for (int i = 0; i < tab->ColumnCount() && !trovato; ++i) trovato = tab->ColumnAt(i).name == campo;
    if (!trovato) mancanti += std::string(mancanti.empty() ? "" : ", ") + campo;
  }
  if (!mancanti.empty())
    throw TarivoxError("La tabella non \xE8 un listino di Venezia - Mestre: mancano i campi " +
                           mancanti + ".",
                       Didascalia::Errore, Luogo{sorgente, tab->Name(), 0, ""}).Proprio(mb::ICONERROR);

  const ProprietarioExport* form = exp.FormConv;
  auto Pulisci = [form](const std::string& s) { return form ? form->PulisciTesto(s) : s; };

  TRecEP& rec = exp.RecEP;
  std::int32_t idSpCap = 0, idCap = 0;
  std::string gruppo;  // the text of the latest "voce" record, with its continuations
  std::string codiceGruppo;  // and its code, trimmed: only its sub-items take its text

  exp.AzzeraRecord(0);
  tab->First();
  while (!tab->Eof()) {
    ctx.ControllaAnnullamento();
    const std::string codice = tab->AsText("CODICE");
    std::string testo = tab->AsText("DESCRIZION");
    rec.UnMisura = tab->AsText("UNITA_MISU");
    const Tipo tipo = TipoRecord(tab->AsText("TIPO_VOCE"));
    // A group with a price of its own is an item as well.
    const bool gruppoConPrezzo = tipo == Tipo::Voce && HaPrezzi(*tab);
    // The prices of the records written as items: number fields by their
    // value, text fields the Italian way ("12,50"), an empty one 0; any other
    // text is 0 and a warning that names the item, row and field.
    if (tipo != Tipo::Voce || gruppoConPrezzo) {
      rec.Prezzo1 = PrezzoCampo(*tab, "PREZZO_VE", TrimTesto(codice), ctx);
      rec.Prezzo2 = PrezzoCampo(*tab, "PREZZO_ME", TrimTesto(codice), ctx);
    }

    switch (tipo) {
      case Tipo::Capitolo:
        rec.Tariffa = TrimTesto(codice);
        idSpCap = exp.AggiungiSuperCapitolo(codice, testo, testo);
        idCap = 0;
        break;
      case Tipo::Sottotipo:
        rec.Tariffa = TrimTesto(codice);
        idCap = exp.AggiungiCapitolo(codice, testo, testo);
        break;
      case Tipo::Voce:
        rec.Tariffa = TrimTesto(codice);
        gruppo = Pulisci(testo);
        codiceGruppo = rec.Tariffa;
        break;
      case Tipo::TipoVoce:
      case Tipo::VoceTipo:
        rec.Tariffa = TrimTesto(codice);
        break;
      case Tipo::Segue:
        rec.Tariffa.clear();
        // Without code and without price it is written as an item with no
        // code: a warning names it, should it be the text of another.
        if (TrimTesto(codice).empty() && !HaPrezzi(*tab))
          ctx.Avviso("Il record \"segue\" \"" + TrimTesto(testo) + "\" non ha codice n\xE9 prezzo: \xE8 scritto come voce "
                     "senza codice. (" + TestoLuogo(Luogo{tab->File(), tab->Name(), tab->RecNo(), "CODICE"}) + ")");
        break;
      case Tipo::Altro:
        // A record of another kind keeps the code it has.
        rec.Tariffa = TrimTesto(codice);
        break;
    }

    // Records that repeat the code continue the description, unless they
    // hold prices of their own: then they are items of their own. The
    // record after a "segue" one goes on with its text when it holds no
    // code and no price; otherwise it is read as any record.
    tab->Next();
    if (tipo == Tipo::Segue && !tab->Eof() && TrimTesto(tab->AsText("CODICE")).empty() && !HaPrezzi(*tab)) {
      testo += " " + tab->AsText("DESCRIZION");
      tab->Next();
    }
    while (!tab->Eof() && tab->AsText("CODICE") == codice && !HaPrezzi(*tab)) {
      std::string& dove = tipo == Tipo::Voce ? gruppo : testo;
      dove += " " + tab->AsText("DESCRIZION");
      tab->Next();
    }
    testo = Pulisci(testo);
    gruppo = Pulisci(gruppo);

    // A "tipo" record takes the group text only under its own group (its
    // code begins with the group's, and does not go on with the digits of
    // the group's last number: "V10a" is not under "V1").
    const std::string codiceTrim = TrimTesto(codice);
    auto cifra = [](char c) { return c >= '0' && c <= '9'; };
    const bool nelGruppo = !codiceGruppo.empty() && codiceTrim.compare(0, codiceGruppo.size(), codiceGruppo) == 0 &&
                           !(codiceTrim.size() > codiceGruppo.size() && cifra(codiceGruppo.back()) &&
                             cifra(codiceTrim[codiceGruppo.size()]));
    switch (tipo) {
      case Tipo::Voce: rec.DesEstesa = gruppo; break;
      case Tipo::TipoVoce: rec.DesEstesa = nelGruppo ? gruppo + " " + testo : testo; break;
      default: rec.DesEstesa = testo; break;
    }
    rec.DesRidotta = rec.DesEstesa;
    rec.IDSpCap = idSpCap;
    rec.IDCap = idCap;
    if (tipo != Tipo::Voce || gruppoConPrezzo) ScriviVoce(exp, ctx);
    exp.AzzeraRecord(0);
  }

  ChiudiLettura(exp, ctx, "Prezzario Venezia - Mestre");
}

}  // namespace tarivox
