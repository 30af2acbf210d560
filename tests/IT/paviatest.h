// Helpers of the tests of the Pavia chamber's two web pages (2012 and 2013):
// both are read with the converter's pairs, close the document alike, end
// on a price that is no number the same way and refuse pages of another
// shape or of broken markup with a message naming the page.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "IT/WPavia2013_2.h"
#include "Platform/tarivoxerror.h"
#include "lettoretest.h"

namespace tarivox::test {

// The page read into the trace exporter by an owner holding the converter's
// pairs, as the form's owner does: the descriptions are cleaned with them.
inline std::vector<std::string> TracciaPavia(const Lettore& leggi, const std::string& sorgente) {
  ProprietarioExportStandard proprietario;
  proprietario.TabSostituzioni0 = TabSostituzioniPavia2013_2();
  TExportTraccia exp(&proprietario);
  exp.ApriDocumento(0, 0);
  ContestoConversione ctx;
  leggi(sorgente, exp, ctx);
  return exp.Righe();
}

// The whole trace of a page whose levels and items are `righe`: the
// document opened, then closed with the list's title.
inline std::vector<std::string> DocumentoPavia(const std::vector<std::string>& righe) {
  std::vector<std::string> d = {"ApriDocumento Tipo=0 Ricalcolo=0"};
  d.insert(d.end(), righe.begin(), righe.end());
  d.push_back("ValoreDG DGAnalisi SpeseUtili=\"-1\"");
  d.push_back("DatiGenerali DesTarif=\"Prezzario edile C.C.I.A.A. Pavia\"");
  return d;
}

// The page read as TracciaPavia reads it; the run's warnings go to `avvisi`.
inline std::vector<std::string> TracciaPaviaConAvvisi(const Lettore& leggi, const std::string& sorgente,
                                                      std::vector<std::string>& avvisi) {
  ProprietarioExportStandard proprietario;
  proprietario.TabSostituzioni0 = TabSostituzioniPavia2013_2();
  TExportTraccia exp(&proprietario);
  exp.ApriDocumento(0, 0);
  ContestoConversione ctx;
  leggi(sorgente, exp, ctx);
  avvisi = ctx.Avvisi();
  return exp.Righe();
}

// A price that is no number is 0 and one warning naming the item (its code
// as written), the text, the page and its table row; the read goes on to
// the rows after it.
inline void PrezzoNonNumerico(const Lettore& leggi, const std::string& sorgente, const std::string& codice,
                              long riga, size_t voci) {
  std::vector<std::string> avvisi;
  std::vector<std::string> traccia = TracciaPaviaConAvvisi(leggi, sorgente, avvisi);
  size_t n = 0;
  for (const std::string& r : traccia) n += r.rfind("VoceEP", 0) == 0;
  EXPECT_EQ(n, voci);
  EXPECT_EQ(avvisi, (std::vector<std::string>{"Il prezzo \"dieci\" della voce \"" + codice +
                                              "\" non \xE8 un numero: la voce \xE8 scritta con prezzo 0. (File: " +
                                              sorgente + ", Riga: " + std::to_string(riga) + ")"}));
}

// Each source is refused with its message, which names it.
inline void PagineRifiutate(const Lettore& leggi, const std::vector<std::pair<std::string, std::string>>& casi) {
  for (const auto& [sorgente, messaggio] : casi) {
    try {
      TracciaPavia(leggi, sorgente);
      ADD_FAILURE() << sorgente << " was read";
    } catch (const TarivoxError& e) {
      EXPECT_EQ(e.Messaggio(), messaggio) << sorgente;
      EXPECT_EQ(e.Dove().file, sorgente);
    }
  }
}

}  // namespace tarivox::test
