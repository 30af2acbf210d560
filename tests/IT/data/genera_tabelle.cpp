// Writes the dBASE and Paradox tables of the Venice and Mestre list and of
// the telephone company's list that the reader tests read. The files are
// committed beside this program; build the target make_it_table_fixtures and
// run it with this folder as argument after a change here, then review the
// difference.
//
// dBASE III files come from the small writer below (no dBASE library exists
// on this platform); Paradox files from pxlib's writer.
extern "C" {
#include <paradox.h>
}

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

void Salva(const std::string& path, const std::string& byte) {
  std::ofstream f(path, std::ios::binary);
  f.write(byte.data(), static_cast<std::streamsize>(byte.size()));
  if (!f) {
    std::cerr << "impossibile scrivere " << path << "\n";
    std::exit(1);
  }
}

// ------------------------------------------------------------------ dBASE

struct CampoDbf {
  std::string nome;
  char tipo;  // 'C' or 'N'
  unsigned lunghezza;
  unsigned decimali = 0;
};

// A dBASE III table without memos: texts padded with blanks, numbers
// right-aligned as their text gives them, an empty number left blank.
void ScriviDbf(const std::string& path, const std::vector<CampoDbf>& campi,
               const std::vector<std::vector<std::string>>& righe) {
  size_t lungRecord = 1;
  for (const auto& c : campi) lungRecord += c.lunghezza;
  const size_t lungTestata = 32 + 32 * campi.size() + 1;
  std::string out(lungTestata, '\0');
  out[0] = 0x03;
  out[1] = 126;  // last update 2026-12-14
  out[2] = 12;
  out[3] = 14;
  auto Put = [&out](size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  Put(4, static_cast<std::uint32_t>(righe.size()), 4);
  Put(8, static_cast<std::uint32_t>(lungTestata), 2);
  Put(10, static_cast<std::uint32_t>(lungRecord), 2);
  size_t pos = 32;
  for (const auto& c : campi) {
    std::memcpy(&out[pos], c.nome.data(), std::min<size_t>(c.nome.size(), 10));
    out[pos + 11] = c.tipo;
    out[pos + 16] = static_cast<char>(c.lunghezza);
    out[pos + 17] = static_cast<char>(c.decimali);
    pos += 32;
  }
  out[pos] = 0x0D;
  for (const auto& r : righe) {
    out += ' ';
    for (size_t i = 0; i < campi.size(); ++i) {
      std::string v = i < r.size() ? r[i] : "";
      const unsigned n = campi[i].lunghezza;
      if (v.size() > n) v.resize(n);
      if (campi[i].tipo == 'N')
        out += std::string(n - v.size(), ' ') + v;
      else
        out += v + std::string(n - v.size(), ' ');
    }
  }
  out += '\x1A';
  Salva(path, out);
}

const std::vector<CampoDbf> kCampiVenezia = {{"CODICE", 'C', 10},    {"DESCRIZION", 'C', 60}, {"UNITA_MISU", 'C', 6},
                                             {"TIPO_VOCE", 'C', 12}, {"PREZZO_VE", 'N', 12, 2}, {"PREZZO_ME", 'N', 12, 2}};

void TabelleVenezia(const std::string& dir) {
  // One record of each kind, with the continuations and the bytes of the
  // DOS code page that the list holds (0x85 "a" grave, 0xFD superscript 2).
  ScriviDbf(dir + "/venezia.dbf", kCampiVenezia,
            {
                {"C01", "OPERE MURARIE", "", "capitolo", "", ""},
                {"S01", "Intonaci", "", "sottotipo", "", ""},
                {"V01", "Intonaco civile", "", "voce", "", ""},
                {"V01a", "su pareti interne", "m\xFD", "tipo", "12.50", "11.75"},
                {"V01b", "su pareti esterne, qualit\x85 alta", "m\xFD", "TIPO", "", "8.00"},
                {"V02", "Pittura", "", "voce", "", ""},
                {"V02", "murale", "", "voce", "", ""},
                {"V02a", "lavabile", "m\xFD", "tipo", "3.20", "3.10"},
                {"C02", "OPERE", "", "capitolo", "", ""},
                {"C02", "IN FERRO", "", "capitolo", "", ""},
                {"X01", "Ringhiera completa", "kg", " Voce / Tipo", "4.15", "4.05"},
                {"", "Nota generale", "", "segue", "", ""},
                {"Z01", "Riga saltata dopo la nota", "", "tipo", "99.00", "99.00"},
                {"Z02", "Avvertenza", "", "nota", "1.00", ""},
            });
  // Field names are compared exactly: "Codice" is not the list's field.
  std::vector<CampoDbf> altri = kCampiVenezia;
  altri[0].nome = "Codice";
  ScriviDbf(dir + "/venezia_campi.dbf", altri, {{"C01", "OPERE MURARIE", "", "capitolo", "", ""}});
  // All fields, no record.
  ScriviDbf(dir + "/venezia_vuota.dbf", kCampiVenezia, {});
  // Prices in text fields, written the Italian way; the group's price is not
  // read, as the group is no item.
  std::vector<CampoDbf> testo = kCampiVenezia;
  testo[4] = {"PREZZO_VE", 'C', 12};
  testo[5] = {"PREZZO_ME", 'C', 12};
  ScriviDbf(dir + "/venezia_testo.dbf", testo,
            {
                {"V01", "Intonaco civile", "", "voce", "vedi sotto", ""},
                {"V01a", "su pareti interne", "m2", "tipo", "12,50", "1.234,50"},
                {"V01b", "su pareti esterne", "m2", "tipo", "12.5", "  "},
            });
  // Records that hold a code or a price: each is written once, with its
  // own prices and text (prices in text fields, the Italian way).
  ScriviDbf(dir + "/venezia_casi.dbf", testo,
            {
                {"V05", "Malta", "m3", "tipo", "12.50", "1.250"},
                {"V05", "Malta bastarda", "m3", "tipo", "-2,50", "n.d."},  // its own prices: a second item
                {"V05", "di calce", "", "", "", ""},                        // goes on with the text before
                {"", "Nota", "", "segue", "", ""},
                {"", "che continua", "", "", "", ""},                       // no code, no price: goes on with it
                {"V06", "Sabbia", "m3", "voce", "30", ""},                  // a priced group is an item too
                {"V06a", "lavata", "m3", "tipo", "35", ""},
                {"W01", "Ghiaia", "m3", "tipo", "20", ""},                  // not of the group: its own text
            });
  // A group's code that only begins another number ("V1", "V10a") heads
  // no item of it.
  ScriviDbf(dir + "/venezia_gruppo.dbf", testo,
            {
                {"V1", "Gruppo uno", "", "voce", "", ""},
                {"V1a", "tipo del gruppo", "m2", "tipo", "10", ""},
                {"V10a", "tipo di un gruppo senza voce", "m2", "tipo", "15", ""},
            });
  // The second record's Mestre price is no number.
  ScriviDbf(dir + "/venezia_prezzo_errato.dbf", testo,
            {
                {"V01", "Intonaco civile", "", "voce", "", ""},
                {"V01a", "su soffitti", "m2", "tipo", "14", "n.d."},
            });
}

// The four tables of the Milan list, in a folder of their own; the names
// only need to contain CAPI, RIFE, VOCI and PREZ. Every column is text, as
// the reader takes them.
const std::vector<CampoDbf> kCapiMilano = {{"COD_CAP", 'C', 3}, {"DESC_CAP", 'C', 40}};
const std::vector<CampoDbf> kRifeMilano = {{"COD_CAP", 'C', 3}, {"COD_RIF", 'C', 2}, {"DESC_RIF", 'C', 40}};
const std::vector<CampoDbf> kVociMilano = {{"COD_VOCE", 'C', 10}, {"DESC_VOCE", 'C', 80}, {"TIPO", 'C', 1}};
const std::vector<CampoDbf> kPrezMilano = {{"COD_VOCE", 'C', 10}, {"UNI_MIS", 'C', 16}, {"PMIN_1", 'C', 10},
                                           {"PMAX_1", 'C', 10},   {"PMIN_2", 'C', 10},  {"PMAX_2", 'C', 10},
                                           {"PMIN_3", 'C', 10},   {"PMAX_3", 'C', 10}};

void TabelleMilano(const std::string& dir) {
  const std::string m = dir + "/milano/";
  std::filesystem::create_directories(m);
  ScriviDbf(m + "MICAPI.DBF", kCapiMilano, {{"A01", "OPERE EDILI"}, {"B01", "IMPIANTI"}, {"C01", "NON SCELTO"}});
  ScriviDbf(m + "MIRIFE.DBF", kRifeMilano,
            {{"A01", "01", "Scavi"}, {"A01", "02", "Murature"}, {"B01", "01", "Tubazioni"}, {"C01", "01", "Altro"}});
  ScriviDbf(m + "mivoci.dbf", kVociMilano,  // the names' letter case does not matter
            {
                {"A0101", "<b>SCAVI</b> e movimenti di terra", "P"},  // bold capitals: a sub-chapter
                {"A010101", "Scavo a sezione aperta:", "P"},            // a paragraph ...
                {"A010101A", "a) fino a 2 m", "V"},                     // ... whose items take its text
                {"A010101B", "b) oltre 2 m", "V"},                      // first price not a number
                {"A0104040", "Record fuori paragrafo", "P"},            // passed over
                {"A0102", "Muratura in mattoni", "P"},                  // a paragraph
                {"A0102001", "di spessore 12 cm a 20\x41\xF8", "V"},    // repaired: "20\xB0"
                {"C0101", "Altro capitolo", "P"},                       // a chapter not chosen ...
                {"C0101001", "Voce di un capitolo non scelto", "V"},    // ... passed over
                {"B0101", "TUBAZIONI", "P"},                            // capitals: a sub-chapter
                {"B010101", "Tubi in metallo:", "P"},                   // a paragraph
                {"B010101A", "Oneri di sicurezza", "V"},                // unit "%"
                {"B010101B", "Tubo in ferro", "V"},                     // decimal comma
                {"B010101C", "Ultima voce", "V"},                       // the last two records are converted
            });
  ScriviDbf(m + "MIPREZ.DBF", kPrezMilano,
            {
                {"A010101A", "m\xFD", "12.50", "15.00", "11", "14", "10", "13"},
                {"A010101B", "m\xFD", "n.d.", "", "", "", "", ""},
                {"A0102001", "m<sup>3</sup>", "80", "-", "", "", "", ""},
                {"B010101A", "%", "2.5", "", "", "", "", ""},
                {"B010101B", "m", "3,20", "4", "", "", "", ""},
                {"B010101C", "cad", "", "", "", "", "", ""},
            });
  // Two item records: the paragraph and its item.
  const std::string d = dir + "/milano_due/";
  std::filesystem::create_directories(d);
  ScriviDbf(d + "MICAPI.DBF", kCapiMilano, {{"A01", "OPERE EDILI"}});
  ScriviDbf(d + "MIRIFE.DBF", kRifeMilano, {{"A01", "01", "Scavi"}});
  ScriviDbf(d + "MIVOCI.DBF", kVociMilano, {{"A0101", "Scavi in genere", "P"}, {"A0101001", "Scavo a mano", "V"}});
  ScriviDbf(d + "MIPREZ.DBF", kPrezMilano, {{"A0101001", "m3", "9", "", "", "", "", ""}});
}

// The ends of the item table and the records right after a heading, one
// folder per case (milano_casi/<case>/), each a list of its own.
void CasoMilano(const std::string& dir, const std::string& nome, const std::vector<std::vector<std::string>>& voci,
                const std::vector<std::vector<std::string>>& prezzi) {
  const std::string c = dir + "/milano_casi/" + nome + "/";
  std::filesystem::create_directories(c);
  ScriviDbf(c + "MICAPI.DBF", kCapiMilano, {{"A01", "OPERE EDILI"}});
  ScriviDbf(c + "MIRIFE.DBF", kRifeMilano, {{"A01", "01", "Scavi"}, {"A01", "02", "Murature"}});
  ScriviDbf(c + "MIVOCI.DBF", kVociMilano, voci);
  ScriviDbf(c + "MIPREZ.DBF", kPrezMilano, prezzi);
}

void TabelleMilanoCasi(const std::string& dir) {
  const std::vector<std::vector<std::string>> prezzi = {
      {"A0101001", "m3", "9", "", "", "", "", ""},
      {"A0101002", "m3", "10", "", "", "", "", ""},
      {"A0101003", "m3", "11", "", "", "", "", ""},
      {"A010101A", "m3", "12", "", "", "", "", ""},
      {"A010101B", "m3", "13", "", "", "", "", ""},
  };
  // A heading is the table's last record: its sub-chapter, nothing more.
  CasoMilano(dir, "intestazione_ultima",
             {{"A0102", "Muratura in mattoni", "P"}, {"A0102001", "di spessore 12 cm", "V"}, {"A0101", "SCAVI", "P"}},
             prezzi);
  // A plain paragraph is the last record: nothing hangs from it.
  CasoMilano(dir, "paragrafo_ultimo",
             {{"A0101", "SCAVI", "P"}, {"A010101", "Scavo a mano:", "P"}, {"A010101A", "a) in terra", "V"},
              {"A010102", "Scavo in roccia", "P"}},
             prezzi);
  // A heading and its "AVVERTENZE" note end the table: the note joins the
  // sub-chapter's text.
  CasoMilano(dir, "avvertenze_ultime",
             {{"A0102", "Muratura in mattoni", "P"}, {"A0102001", "di spessore 12 cm", "V"}, {"A0101", "SCAVI", "P"},
              {"A010100", "AVVERTENZE: prezzi medi", "P"}},
             prezzi);
  // Items right after a heading: every one is written with its own text.
  CasoMilano(dir, "voci_sotto_intestazione",
             {{"A0101", "SCAVI", "P"}, {"A0101001", "Scavo a mano", "V"}, {"A0101002", "Scavo con mezzi", "V"},
              {"A0101003", "Scavo in roccia", "V"}},
             prezzi);
  // A second price that is no number: quoted as the table holds it.
  CasoMilano(dir, "prezzo_illeggibile", {{"A0101", "Scavi in genere", "P"}, {"A0101001", "Scavo a mano", "V"}},
             {{"A0101001", "m3", "9", "-n.d.", "", "", "", ""}});
  // A heading, then a paragraph whose bold "(*)" marks a note: its items
  // take its text.
  CasoMilano(dir, "nota_sotto_intestazione",
             {{"A0101", "SCAVI", "P"}, {"A010101", "Scavo a sezione <b>(*)</b>", "P"}, {"A010101A", "a) fino a 2 m", "V"},
              {"A010101B", "b) oltre 2 m", "V"}},
             prezzi);
  // A heading, one item right under it, then paragraphs with their items:
  // each paragraph's items take that paragraph's text, not the heading's.
  const std::vector<std::vector<std::string>> prezziParagrafi = {
      {"A0101001", "m3", "9", "", "", "", "", ""},    {"A010101A", "m3", "12", "", "", "", "", ""},
      {"A010101B", "m3", "13", "", "", "", "", ""},   {"A010102", "m3", "14", "", "", "", "", ""},
      {"A010103A", "m3", "15", "", "", "", "", ""},   {"A010103B", "m3", "16", "", "", "", "", ""},
      {"A010104", "m3", "17", "", "", "", "", ""},    {"A010105A", "t", "18", "", "", "", "", ""},
      {"A010105B", "t", "19", "", "", "", "", ""},
  };
  CasoMilano(dir, "voce_poi_paragrafi",
             {{"A0101", "<b>SCAVI</b> in terra", "P"},
              {"A0101001", "Scavo a mano", "V"},
              {"A010101", "Scavo a sezione obbligata:", "P"},
              {"A010101A", "a) in terra", "V"},
              {"A010101B", "b) in roccia", "V"},
              {"A010103", "Scavo di sbancamento:", "P"},
              {"A010103A", "a) in terra", "V"},
              {"A010103B", "b) in roccia", "V"}},
             prezziParagrafi);
  // Paragraphs with isolated 7-character items between them.
  CasoMilano(dir, "voci_isolate_tra_paragrafi",
             {{"A0101", "SCAVI", "P"},
              {"A010101", "Scavo a sezione obbligata:", "P"},
              {"A010101A", "a) in terra", "V"},
              {"A010101B", "b) in roccia", "V"},
              {"A010102", "Scavo a mano in roccia", "V"},
              {"A010103", "Scavo di sbancamento:", "P"},
              {"A010103A", "a) in terra", "V"},
              {"A010103B", "b) in roccia", "V"},
              {"A010104", "Rinterro con materiale di scavo", "V"},
              {"A010105", "Trasporto a discarica:", "P"},
              {"A010105A", "a) entro 10 km", "V"},
              {"A010105B", "b) oltre 10 km", "V"}},
             prezziParagrafi);
  // An item with an empty text under a paragraph it is not taken up by:
  // the paragraph's text is its own.
  CasoMilano(dir, "voce_senza_testo",
             {{"A0101", "SCAVI", "P"},
              {"A010102", "Paragrafo due:", "P"},
              {"A010102A", "a) tipo vuoto", " "},
              {"A0101021", "voce codice 8 cifre", "V"},
              {"A010102C", "", "V"}},
             {{"A0101021", "m3", "5", "", "", "", "", ""}, {"A010102C", "m3", "6", "", "", "", "", ""}});
  // Sibling paragraphs under a paragraph in mixed case without bold: each
  // one's items take the open paragraph's text and their own, never the
  // sibling's before.
  CasoMilano(dir, "paragrafi_fratelli",
             {{"A0101", "SCAVI in terra", "P"},
              {"A0101001", "Voce subito sotto", "V"},
              {"A010101", "Scavo a sezione:", "P"},
              {"A010101A", "a) fino a 1,5 m", "V"},
              {"A010102", "Scavo di sbancamento:", "P"},
              {"A010102A", "a) con mezzi", "V"},
              {"A010102B", "b) a mano", "V"}},
             {{"A0101001", "m3", "1", "", "", "", "", ""},
              {"A010101A", "m3", "2", "", "", "", "", ""},
              {"A010102A", "m3", "3", "", "", "", "", ""},
              {"A010102B", "m3", "4", "", "", "", "", ""}});
  // An item before any paragraph, then a heading that has a price row of
  // its own: the item is written, the heading's price named.
  CasoMilano(dir, "voce_senza_paragrafo",
             {{"A0101001", "Scavo a mano", "V"}, {"A0101", "SCAVI", "P"}, {"A0101002", "Scavo con mezzi", "V"}},
             {{"A0101001", "m3", "9", "", "", "", "", ""},
              {"A0101", "m3", "5", "", "", "", "", ""},
              {"A0101002", "m3", "10", "", "", "", "", ""}});
  // A price row whose code has no item record, and a second price row for
  // an item that has only one record.
  CasoMilano(dir, "prezzi_senza_voce",
             {{"A0101", "SCAVI", "P"}, {"A010101", "Scavo:", "P"}, {"A010101A", "a) uno", "V"}},
             {{"A010101A", "m3", "1,00", "", "", "", "", ""},
              {"A019999Z", "kg", "10,00", "", "", "", "", ""},
              {"A010101A", "m3", "12,50", "", "", "", "", ""}});
  // Two items with one code, each with its own price row.
  CasoMilano(dir, "codice_ripetuto",
             {{"A0101", "SCAVI", "P"},
              {"A010101", "Scavo:", "P"},
              {"A010101A", "a) stesso codice uno", "V"},
              {"A010101A", "b) stesso codice due", "V"},
              {"A010101B", "c) altro codice", "V"}},
             {{"A010101A", "m3", "12", "", "", "", "", ""},
              {"A010101A", "m3", "13", "", "", "", "", ""},
              {"A010101B", "m3", "14", "", "", "", "", ""}});
  // A paragraph with its own price row and no items, between paragraphs
  // that have items.
  CasoMilano(dir, "paragrafo_con_prezzo",
             {{"A0101", "SCAVI", "P"},
              {"A010101", "Scavo:", "P"},
              {"A010101A", "a) in terra", "V"},
              {"A010102", "Paragrafo con prezzo e nessuna voce", "P"},
              {"A010103", "Cemento:", "P"},
              {"A010103A", "a) in sacchi", "V"},
              {"A010103B", "b) sfuso", "V"}},
             {{"A010101A", "m3", "12", "", "", "", "", ""},
              {"A010102", "m2", "14", "", "", "", "", ""},
              {"A010103A", "t", "15", "", "", "", "", ""},
              {"A010103B", "t", "16", "", "", "", "", ""}});
  // One paragraph code twice, each record with its own items: each
  // paragraph's items take that paragraph's text alone.
  CasoMilano(dir, "paragrafo_ripetuto",
             {{"A0101", "SCAVI", "P"},
              {"A010101", "Paragrafo uno:", "P"},
              {"A010101A", "a) voce a", "V"},
              {"A010101", "Paragrafo uno ripetuto:", "P"},
              {"A010101B", "b) voce b", "V"}},
             {{"A010101A", "m3", "1", "", "", "", "", ""}, {"A010101B", "m3", "2", "", "", "", "", ""}});
  // A paragraph whose only records have no kind the list places: written
  // as an item, its text once.
  CasoMilano(dir, "paragrafo_senza_voci_collocabili",
             {{"A0101", "SCAVI", "P"},
              {"A010102", "Paragrafo due:", "P"},
              {"A010102A", "a) senza tipo", ""},
              {"A010102B", "b) tipo ignoto", "X"},
              {"A0101021", "voce codice 8 cifre", "V"}},
             {{"A010102A", "m3", "3", "", "", "", "", ""}, {"A010102B", "m3", "4", "", "", "", "", ""},
              {"A0101021", "m3", "5", "", "", "", "", ""}});
  // A paragraph, its item, then a paragraph inside it with its own items.
  CasoMilano(dir, "paragrafo_dentro_paragrafo",
             {{"A0102", "Muratura", "P"},
              {"A0102001", "Voce isolata", "V"},
              {"A010201", "in mattoni pieni:", "P"},
              {"A010201A", "a) spessore 12 cm", "V"}},
             {{"A0102001", "m2", "20", "", "", "", "", ""}, {"A010201A", "m2", "30", "", "", "", "", ""}});
  // Prices as the lists write them, each item under one paragraph; PMIN_1
  // and PMAX_1 are the columns chosen.
  CasoMilano(dir, "prezzi_scritti",
             {{"A0101", "SCAVI", "P"},
              {"A010101", "Scavo:", "P"},
              {"A010101A", "a) migliaia e decimali", "V"},
              {"A010101B", "b) migliaia", "V"},
              {"A010101C", "c) euro", "V"},
              {"A010101D", "d) negativo", "V"},
              {"A010101E", "e) a corpo", "V"},
              {"A010101F", "f) punto decimale", "V"},
              {"A010101G", "g) punto delle migliaia", "V"},
              {"A010101H", "h) virgola negativa", "V"},
              {"A010101I", "i) non disponibile", "V"},
              {"A010101J", "j) trattino", "V"},
              {"A010101K", "k) secondo illeggibile", "V"}},
             {{"A010101A", "m3", "1.234,56", "", "", "", "", ""},
              {"A010101B", "m3", "1.234", "", "", "", "", ""},
              {"A010101C", "m3", "\x80 12,50", "", "", "", "", ""},
              {"A010101D", "m3", "-5.00", "-", "", "", "", ""},
              {"A010101E", "m3", "a corpo", "7", "", "", "", ""},
              {"A010101F", "m3", "12.50", "", "", "", "", ""},
              {"A010101G", "m3", "1.250", "", "", "", "", ""},
              {"A010101H", "m3", "-2,50", "", "", "", "", ""},
              {"A010101I", "m3", "n.d.", "", "", "", "", ""},
              {"A010101J", "m3", "-", "", "", "", "", ""},
              {"A010101K", "m3", "9", "-n.d.", "", "", "", ""}});
}

// ------------------------------------------------------------------ Paradox

struct ColonnaPx {
  const char* nome;
  char tipo;
  int lunghezza;
};

// A row is one text per field; numbers are written from their text, an
// empty text leaves the field empty.
void ScriviParadox(const std::string& path, const std::vector<ColonnaPx>& colonne,
                   const std::vector<std::vector<std::string>>& righe) {
  pxdoc_t* doc = PX_new();
  // pxlib takes over the field array and frees it on PX_delete.
  auto* campi = static_cast<pxfield_t*>(doc->malloc(doc, sizeof(pxfield_t) * colonne.size(), "campi"));
  for (size_t i = 0; i < colonne.size(); ++i) {
    campi[i].px_fname = PX_strdup(doc, colonne[i].nome);
    campi[i].px_ftype = colonne[i].tipo;
    campi[i].px_flen = colonne[i].lunghezza;
    campi[i].px_fdc = 0;
  }
  std::remove(path.c_str());
  if (PX_create_file(doc, campi, static_cast<int>(colonne.size()), path.c_str(), pxfFileTypNonIndexDB) < 0) {
    std::cerr << "impossibile creare " << path << "\n";
    std::exit(1);
  }
  PX_set_tablename(doc, "tabella");
  int lung = 0;
  for (const auto& c : colonne) lung += c.lunghezza;
  std::vector<char> dati(static_cast<size_t>(lung));
  for (const auto& r : righe) {
    std::fill(dati.begin(), dati.end(), '\0');
    int off = 0;
    for (size_t i = 0; i < colonne.size(); ++i) {
      const std::string& v = r[i];
      char* p = dati.data() + off;
      if (!v.empty()) {
        switch (colonne[i].tipo) {
          case pxfAlpha: PX_put_data_alpha(doc, p, colonne[i].lunghezza, const_cast<char*>(v.c_str())); break;
          case pxfShort: PX_put_data_short(doc, p, colonne[i].lunghezza, static_cast<short>(std::stoi(v))); break;
          case pxfNumber: PX_put_data_double(doc, p, colonne[i].lunghezza, std::stod(v)); break;
        }
      }
      off += colonne[i].lunghezza;
    }
    PX_put_record(doc, dati.data());
  }
  PX_close(doc);
  PX_delete(doc);
}

void TabelleTelecom(const std::string& dir) {
  // Three branches under one level-1 record: the plural ancestor left out of
  // the short text, a "Lattoniere" ancestor, a one-word ancestor; "#" and "|"
  // of the printed layout; a unit that the unit table does not hold.
  const std::vector<ColonnaPx> colonne = {{"CODICEPAD", pxfAlpha, 12}, {"LIVELLO", pxfShort, 2},
                                         {"SUCCINTA", pxfAlpha, 40},  {"BREVE", pxfAlpha, 20},
                                         {"ESTESA", pxfAlpha, 80},    {"PREZZO", pxfNumber, 8},
                                         {"UM", pxfAlpha, 4}};
  const std::vector<std::vector<std::string>> righe = {
      {"01", "1", "Impianti", "", "Impianti telefonici", "", ""},
      {"0101", "2", "Impianti idrici", "", "Impianti idrici e sanitari", "", ""},
      {"010101", "3", "Tubazioni in acciaio", "", "Tubazioni in acciaio zincato   ", "", ""},
      {"01010101", "4", "Tubazione in rame", "", "Tubazione in rame da saldare", "12.5", "M"},
      {"01010102", "4", "", "Tubo|breve", "", "7", "N."},
      {"0102", "2", "Opere varie", "", "Opere varie#di completamento", "", ""},
      {"010201", "3", "Lattoniere", "", "Opere da lattoniere", "", ""},
      {"01020101", "4", "Grondaia in rame", "", "Grondaia#in|rame", "21", "XX"},
      {"0103", "2", "Impianti elettrici", "", "Impianti elettrici", "", ""},
      {"010301", "3", "Tubazioni", "", "", "", ""},
      {"01030101", "4", "Tubazione in pvc", "", "Tubazione in pvc rigido", "3.75", "MQ"},
  };
  ScriviParadox(dir + "/telecom.db", colonne, righe);
  // The same records in the reverse order: ancestors are found in code order.
  ScriviParadox(dir + "/telecom_rovescia.db", colonne, {righe.rbegin(), righe.rend()});
  // A price field that holds an infinity or a NaN (what "1e400" and "nan"
  // become in a Paradox number): no price the document may hold.
  ScriviParadox(dir + "/telecom_infinito.db", colonne,
                {righe[0], {"0101", "2", "Tubazioni", "", "Tubazioni zincate", "inf", "M"}});
  // pxlib does not store a NaN as one: the price 123 is written, then its
  // stored bytes (big-endian, sign bit flipped) become those of a NaN.
  ScriviParadox(dir + "/telecom_nan.db", colonne,
                {righe[0], {"0101", "2", "Tubazioni", "", "Tubazioni zincate", "123", "M"}});
  {
    std::fstream f(dir + "/telecom_nan.db", std::ios::in | std::ios::out | std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const std::string centoventitre("\xC0\x5E\xC0\0\0\0\0\0", 8);
    const size_t at = b.find(centoventitre);
    if (at == std::string::npos) std::abort();
    f.seekp(static_cast<std::streamoff>(at));
    f.write("\xFF\xF8\0\0\0\0\0\0", 8);
  }
  // A branch whose level 3 is missing: its level-4 record has no ancestor
  // there, and takes nothing of the branch before.
  ScriviParadox(dir + "/telecom_ramo.db", colonne,
                {{"01", "1", "Impianti", "", "Impianti telefonici", "", ""},
                 {"0101", "2", "Impianti idrici", "", "Impianti idrici", "", ""},
                 {"010101", "3", "Tubazioni", "", "Tubazioni in acciaio", "", ""},
                 {"01010101", "4", "Tubo", "", "Tubo da 1 pollice", "12.5", "M"},
                 {"0102", "2", "Opere varie", "", "Opere varie", "", ""},
                 {"01020101", "4", "Grondaia", "", "Grondaia in rame", "21", "M"},
                 {"010203", "3", "Pluviali", "", "Pluviali", "", ""},
                 {"01020301", "4", "Pluviale", "", "Pluviale in rame", "-2.5", "M"}});
  // Ancestors by code: two records with one parent code, the children read
  // before the second of them; a record whose level disagrees with its code;
  // a record whose level-3 code is missing after another level-3 record; a
  // record with no ancestor at all.
  ScriviParadox(dir + "/telecom_padri.db", colonne,
                {{"01", "1", "Impianti", "", "Impianti telefonici", "", ""},
                 {"0101", "2", "Idrici", "", "Impianti idrici", "", ""},
                 {"010101", "3", "Tubi", "", "Tubazioni in acciaio", "", ""},
                 {"01010101", "4", "Negativo", "", "Tubo con prezzo negativo", "-2.5", "M"},
                 {"01010103", "3", "Livello errato", "", "Codice di quarto livello con LIVELLO 3", "5", "M"},
                 {"010101", "3", "Tubi bis", "", "Stesso codice del padre", "6", "M"},
                 {"01010104", "4", "Dopo doppio", "", "Figlio dopo padre doppio", "7", "M"},
                 {"0109", "2", "Senza figli", "", "Capitolo con prezzo", "20", "M"},
                 {"010901", "3", "Terzo", "", "Voce terzo livello", "21", "M"},
                 {"01099901", "4", "Orfano", "", "Voce senza padre livello 3", "22", "M"},
                 {"02010101", "4", "Orfano due", "", "Voce senza padri", "23", "M"}});
  ScriviParadox(dir + "/unita.db", {{"CODICE", pxfAlpha, 4}, {"DESCR", pxfAlpha, 20}},
                {{"M", "Metro#lineare"}, {"N.", "N."}, {"MQ", "METRI QUADRI"}});
}


// Il Sole 24 Ore: components and finished works share one layout; the
// eleventh field ("SUD") names the price column of the run. Rows are out of
// order on purpose: the reader sorts them by chapter, sub-chapter, article.
const std::vector<CampoDbf> kCampiSole24 = {
    {"CODICECAPI", 'C', 3}, {"CAPITOLO", 'C', 30},   {"CODICESOTT", 'C', 3}, {"SOTTOCAPIT", 'C', 30},
    {"CODICEARTI", 'C', 3}, {"CODICETIPO", 'C', 3},  {"ESTESA", 'C', 30},    {"TIPO", 'C', 30},
    {"UNITADIMIS", 'C', 4}, {"NORD", 'N', 8, 2},     {"SUD", 'N', 8, 2},     {"CENTRO", 'N', 8, 2}};

void TabelleSole24(const std::string& dir) {
  ScriviDbf(dir + "/sole24_compon.dbf", kCampiSole24,
            {
                // after sorting the second component: its text is ESTESA ": " TIPO
                {"1", "MATERIALI", "2", "Inerti", "3", " A ", "Sabbia", "di fiume", "m3", "10", "12.5", "11"},
                // empty ESTESA: TIPO alone; 0x85 is the DOS code page's "\xE0"
                {"1", "MATERIALI", "1", "Leganti", "1", "A", "", "Malta di qualit\x85", "kg", "1", "1.5", "1.2"},
                {"2", "NOLI", "1", "Autocarri", "1", "A", "Autocarro", "portata 10 t", "ora", "50", "60", "55"},
                {"2", "NOLI", "1", "Autocarri", "1", "B", "Autocarro", "portata 20 t", "ora", "70", "80", "75"},
            });
  ScriviDbf(dir + "/sole24_opfinite.dbf", kCampiSole24,
            {
                {"5", "OPERE MURARIE", "1", "Murature", "1", "A", "Muratura", "in mattoni", "m3", "100", "120", "110"},
                // no composition: not written, and no item number taken
                {"5", "OPERE MURARIE", "1", "Murature", "2", "A", "Intonaco", "civile", "m2", "20", "25", "22"},
                {"5", "OPERE MURARIE", "2", "Pavimenti", "1", "A", "Massetto", "", "m2", "30", "35", "32"},
            });
  ScriviDbf(dir + "/sole24_compopf.dbf",
            {{"CODCAPCOMP", 'C', 3}, {"CODSOTTCAP", 'C', 3}, {"CODARTCOMP", 'C', 3}, {"CODTIPOCOM", 'C', 3},
             {"CODCAPELEM", 'C', 3}, {"CODSOTTC_1", 'C', 3}, {"CODARTELEM", 'C', 3}, {"CODTIPOELE", 'C', 3},
             {"QUANTITA", 'C', 8}},
            {
                {"5", "1", "1", "A", "1", "1", "1", "A", "0.3"},  // a component
                {"5", "1", "1", "A", "1", "2", "3", "A", "0;5"},  // ";" in a quantity becomes ","
                {"5", "1", "1", "A", "5", "2", "1", "A", "1"},    // a work further on, found among the works
                {"5", "2", "1", "A", "5", "1", "1", "A", "2"},    // a work before
                {"5", "2", "1", "A", "9", "9", "9", "X", "1"},    // in neither table: a placeholder row and a note
            });

  // The same components with prices in text fields, as the works' composition
  // above uses them: written the Italian way, and a table with one price that
  // is no number.
  std::vector<CampoDbf> campiTesto = kCampiSole24;
  for (size_t i = 9; i < 12; ++i) campiTesto[i] = {campiTesto[i].nome, 'C', 10};
  ScriviDbf(dir + "/sole24_compon_testo.dbf", campiTesto,
            {
                {"1", "MATERIALI", "1", "Leganti", "1", "A", "", "Malta", "kg", "1", "1,5", "1"},  // decimal comma
                {"1", "MATERIALI", "2", "Inerti", "3", "A", "Sabbia", "di fiume", "m3", "10", "12;5", "11"},  // ";" as ","
                {"2", "NOLI", "1", "Autocarri", "1", "A", "Autocarro", "10 t", "ora", "50", "1.234,50", "55"},  // thousands
                {"2", "NOLI", "1", "Autocarri", "1", "B", "Autocarro", "20 t", "ora", "70", "", "75"},  // empty: 0
            });
  ScriviDbf(dir + "/sole24_compon_errato.dbf", campiTesto,
            {
                {"1", "MATERIALI", "1", "Leganti", "1", "A", "", "Malta", "kg", "1", "1,5", "1"},
                {"2", "NOLI", "1", "Autocarri", "1", "B", "Autocarro", "20 t", "ora", "70", "a corpo", "75"},
            });
  // Number fields whose bytes are no number: the stars dBASE writes for a
  // value too wide for its field, and a "NaN".
  ScriviDbf(dir + "/sole24_compon_illeggibile.dbf", kCampiSole24,
            {
                {"1", "MATERIALI", "1", "Leganti", "1", "A", "", "Malta", "kg", "1", "1.5", "1"},
                {"1", "MATERIALI", "1", "Leganti", "4", "A", "Sabbia", "troppo", "m3", "1", "********", "1"},
                {"2", "NOLI", "1", "Autocarri", "1", "B", "Autocarro", "20 t", "ora", "70", "NaN", "75"},
            });
  // A composition over those components: an element whose price is no
  // number, and a work that is not among the works.
  ScriviDbf(dir + "/sole24_compopf_casi.dbf",
            {{"CODCAPCOMP", 'C', 3}, {"CODSOTTCAP", 'C', 3}, {"CODARTCOMP", 'C', 3}, {"CODTIPOCOM", 'C', 3},
             {"CODCAPELEM", 'C', 3}, {"CODSOTTC_1", 'C', 3}, {"CODARTELEM", 'C', 3}, {"CODTIPOELE", 'C', 3},
             {"QUANTITA", 'C', 8}},
            {
                {"5", "1", "1", "A", "1", "1", "1", "A", "2"},
                {"5", "1", "1", "A", "1", "1", "4", "A", "1"},  // the stars
                {"5", "1", "9", "A", "1", "1", "1", "A", "1"},  // no such work
            });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "uso: make_it_table_fixtures <cartella>\n";
    return 2;
  }
  PX_boot();
  TabelleVenezia(argv[1]);
  TabelleTelecom(argv[1]);
  TabelleMilano(argv[1]);
  TabelleMilanoCasi(argv[1]);
  TabelleSole24(argv[1]);
  PX_shutdown();
  return 0;
}
