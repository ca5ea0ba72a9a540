#include "core/Exceptions.h"

#include <cstring>

namespace pw {

QString Exception::fileDetail(const char* action, const QString& path, int error)
{
    if (error == 0)
        return {};
    return QStringLiteral("%1 %2: %3").arg(QLatin1String(action), path, QString::fromLocal8Bit(std::strerror(error)));
}

QString failureText(const std::exception& failure)
{
    if (const auto* refusal = dynamic_cast<const Refusal*>(&failure))
        return refusal->message();
    if (const auto* ours = dynamic_cast<const Exception*>(&failure))
        return ours->message() + u'.';
    return QString::fromLocal8Bit(failure.what()) + u'.';
}

} // namespace pw
