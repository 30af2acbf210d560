#include "IT/recordcsv.h"

#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/textfile.h"

namespace tarivox {

bool LeggiRecordCsv(TextFileReader& file, char separatore, std::vector<std::string>& campi, long& riga) {
  campi.clear();
  std::string linea;
  if (!file.ReadLine(linea)) return false;
  ++riga;
  std::string campo;
  bool virgolette = false;
  // Whether the field so far is only blanks: only there does a quote open
  // a quoted field.
  bool inizioCampo = true;
  for (;;) {
    for (size_t i = 0; i < linea.size(); ++i) {
      char c = linea[i];
      if (virgolette) {
        if (c != '"') {
          campo.push_back(c);
        } else if (i + 1 < linea.size() && linea[i + 1] == '"') {
          campo.push_back('"');
          ++i;
        } else {
          // A quote closes the field only where the field can end: before
          // the separator or the end of the line (blanks between allowed).
          // Any other is a quote of the text, such as an inch mark
          // ('tubo 1/2" zincato'), which would otherwise swallow the
          // separators and the records after it.
          size_t j = i + 1;
          while (j < linea.size() && linea[j] == ' ') ++j;
          if (j == linea.size() || linea[j] == separatore)
            virgolette = false;
          else
            campo.push_back(c);
        }
      } else if (c == separatore) {
        campi.push_back(std::move(campo));
        campo.clear();
        inizioCampo = true;
      } else if (c == '"' && inizioCampo) {
        virgolette = true;
        inizioCampo = false;
      } else {
        campo.push_back(c);
        if (c != ' ') inizioCampo = false;
      }
    }
    // A line break inside quotes is part of the field: the record goes on
    // in the next line, joined by one blank.
    if (!virgolette || !file.ReadLine(linea)) break;
    ++riga;
    campo.push_back(' ');
  }
  campi.push_back(std::move(campo));
  return true;
}

std::string UnisciCampi(const std::vector<std::string>& campi, size_t da, size_t a) {
  std::string r;
  for (size_t i = da; i < a && i < campi.size(); ++i) {
    const std::string t = TrimTesto(campi[i]);
    if (t.empty()) continue;
    if (!r.empty()) r += ' ';
    r += t;
  }
  return r;
}

std::string CodiceADueCaratteri(const std::string& codice) {
  std::string out;
  size_t inizio = 0;
  for (;;) {
    size_t punto = codice.find('.', inizio);
    std::string pezzo = codice.substr(inizio, punto == std::string::npos ? std::string::npos : punto - inizio);
    // A longer piece stays whole: "3.9.107" and "3.9.7" are two codes.
    if (pezzo.size() < 2) pezzo.insert(0, 2 - pezzo.size(), '0');
    out += pezzo;
    if (punto == std::string::npos) break;
    out += '.';
    inizio = punto + 1;
  }
  return out;
}

bool LeggiRecordLista(TextFileReader& file, std::vector<std::string>& campi, long& riga, long& primaRiga,
                      size_t attesi, const std::string& sorgente) {
  for (;;) {
    const long inizio = primaRiga = riga + 1;
    if (!LeggiRecordCsv(file, ';', campi, riga)) return false;
    if (campi.size() == 1 && TrimTesto(campi[0]).empty()) continue;  // a blank line
    if (campi.size() < attesi)
      throw TarivoxError("Il record della riga " + std::to_string(inizio) + " ha " + std::to_string(campi.size()) +
                             " campi invece dei " + std::to_string(attesi) + " attesi.",
                         Didascalia::Errore, Luogo{sorgente, "", inizio, ""}).Proprio(mb::ICONERROR);
    return true;
  }
}

}  // namespace tarivox
