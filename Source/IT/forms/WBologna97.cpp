/*
 * Builds a wizard that adds nothing to the base converter and passes its class to
 * TARIVOX_FORM_CONVERTITORE.
 */
#include "IT/forms/WBologna97.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinBologna97::TWinBologna97(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {}

TARIVOX_FORM_CONVERTITORE(TWinBologna97)

}  // namespace tarivox
