// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/ThreadPoolRunner.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

// A pool thread runs work, then queues done for the application object's thread instead of calling
// it directly. Without an application object done is dropped.
void RunOnThreadPool(std::function<void()> work, std::function<void()> done)
{
    QThreadPool::globalInstance()->start([work = std::move(work), done = std::move(done)]() {
        work();
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(application, done, Qt::QueuedConnection);
    });
}
