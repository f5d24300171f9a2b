// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ports/Shell.h"

#include <QList>
#include <QUrl>

// A desktop that records the addresses it was asked to open and accepts them all.
class FakeShell : public Shell
{
public:
    explicit FakeShell(QList<QUrl>* opened) : m_opened(opened) {}

    bool openUrl(const QUrl& url) override
    {
        m_opened->append(url);
        return true;
    }

private:
    QList<QUrl>* m_opened;
};
