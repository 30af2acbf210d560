/*
 * Maps converter form class names to the reader the driver runs for each. A row holds the option
 * keys the form offers, an optional function returning substitution pairs, and a lambda that
 * builds the reader's options and calls it. The table is built once, on first use, and
 * TrovaLettura searches it by exact name. Of the six rows, only the Telecom2000 row reads the
 * options it receives; the others call their reader with default options.
 */
#include "tabellaletture.h"

#include "IT/WCCIAACuneo.h"
#include "IT/WCCIAAFerrara2013.h"
#include "IT/WDEI2000.h"
#include "IT/WEdilWin.h"
#include "IT/WTelecom2000.h"
#include "IT/WVenezia.h"
#include "Platform/tarivoxerror.h"

namespace tarivox {

namespace {

// A function-local static is built on the first call and never changed afterwards, so the pointers
// TrovaLettura returns into it stay valid.
const std::vector<LetturaDriver>& Tabella() {
  static const std::vector<LetturaDriver> tabella = {
      {"TWinCCIAACuneo", {}, nullptr,
       [](const OpzioniRiga&, const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
         LeggiPrezzarioCCIAACuneo(OpzioniCCIAACuneo{}, sorgente, exp, ctx);
       }},
      {"TWinDei2000", {}, &TabSostituzioniDei2000,
       [](const OpzioniRiga&, const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
         LeggiPrezzarioDei2000(OpzioniDei2000{}, sorgente, exp, ctx);
       }},
      {"TWinEdilWin", {}, nullptr,
       [](const OpzioniRiga&, const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
         LeggiPrezzarioEdilWin(OpzioniEdilWin{}, sorgente, exp, ctx);
       }},
      {"TWinCCIAA_Ferrara2013", {}, nullptr,
       [](const OpzioniRiga&, const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
         LeggiPrezzarioCCIAAFerrara2013(OpzioniCCIAAFerrara2013{}, sorgente, exp, ctx);
       }},
      {"TWinVenezia", {}, &TabSostituzioniVenezia,
       [](const OpzioniRiga&, const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
         LeggiPrezzarioVenezia(OpzioniVenezia{}, sorgente, exp, ctx);
       }},
      {"TWinTelecom2000", {"somma_descrizione"}, nullptr,
       [](const OpzioniRiga& opzioni, const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
         // An absent key keeps the default of OpzioniTelecom2000; any value other than exactly
         // "si" or "no", such as "Si", throws before the source is read.
         OpzioniTelecom2000 o;
         auto somma = opzioni.find("somma_descrizione");
         if (somma != opzioni.end()) {
           if (somma->second != "si" && somma->second != "no")
             throw TarivoxError("somma_descrizione: \"si\" o \"no\", non \"" + somma->second + "\".");
           o.SommaDescrizione = somma->second == "si";
         }
         LeggiPrezzarioTelecom2000(o, sorgente, exp, ctx);
       }},
  };
  return tabella;
}

}  // namespace

// A linear, case-sensitive search that returns the first row whose form equals the argument.
const LetturaDriver* TrovaLettura(const std::string& form) {
  for (const LetturaDriver& l : Tabella())
    if (l.form == form) return &l;
  return nullptr;
}

}  // namespace tarivox
