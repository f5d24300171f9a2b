// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow/MainReadingView.h"

#include "ui/mainwindow/MainWindowControls.h"
#include "ui/mainwindow/SeekBar.h"
#include "ui/mainwindow/TextProgressBar.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace {
// The inner margin of the sentence box, in pixels.
constexpr int SentenceBoxInset = 5;
} // namespace

MainReadingView::MainReadingView(QWidget& window, MainWindowControls& controls,
                                 MessageBoxFunction messageBox)
    : m_window(window), m_controls(controls), m_messageBox(std::move(messageBox))
{
    m_controls.txtTestoLetto->document()->setDocumentMargin(SentenceBoxInset);
}

MainReadingView::~MainReadingView()
{
    setBusy(false);
}

void MainReadingView::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    // The arrow with a small hourglass: the window still answers while the text is prepared.
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void MainReadingView::setSentenceCounter(qint32 current, qint32 last)
{
    m_controls.lbCountFrasi->setText(QString::number(current) + u'\n' + QString::number(last));
    m_controls.lbCountFrasi->setAccessibleName(u"frase %1 di %2"_s.arg(current).arg(last));
    m_controls.PicScrollString->setSentencePosition(current, last);
}

void MainReadingView::setSentenceText(const QString& text)
{
    m_controls.txtTestoLetto->setPlainText(text);
}

void MainReadingView::setSentenceFontSize(int points)
{
    QFont font = m_controls.txtTestoLetto->font();
    font.setPointSize(points);
    m_controls.txtTestoLetto->setFont(font);
}

void MainReadingView::setSentenceBoxVisible(bool visible)
{
    m_controls.txtTestoLetto->setVisible(visible);
}

bool MainReadingView::setProgressIcon(int resourceId)
{
    auto found = m_icons.find(resourceId);
    if (found == m_icons.end()) {
        const QString path = u":/icons/%1.svg"_s.arg(resourceId);
        if (!QFile::exists(path))
            return false;
        found = m_icons.insert(resourceId, QIcon(path).pixmap(32, 32));
    }
    m_controls.imgProgressBar->setPixmap(*found);
    return true;
}

void MainReadingView::drawTextProgress(qint32 amount)
{
    m_controls.picProgress->DrawTextProgress(amount);
}

void MainReadingView::setSeekStrip(qint32 stripWidth, qint32 cursorLeft)
{
    m_controls.PicScrollString->setStrip(stripWidth, cursorLeft);
}

void MainReadingView::setSeekBarEnabled(bool enabled)
{
    m_controls.PicScrollString->setEnabled(enabled);
}

void MainReadingView::showSeekTarget(qint32 left, const QString& caption)
{
    // The bar's own x is used as a place in the panel, so the label's left edge stands at the
    // pointer less the bar's distance from the panel's edge; it sits just above the bar.
    QLabel* label = m_controls.lblProgressString;
    const int top = m_controls.PicScrollString->y() - label->height() - 1;
    label->move(m_controls.picCommand->contentsRect().left() + left, top);
    label->setText(caption);
    label->show();
    label->raise();
}

void MainReadingView::hideSeekTarget()
{
    m_controls.lblProgressString->hide();
}

void MainReadingView::setReadingButtonEnabled(ReadingButton button, bool enabled)
{
    m_controls.cmdControl.at(static_cast<int>(button))->setEnabled(enabled);
}

void MainReadingView::setReadButtonEnabled(bool enabled)
{
    m_controls.cmdLeggiFile->setEnabled(enabled);
}

void MainReadingView::setFileListVisible(bool visible)
{
    m_controls.fileLista->setVisible(visible);
}

void MainReadingView::setInstructionVisible(bool visible)
{
    m_controls.lblistruzioni->setVisible(visible);
}

void MainReadingView::showWarning(const QString& text)
{
    if (m_messageBox)
        m_messageBox(MessageIcon::Warning, text);
}

void MainReadingView::showError(const QString& text)
{
    if (m_messageBox)
        m_messageBox(MessageIcon::Critical, text);
}

void MainReadingView::closeProgram()
{
    // The character's event that brought us here is still running: close once it has returned.
    QMetaObject::invokeMethod(&m_window, &QWidget::close, Qt::QueuedConnection);
}
