/*
 * A converter wizard adding nothing to the shared converter form; its constructor only forwards
 * owner and caption.
 */
#include "IT/forms/WPavia.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinPavia::TWinPavia(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {}

TARIVOX_FORM_CONVERTITORE(TWinPavia)

}  // namespace tarivox
