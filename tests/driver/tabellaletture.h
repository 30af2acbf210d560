// The procedures the driver can run: one row per converter form class, with
// the option keys the form offers and how to run its reader.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Shared/core/WTarivox.h"
#include "Shared/core/contestoconversione.h"

namespace tarivox {

// key=value choices of the command line, as the form's controls would give them.
using OpzioniRiga = std::map<std::string, std::string>;

struct LetturaDriver {
  std::string form;
  std::vector<std::string> chiavi;  // the option keys the form knows
  // The converter's own substitution pairs (none for most forms).
  std::vector<std::pair<std::string, std::string>> (*sostituzioni)() = nullptr;
  // Checks the options and runs the reader; a value the form would refuse
  // throws TarivoxError with the form's message.
  std::function<void(const OpzioniRiga&, const std::string& sorgente, TExportLivelli&, ContestoConversione&)> leggi;
};

// nullptr when the driver does not know the form.
const LetturaDriver* TrovaLettura(const std::string& form);

}  // namespace tarivox
