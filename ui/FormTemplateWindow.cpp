/*
 * Answers the generation from the form's live controls: each call reads or sets the control itself
 * and nothing is cached, so a change made in the form shows in the next answer.
 */
#include "FormTemplateWindow.h"

#include "PaneweaverUnit.h"
#include "platform/ClassicTabControl.h"
#include "platform/DirectoryListBox.h"
#include "platform/Edit.h"

FormTemplateWindow::FormTemplateWindow(TForm1& form) : m_form(form), m_screen(form) {}

QStringList FormTemplateWindow::tabs() const { return m_form.TabControl1->tabs(); }

void FormTemplateWindow::selectTab(int index) { m_form.TabControl1->setTabIndex(index); }

QString FormTemplateWindow::title() const { return m_form.Edit2->text(); }

int FormTemplateWindow::width() const { return m_form.width(); }

int FormTemplateWindow::height() const { return m_form.height(); }

QString FormTemplateWindow::destination() const { return m_form.DirectoryListBox1->directory(); }
