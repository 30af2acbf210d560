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

// A price that is no number ends the read: the message names the item,
// the place the page and its table row; nothing is shown and the reader
// hands no document over.
inline void PrezzoNonNumerico(const Lettore& leggi, const std::string& sorgente, const std::string& codice,
                              long riga) {
  SinkRegistrato sink;
  try {
    TracciaPavia(leggi, sorgente);
    ADD_FAILURE() << sorgente << " was read";
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Messaggio(), "Il prezzo \"dieci\" della voce \"" + codice + "\" non \xE8 un numero valido.");
    EXPECT_EQ(e.Dove().file, sorgente);
    EXPECT_EQ(e.Dove().riga, riga);
  }
  EXPECT_TRUE(sink.Messaggi().empty());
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
