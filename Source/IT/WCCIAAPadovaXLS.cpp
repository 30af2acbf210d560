#include "IT/WCCIAAPadovaXLS.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "IT/numeroitaliano.h"
#include "Platform/realtext.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Platform/xls/xlsworkbook.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/lettura.h"
#include "Shared/core/registro.h"
#include "Shared/core/routines.h"

namespace tarivox {

namespace {

namespace fs = std::filesystem;

using Celle = std::array<std::string, 17>;  // [1..16]

}  // namespace

std::string NormalizzaCodicePadova(const std::string& codice) {
  std::vector<std::string> parti;
  DividiStringa(TogliSpazi(codice) + ".", ".", parti);
  const int n = ContaCarattere('.', codice);
  static constexpr int kLarghezze[] = {0, 0, 3, 3, 4, 3};
  std::string out;
  for (int i = 0; i <= n && i < 6 && i < int(parti.size()); ++i) {
    if (i > 0) out += ".";
    // Padded with "0" to the part's width; a longer part is kept whole, so
    // codes that differ in the list stay different.
    const std::string& parte = parti[size_t(i)];
    out += kLarghezze[i] == 0 || int(parte.size()) >= kLarghezze[i] ? parte : AllineaDestra(parte, kLarghezze[i], '0');
  }
  SostituisciTutto("..", ".", out);
  return out;
}

std::vector<std::string> WorkbookPadova(const std::string& cartella) {
  std::vector<std::string> nomi;
  std::error_code ec;
  fs::directory_iterator it(cartella, ec), fine;
  if (ec)
    throw TarivoxError("Impossibile leggere la cartella \"" + cartella + "\".", Didascalia::Errore,
                       Luogo{cartella}).Proprio(mb::ICONERROR);
  for (; it != fine; it.increment(ec)) {
    if (ec) break;
    const std::string nome = it->path().filename().string();
    // The mask "*.xls" matched ignoring case on the system the lists come from.
    if (nome.size() > 4 && MaiuscoloCp1252(nome.substr(nome.size() - 4)) == ".XLS" && it->is_regular_file(ec))
      nomi.push_back(nome);
  }
  if (nomi.empty())
    throw TarivoxError("Nella cartella indicata non sono presenti files 'xls' da convertire.", Didascalia::Errore,
                       Luogo{cartella}).Proprio(mb::ICONERROR);
  std::sort(nomi.begin(), nomi.end(), [](const std::string& a, const std::string& b) {
    const std::string ma = MaiuscoloCp1252(a), mb = MaiuscoloCp1252(b);
    return ma != mb ? ma < mb : a < b;
  });
  return nomi;
}

void LeggiPrezzarioCCIAAPadovaXLS(const OpzioniCCIAAPadovaXLS&, const std::string& cartella, TExportLivelli& exp,
                                  ContestoConversione& ctx) {
  ctx.ControllaAnnullamento();
  const std::string base = CartellaConBarra(cartella);
  const std::vector<std::string> nomi = WorkbookPadova(base);
  TRecEP& rec = exp.RecEP;
  // The current levels carry over from one workbook to the next, but row 2
  // of every workbook adds its three levels again.
  std::string superCapitolo, capitolo, subCapitolo;
  for (const std::string& nome : nomi) {
    const std::string file = base + nome;
    xls::Workbook libro = xls::Workbook::Open(file);
    const xls::Worksheet& foglio = libro.ActiveSheet();
    // Every row up to the sheet's last used one: rows without data are
    // passed over, however many follow each other, so no item after a gap
    // is lost.
    const int limite = foglio.LastRow();
    ctx.ImpostaMassimo(std::max(1, foglio.LastRow() - 1));
    for (int riga = 2; riga <= limite; ++riga) {
      ctx.ControllaAnnullamento();
      Celle c;
      for (int k = 1; k <= 16; ++k) c[size_t(k)] = foglio.Text(riga, k);
      const bool dati = !TrimTesto(c[12]).empty() || !TrimTesto(c[13]).empty() || !TrimTesto(c[14]).empty() ||
                        !TrimTesto(c[16]).empty();
      if (!dati) continue;
      const bool prima = riga == 2;
      // Super-chapter codes differing only in letter case are one.
      if (prima || MaiuscoloCp1252(c[1]) != MaiuscoloCp1252(superCapitolo)) {
        superCapitolo = c[1];
        rec.IDSpCap = exp.AggiungiSuperCapitolo(c[1], c[2], "");
        rec.IDCap = 0;
        rec.IDSbCap = 0;
      }
      std::string k = superCapitolo + "." + c[3];
      if (prima || k != capitolo) {
        capitolo = k;
        rec.IDCap = exp.AggiungiCapitolo(k, c[4], c[2]);
        rec.IDSbCap = 0;
      }
      k = capitolo + "." + c[5] + "." + "0" + c[7];
      if (prima || k != subCapitolo) {
        subCapitolo = k;
        rec.IDSbCap = exp.AggiungiSubCapitolo(k, c[6] + " " + c[8], c[9]);
      }

      rec.Articolo = c[1] + "." + c[3] + "." + c[5] + "." + c[7] + "." + c[10] + "." + c[12];
      rec.Tariffa = NormalizzaCodicePadova(rec.Articolo);
      rec.DesEstesa = TrimTesto(c[11]).empty() ? c[13] : c[11] + " " + c[13];
      rec.UnMisura = c[16];
      // A number cell by its value; a price written as text by the one
      // Italian price routine (0 and a warning when it is no number); an
      // empty cell is no price.
      rec.Prezzo1 = foglio.Kind(riga, 14) == xls::CellKind::Number
                        ? foglio.Number(riga, 14)
                        : PrezzoItaliano(TrimTesto(c[14]), rec.Tariffa, Luogo{file, foglio.Name(), riga, "N"}, ctx);
      // A percentage in column 15 stands for the price only when the column
      // holds one: price 0 with an empty column is a free item, written with
      // its unit.
      const bool daColonna = !TrimTesto(c[15]).empty() && c[15] != "0" && c[14] == "0";
      if (rec.UnMisura == "%" || daColonna) {
        const std::string valore = daColonna ? c[15] : RealToText(rec.Prezzo1);
        rec.DesEstesa += " ( Percentuale del " + valore + " " + "%" + " )";
        rec.UnMisura.clear();
        rec.Prezzo1 = 0;
      }
      ScriviVoce(exp, ctx);
    }
  }
  ChiudiLettura(exp, ctx, "Prezzario C.C.I.A.A. PADOVA");
}

}  // namespace tarivox
