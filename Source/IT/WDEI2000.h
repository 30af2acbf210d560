// Reader of the DEI 2000 price list: one TAB-separated text file whose
// chapter and group headings are folded into the texts of the items.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

struct OpzioniDei2000 {};

// The source's own substitution pairs, applied before the generic ones to
// every description the exporter writes.
std::vector<std::pair<std::string, std::string>> TabSostituzioniDei2000();

void LeggiPrezzarioDei2000(const OpzioniDei2000& opzioni, const std::string& sorgente,
                           TExportLivelli& exp, ContestoConversione& ctx);

}  // namespace tarivox
