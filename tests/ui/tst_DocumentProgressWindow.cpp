// SPDX-License-Identifier: GPL-3.0-or-later
// The window that shows a long document's reading: it appears only after a moment, follows the
// worker thread's progress, "Annulla" raises the flag the reader watches, it goes when the
// reading ends, and a worker that outlives the main window does no harm.

#include "ui/mainwindow/DocumentProgressWindow.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QWidget>

using namespace Qt::StringLiterals;

class TestDocumentProgressWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsAWorkerAndCancels()
    {
        QWidget main;
        main.show();
        auto channel = std::make_shared<DocumentProgressWindow::Channel>();
        auto* window = new DocumentProgressWindow(main, channel);

        std::unique_ptr<QThread> worker(QThread::create([channel] {
            channel->started(u"/tmp/Pagina scansionata.png"_s);
            channel->progressed(150, 300);
        }));
        worker->start();
        QVERIFY(worker->wait(5000));
        QTRY_VERIFY(window->dialog() != nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(window->dialog()->isVisible(),
                                 DocumentProgressWindow::ShowAfterMs + 2000);
        QCOMPARE(window->dialog()->value(), 50);
        QVERIFY(window->dialog()->labelText().contains(u"Pagina scansionata.png"_s));
        QVERIFY(window->dialog()->labelText().contains(u"Pagina 2 di 3"_s));
        QVERIFY(!window->dialog()->grab().isNull());

        QVERIFY(!channel->cancelFlag().load());
        auto* cancel = window->dialog()->findChild<QPushButton*>();
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), u"Annulla"_s);
        cancel->click();
        QVERIFY(channel->cancelFlag().load());

        channel->finished();
        QTRY_VERIFY(window->dialog() == nullptr);
        // The next file starts with the flag down.
        channel->started(u"altro.pdf"_s);
        QVERIFY(!channel->cancelFlag().load());
    }

    void aQuickReadingShowsNothing()
    {
        QWidget main;
        auto channel = std::make_shared<DocumentProgressWindow::Channel>();
        auto* window = new DocumentProgressWindow(main, channel);
        channel->started(u"storia.txt"_s);
        channel->finished();
        QTRY_VERIFY(window->dialog() == nullptr);
    }

    void aChannelOutlivingTheWindowIsHarmless()
    {
        auto channel = std::make_shared<DocumentProgressWindow::Channel>();
        {
            QWidget main;
            new DocumentProgressWindow(main, channel);
            channel->started(u"storia.pdf"_s);
        }
        // The window going stops the reading it showed.
        QVERIFY(channel->cancelFlag().load());
        channel->progressed(1, 2);
        channel->finished();
        QCoreApplication::processEvents();
    }
};

QTEST_MAIN(TestDocumentProgressWindow)
#include "tst_DocumentProgressWindow.moc"
