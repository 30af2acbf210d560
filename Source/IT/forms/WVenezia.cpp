/*
 * The Venice wizard is constructed wholly by TWinConvertitore with no overrides, then handed to
 * TARIVOX_FORM_CONVERTITORE.
 */
#include "IT/forms/WVenezia.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinVenezia::TWinVenezia(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {}

TARIVOX_FORM_CONVERTITORE(TWinVenezia)

}  // namespace tarivox
