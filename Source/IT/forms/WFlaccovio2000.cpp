/*
 * A converter wizard that adds nothing to the shared converter form; its constructor only forwards
 * owner and caption.
 */
#include "IT/forms/WFlaccovio2000.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinFlaccovio2000::TWinFlaccovio2000(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {}

TARIVOX_FORM_CONVERTITORE(TWinFlaccovio2000)

}  // namespace tarivox
