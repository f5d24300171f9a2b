// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audiobook/AudiobookExporter.h"

#include <QObject>

#include <atomic>
#include <memory>
#include <thread>

// One export run on a worker thread of its own, so the window stays responsive while the story is
// synthesized and encoded. Progress and the end are signalled on this object's thread through the
// event loop. cancel() asks the export to stop; the object waits for the thread when it goes.
class AudiobookExportTask : public QObject
{
    Q_OBJECT

public:
    AudiobookExportTask(AudiobookExporter exporter, AudiobookRequest request,
                        QObject* parent = nullptr);
    ~AudiobookExportTask() override;

    void start();
    void cancel() { m_cancel->store(true); }

Q_SIGNALS:
    void progressed(const AudiobookProgress& progress);
    void ended(const AudiobookResult& result);

private:
    AudiobookExporter m_exporter;
    AudiobookRequest m_request;
    std::shared_ptr<std::atomic_bool> m_cancel = std::make_shared<std::atomic_bool>(false);
    // At most one progress report waits in the event loop at a time.
    std::shared_ptr<std::atomic_bool> m_reportPending = std::make_shared<std::atomic_bool>(false);
    std::thread m_thread;
};
