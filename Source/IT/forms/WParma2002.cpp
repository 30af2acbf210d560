/*
 * A converter wizard that adds nothing to the shared converter form; its constructor only forwards
 * owner and caption.
 */
#include "IT/forms/WParma2002.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinParma2002::TWinParma2002(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {}

TARIVOX_FORM_CONVERTITORE(TWinParma2002)

}  // namespace tarivox
