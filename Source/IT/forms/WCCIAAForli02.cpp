/*
 * Builds a wizard on TWinListiniMdb from owner and caption only, adding no controls or overrides.
 */
#include "IT/forms/WCCIAAForli02.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinCCIAAForli02::TWinCCIAAForli02(QWidget* owner, const std::string& caption)
    : TWinListiniMdb(owner, caption) {}

TARIVOX_FORM_CONVERTITORE(TWinCCIAAForli02)

}  // namespace tarivox
