/*
 * Lets code that knows only pw::TemplateWindow work on a TForm1; the form is held by reference, so
 * it must outlive this object, which owns just the surface over it.
 */
#pragma once

#include "generate/TemplateWindow.h"
#include "platform/FormSurface.h"

class TForm1;

// The main window as the generation reads it.
class FormTemplateWindow : public pw::TemplateWindow {
public:
    explicit FormTemplateWindow(TForm1& form);

    QStringList tabs() const override;
    void selectTab(int index) override;
    QString title() const override;
    int width() const override;
    int height() const override;
    QString destination() const override;
    const pw::DrawingSurface& screen() const override { return m_screen; }

private:
    TForm1& m_form;
    pw::FormSurface m_screen;
};
