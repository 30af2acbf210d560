/*
 * Builds a wizard that adds nothing to the base converter and passes its class to
 * TARIVOX_FORM_CONVERTITORE.
 */
#include "IT/forms/WBrescia397.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinBrescia397::TWinBrescia397(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {}

TARIVOX_FORM_CONVERTITORE(TWinBrescia397)

}  // namespace tarivox
