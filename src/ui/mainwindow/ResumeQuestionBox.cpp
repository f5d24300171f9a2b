// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow/ResumeQuestionBox.h"

#include "ui/about/FavolinoMessageBox.h"

#include <QAbstractButton>
#include <QEvent>
#include <QEventLoop>

ResumeQuestionBox::ResumeQuestionBox(QWidget& window) : m_window(&window) {}

QMessageBox::StandardButton ResumeQuestionBox::ask(QWidget& window, const QString& text)
{
    ResumeQuestionBox watcher(window);
    auto* box = new QMessageBox(&window);
    watcher.m_box = box;
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    box->setWindowModality(Qt::NonModal);
    SetUpFavolinoMessage(*box, MessageIcon::Question, text);
    QEventLoop loop;
    QObject::connect(box, &QDialog::finished, &loop, &QEventLoop::quit);
    QObject::connect(box, &QObject::destroyed, &loop, &QEventLoop::quit);
    window.installEventFilter(&watcher);
    window.setEnabled(false);
    box->setEnabled(true);
    box->show();
    // A box that is not modal is not made the active window by itself: the keys are its.
    box->raise();
    box->activateWindow();
    loop.exec();
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    if (watcher.m_box) {
        QAbstractButton* clicked = watcher.m_box->clickedButton();
        if (clicked && clicked != watcher.m_box->escapeButton())
            answer = watcher.m_box->standardButton(clicked);
        delete watcher.m_box;
    }
    if (watcher.m_window) {
        watcher.m_window->removeEventFilter(&watcher);
        watcher.m_window->setEnabled(true);
    }
    return answer;
}

bool ResumeQuestionBox::eventFilter(QObject* watched, QEvent* event)
{
    // The window is closing: the question goes first, unanswered, and the window goes on.
    if (watched == m_window && event->type() == QEvent::Close && m_box && m_box->isVisible())
        m_box->reject();
    return QObject::eventFilter(watched, event);
}
