// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/audiobook/AudiobookExportTask.h"

#include <QMetaObject>

// Runs one exporter on a std::thread and hands its reports back as queued calls to this object.
// start() launches the worker, which posts progress and then the result to the event loop; the
// destructor raises the cancel flag and joins. The worker uses m_exporter and m_request in place,
// so neither may be changed while it runs.
AudiobookExportTask::AudiobookExportTask(AudiobookExporter exporter, AudiobookRequest request,
                                         QObject* parent)
    : QObject(parent), m_exporter(std::move(exporter)), m_request(std::move(request))
{}

AudiobookExportTask::~AudiobookExportTask()
{
    // The flag comes before the join, otherwise the destructor would wait for the whole export.
    m_cancel->store(true);
    if (m_thread.joinable())
        m_thread.join();
}

void AudiobookExportTask::start()
{
    // A thread that has ended stays joinable until it is joined, so a task runs once and a second
    // start() does nothing.
    if (m_thread.joinable())
        return;
    // Whatever is posted back dies with this object, which joins the thread before it goes.
    m_thread = std::thread([this] {
        const AudiobookResult result =
            m_exporter.run(m_request, *m_cancel, [this](const AudiobookProgress& progress) {
                // exchange() returns the old value: true means a report is still waiting, so this
                // one is dropped. The final result does not pass through this gate.
                if (m_reportPending->exchange(true))
                    return;
                QMetaObject::invokeMethod(
                    this,
                    [this, progress] {
                        m_reportPending->store(false);
                        Q_EMIT progressed(progress);
                    },
                    Qt::QueuedConnection);
            });
        QMetaObject::invokeMethod(
            this, [this, result] { Q_EMIT ended(result); }, Qt::QueuedConnection);
    });
}
