// The small price list that the golden tests write through both exporters:
// two super-chapters and a chapter, three items (one with a two-row
// analysis, one with both descriptions blank, one with a 130-character short
// description and a "|", a CR LF, a control byte and an accented letter in
// its long description) and the general data.
#pragma once

#include <functional>
#include <string>

#include "Shared/core/WTarivox.h"

namespace tarivox::test {

struct LivelliFixture {
  std::function<std::int32_t(const std::string& codice, const std::string& breve, const std::string& estesa)>
      superCapitolo, capitolo;
};

inline std::string DescrizioneDi130() {
  std::string s = "Tubazione in PVC rigido per scarichi civili e industriali, serie pesante, con bicchiere e guarnizione";
  while (s.size() < 130) s += " X";
  return s.substr(0, 130);
}

// analisiPrima: the XQXE protocol gives the analysis before its item, the
// QXE one after it.
inline void RiempiListinoFixture(TExportSuper& e, const LivelliFixture& liv, bool analisiPrima) {
  const std::int32_t sc1 = liv.superCapitolo("01", "Opere edili", "Opere edili e affini");
  const std::int32_t cap = liv.capitolo("01.A", "", "Scavi,    rinterri e movimenti di terra");
  const std::int32_t sc2 = liv.superCapitolo("02", "Impianti", "Impianti idrici e sanitari");

  auto analisi = [&] {
    e.RecDGAN.Spese = "13";
    e.RecDGAN.Utili = "10";
    e.ScriviDatiGeneraliAnalisi();
    e.AzzeraRecord(1);
    e.RecAN.IDVoce = 1;
    e.RecAN.Tipo = 0;
    e.RecAN.Descrizione = "Operaio comune";
    e.RecAN.Misura = "h";
    e.RecAN.Qt = "0.5";
    e.RecAN.Prezzo = "30.15";
    e.ScriviRigoAnalisi();
    e.AzzeraRecord(1);
    e.RecAN.IDVoce = 1;
    e.RecAN.Tipo = 1;
    e.RecAN.IDEP = 3;
    e.RecAN.Descrizione = " Escavatore & benna <1 m3> ";
    e.RecAN.Misura = "h";
    e.RecAN.Qt = "0.1";
    e.RecAN.Prezzo = "55";
    e.RecAN.FieldCTL = true;
    e.ScriviRigoAnalisi();
  };

  TRecEP& r = e.RecEP;
  r.IDSpCap = sc1;
  r.IDCap = cap;
  r.Tariffa = " 01.A.001 ";
  r.DesRidotta = "Scavo di sbancamento";
  r.DesEstesa = "Scavo di sbancamento in terreno di qualsiasi natura,  compreso il carico su automezzo.";
  r.UnMisura = "m\xB3";
  r.Prezzo1 = 12.5;
  r.Analisi = true;
  if (analisiPrima) analisi();
  e.ScriviVoceEP(r);
  if (!analisiPrima) analisi();

  e.AzzeraRecord(0);
  r.IDSpCap = sc1;
  r.IDCap = cap;
  r.Tariffa = "01.A.002";
  r.DesRidotta = "  ";
  r.DesEstesa = "";
  r.UnMisura = "cad";
  e.ScriviVoceEP(r);

  e.AzzeraRecord(0);
  r.IDSpCap = sc2;
  r.Tariffa = "02.001";
  r.DesRidotta = DescrizioneDi130();
  r.DesEstesa = "Tubo in PVC | diametro 110 mm\r\nposato in opera\x01 nella citt\xE0";
  r.UnMisura = "m";
  r.Prezzo1 = 1234567.125;
  r.Prezzo2 = 0.00001;
  r.FlagBit12 = true;
  r.Data = 46000;  // 09/12/2025
  r.DesBreve = "Tubo PVC";
  e.ScriviVoceEP(r);

  e.RecDG.Comune = "Cuneo";
  e.RecDG.Provincia = "CN";
  e.RecDG.DesTarif = "Prezzario di prova";
}

}  // namespace tarivox::test
