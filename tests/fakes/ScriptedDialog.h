// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <functional>

// A modal window that, instead of waiting for the user, does what the test says (for example
// writes the settings as the Options window would) and closes at once.
class ScriptedDialog : public QDialog
{
public:
    explicit ScriptedDialog(QWidget* parent, std::function<void()> whileOpen)
        : QDialog(parent), m_whileOpen(std::move(whileOpen))
    {}

    int exec() override
    {
        setModal(true);
        if (m_whileOpen)
            m_whileOpen();
        return QDialog::Accepted;
    }

private:
    std::function<void()> m_whileOpen;
};
