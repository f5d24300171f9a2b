// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <algorithm>

#include <atomic>
#include <memory>

class QProgressDialog;
class QWidget;

// The small window that shows how far the reading of a long document has gone (the OCR of a
// scan above all) with its "Annulla" button. The reading runs on a worker thread and tells it
// through a Channel, which may outlive the window: what comes after the window has gone is
// dropped. The window appears only when a document takes more than a moment, so a text or a
// short PDF never shows it.
class DocumentProgressWindow : public QObject
{
    Q_OBJECT

public:
    // What the worker thread holds: every call is safe from any thread.
    class Channel
    {
    public:
        void started(const QString& path);
        // done out of total, in any unit (the readers count hundredths of a page).
        void progressed(int done, int total);
        void finished();
        // Set by "Annulla"; reset when the next file is started.
        const std::atomic_bool& cancelFlag() const { return m_cancel; }

    private:
        friend class DocumentProgressWindow;
        QPointer<DocumentProgressWindow> m_window;
        std::atomic_bool m_cancel{false};
        std::atomic<quint64> m_run{0};
    };

    // The channel may be made before the window (a reader is handed to the main window before
    // the main window exists); it is tied to this window until the window goes.
    DocumentProgressWindow(QWidget& parent, std::shared_ptr<Channel> channel);
    ~DocumentProgressWindow() override;

    std::shared_ptr<Channel> channel() const { return m_channel; }
    // The dialog while it is up (tests).
    QProgressDialog* dialog() const { return m_dialog; }

    // Milliseconds a reading may take before the window appears.
    static constexpr int ShowAfterMs = 700;

private:
    void onStarted(quint64 run, const QString& path);
    void onProgressed(quint64 run, int done, int total);
    void onFinished(quint64 run);

    QWidget& m_parent;
    std::shared_ptr<Channel> m_channel;
    QPointer<QProgressDialog> m_dialog;
    quint64 m_currentRun = 0;
};
