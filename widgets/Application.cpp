#include "widgets/Application.h"

#include "core/ProcessStart.h"
#include "look/ClassicPalette.h"
#include "look/font/ClassicFont.h"
#include "widgets/Accessibility.h"
#include "widgets/WholePixelStyle.h"

#include <QStyleFactory>

namespace pw {

Application::Application(const char* programPath) : QApplication(prepareProcess(programPath), qtArguments())
{
    finishProcessStart();
    applyClassicLook(*this);
    accessibility::install();
}

void applyClassicLook(QApplication& app)
{
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows")))
        app.setStyle(new WholePixelStyle(style));
    // For the boxes and dialogs that belong to no site; a window hands its controls its site's.
    app.setPalette(toQPalette(ClassicPalette::standard()));
    app.setFont(classicUiFont());
}

} // namespace pw
