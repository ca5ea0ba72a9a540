#include "core/Exceptions.h"

#include <QCoreApplication>

#include <cstring>
#include <new>

namespace pw {

QString Exception::fileDetail(const char* action, const QString& path, int error)
{
    if (error == 0)
        return {};
    return QStringLiteral("%1 %2: %3").arg(QLatin1String(action), path, QString::fromLocal8Bit(std::strerror(error)));
}

FailureReport describeFailure(const std::exception& failure)
{
    const auto* ours = dynamic_cast<const Exception*>(&failure);
    const Exception::Kind kind = ours ? ours->kind() : Exception::Kind::Failed;
    QString text;
    if (dynamic_cast<const Refusal*>(&failure))
        text = ours->message();
    else if (ours)
        text = ours->message() + u'.';
    else if (dynamic_cast<const std::bad_alloc*>(&failure))
        text = QStringLiteral("Out of memory.");
    else
        text = QString::fromLocal8Bit(failure.what()) + u'.';
    return {.kind = kind,
            .text = text,
            .detail = ours ? ours->detail() : QString(),
            .caption = kind == Exception::Kind::Refused ? QStringLiteral("Error")
                                                        : QCoreApplication::applicationName()};
}

} // namespace pw
