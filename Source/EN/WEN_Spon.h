// Reader of Spon's price books: a folder of XML files, each holding libraries
// of sections, subsections and items with their rates.
#pragma once

#include <string>
#include <vector>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

// The form offers no choices beyond the folder and the output.
struct OpzioniEN_Spon {};

// The ".xml" files of the folder, found ignoring letter case, in sorted
// order (full paths).
std::vector<std::string> FileXMLSpon(const std::string& cartella);

// The item code of "<sub-chapter code>.<counter>": the first piece kept as
// it is for UNICLASS codes, right-aligned with "0" in 6 characters for the
// N10/11 codes and in 3 otherwise; up to four further pieces padded with
// "0" to 4 characters each, a longer one kept whole ("D20.1" gives
// "D20.0001", "D20.10000" gives "D20.10000").
std::string CodiceVoceSpon(const std::string& testo);

// Reads every book of the folder `cartella` into the exporter, which must be
// open; the general data and the level lists are written once, after the
// last book. Throws OperazioneAnnullata when the user stops the run and
// TarivoxError when the folder holds no book or a book cannot be read.
void LeggiPrezzarioEN_Spon(const OpzioniEN_Spon& opzioni, const std::string& cartella, TExportLivelli& exp,
                           ContestoConversione& ctx);

struct RichiestaLettura;

// The entry of the registry row: the reader above on the request's source.
void LeggiRigaEN_Spon(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx);

}  // namespace tarivox
