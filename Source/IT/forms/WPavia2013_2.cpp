/*
 * A converter wizard that adds nothing to the shared converter form; its constructor only forwards
 * owner and caption.
 */
#include "IT/forms/WPavia2013_2.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinPavia2013_2::TWinPavia2013_2(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {}

TARIVOX_FORM_CONVERTITORE(TWinPavia2013_2)

}  // namespace tarivox
