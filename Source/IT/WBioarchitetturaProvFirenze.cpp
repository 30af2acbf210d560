#include "IT/WBioarchitetturaProvFirenze.h"

#include <vector>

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

bool Vuoto(const std::string& s) { return TrimTesto(s).empty(); }

}  // namespace

void LeggiPrezzarioBioArchitetturaProvFirenze(const OpzioniBioArchitetturaProvFirenze&, const std::string& sorgente,
                                              TExportLivelli& exp, ContestoConversione& ctx) {
  TextFileReader file(sorgente);
  ctx.ImpostaMassimo(ContaRighe(sorgente));
  std::vector<std::string> c;
  TRecEP& rec = exp.RecEP;
  long riga = 0;

  while (!file.AtEnd()) {
    ctx.ControllaAnnullamento();
    LeggiRigaCampi(file, '\t', c);
    ++riga;
    // Only lines of exactly five fields say anything.
    if (c.size() != 5) continue;
    if (Vuoto(c[0]) || Vuoto(c[1])) continue;

    if (Vuoto(c[2]) && Vuoto(c[3]) && Vuoto(c[4])) {
      // A heading: its level is the number of dots of its code.
      switch (ContaCarattere('.', c[0])) {
        case 0:
          rec.IDSpCap = exp.AggiungiSuperCapitolo(c[0], c[1], "");
          rec.IDCap = 0;
          rec.IDSbCap = 0;
          break;
        case 1:
          rec.IDCap = exp.AggiungiCapitolo(c[0], c[1], "");
          rec.IDSbCap = 0;
          break;
        case 2:
          rec.IDSbCap = exp.AggiungiSubCapitolo(c[0], c[1], "");
          break;
        default:
          break;  // deeper headings are not levels of the document
      }
      continue;
    }

    // An item. Its second text may be blank: the item is still written, with
    // its first text alone.
    std::string prezzo = c[4];
    SostituisciTutto(".", "", prezzo);
    SostituisciTutto(",", ".", prezzo);
    if (Vuoto(prezzo)) prezzo = "0";
    if (!IsNumero(prezzo))
      throw TarivoxError("Il prezzo \"" + TrimTesto(c[4]) + "\" della voce \"" + TrimTesto(c[0]) +
                             "\" non \xE8 un numero valido.",
                         Didascalia::Errore, Luogo{sorgente, "", riga, ""});
    rec.Tariffa = c[0];
    rec.DesEstesa = Vuoto(c[2]) ? c[1] : c[1] + " - " + c[2];
    rec.UnMisura = c[3];
    rec.Prezzo1 = static_cast<double>(StrToFloatZero(prezzo));
    ScriviVoce(exp, ctx);
  }

  ChiudiLettura(exp, ctx, "Prezzario Opere Edili Bioarchitettura Firenze");
}

void LeggiRigaBioArchitetturaProvFirenze(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioBioArchitetturaProvFirenze(OpzioniBioArchitetturaProvFirenze{}, r.sorgente, exp, ctx);
}

}  // namespace tarivox
