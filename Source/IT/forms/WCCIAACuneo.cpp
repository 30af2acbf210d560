/*
 * Builds a wizard that adds nothing to the base converter and passes its class to
 * TARIVOX_FORM_CONVERTITORE.
 */
#include "IT/forms/WCCIAACuneo.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinCCIAACuneo::TWinCCIAACuneo(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {}

TARIVOX_FORM_CONVERTITORE(TWinCCIAACuneo)

}  // namespace tarivox
