// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow/DocumentProgressWindow.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProgressDialog>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

// Runs call on the application's thread, later.
template <typename Call> void post(Call call)
{
    // With no application object there is no event loop to post to, and the call is dropped.
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, std::move(call), Qt::QueuedConnection);
}

} // namespace

// Opens a new run: it clears a cancel left from the previous file and takes the next number,
// starting at 1. Later reports carry that number, so the window can tell them from those of an
// earlier file.
void DocumentProgressWindow::Channel::started(const QString& path)
{
    m_cancel.store(false);
    const quint64 run = ++m_run;
    post([window = m_window, run, path] {
        // The pointer is tested when the call runs on the application's thread, not when it is
        // posted, since the window may go in between.
        if (window)
            window->onStarted(run, path);
    });
}

void DocumentProgressWindow::Channel::progressed(int done, int total)
{
    const quint64 run = m_run.load();
    post([window = m_window, run, done, total] {
        if (window)
            window->onProgressed(run, done, total);
    });
}

void DocumentProgressWindow::Channel::finished()
{
    const quint64 run = m_run.load();
    post([window = m_window, run] {
        if (window)
            window->onFinished(run);
    });
}

DocumentProgressWindow::DocumentProgressWindow(QWidget& parent, std::shared_ptr<Channel> channel)
    : QObject(&parent), m_parent(parent), m_channel(std::move(channel))
{
    m_channel->m_window = this;
}

DocumentProgressWindow::~DocumentProgressWindow()
{
    // A reading still under way stops: nobody is left to read it to.
    m_channel->m_cancel.store(true);
    // The dialog is a child of the parent widget, not of this object, so it has to be deleted
    // here.
    delete m_dialog;
}

void DocumentProgressWindow::onStarted(quint64 run, const QString& path)
{
    m_currentRun = run;
    // A run that never reported its end may have left its dialog behind; only one is kept.
    delete m_dialog;
    const QString name = QFileInfo(path).fileName();
    m_dialog =
        new QProgressDialog(u"Lettura di \"%1\"…"_s.arg(name), u"Annulla"_s, 0, 100, &m_parent);
    m_dialog->setWindowTitle(u"Favolino"_s);
    m_dialog->setAccessibleName(u"Lettura del documento"_s);
    // The main window stays usable: another story, or "Esci", replaces this reading.
    m_dialog->setWindowModality(Qt::NonModal);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumDuration(ShowAfterMs);
    m_dialog->setValue(0);
    std::weak_ptr<Channel> channel = m_channel;
    connect(m_dialog, &QProgressDialog::canceled, this, [this, channel] {
        if (const std::shared_ptr<Channel> held = channel.lock())
            held->m_cancel.store(true);
        if (m_dialog)
            m_dialog->hide();
    });
}

void DocumentProgressWindow::onProgressed(quint64 run, int done, int total)
{
    // Late reports of an earlier run are dropped, as are those after the dialog has gone. A total
    // of zero could not be divided by.
    if (run != m_currentRun || !m_dialog || total <= 0)
        return;
    // Widened to 64 bits, because done * 100 could overflow an int.
    const int percent = static_cast<int>(qint64(done) * 100 / total);
    // The bar stops at 99; the end is told by onFinished().
    m_dialog->setValue(std::clamp(percent, 0, 99));
    if (total >= 200) { // more than one page (hundredths of a page)
        // With done 250 of 500 this gives 250 / 100 + 1 = page 3 of 5. At done 500 the sum would
        // be 6, so it is held to 5.
        const int page = std::min(done / 100 + 1, total / 100);
        // Only the first line of the label is kept, so the page line is replaced and does not pile
        // up.
        m_dialog->setLabelText(
            u"%1\nPagina %2 di %3"_s.arg(m_dialog->labelText().section(u'\n', 0, 0))
                .arg(page)
                .arg(total / 100));
    }
}

void DocumentProgressWindow::onFinished(quint64 run)
{
    if (run != m_currentRun || !m_dialog)
        return;
    m_dialog->hide();
    m_dialog->deleteLater();
    // Cleared at once, so a further report cannot touch a dialog that is waiting to be deleted.
    m_dialog = nullptr;
}
