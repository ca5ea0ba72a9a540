#include "widgets/ErrorReport.h"

#include "core/Exceptions.h"
#include "widgets/MessageBox.h"

namespace pw {

void reportFailure(const std::exception& failure)
{
    const auto* ours = dynamic_cast<const Exception*>(&failure);
    MessageBox::showFailure(failureText(failure), ours ? ours->detail() : QString());
}

} // namespace pw
