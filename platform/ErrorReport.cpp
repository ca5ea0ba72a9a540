/*
 * Shows a failure in a message box, with its detail if it is an Exception, otherwise with the
 * what() text.
 */
#include "ErrorReport.h"

#include "Exceptions.h"
#include "MessageBox.h"

namespace pw {

void reportFailure(const std::exception& failure)
{
    if (const auto* e = dynamic_cast<const Exception*>(&failure))
        MessageBox::showFailure(e->message(), e->detail());
    else
        MessageBox::showFailure(QString::fromLocal8Bit(failure.what()));
}

} // namespace pw
