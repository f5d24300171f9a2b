// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// A set of key writes meant to reach a settings file together, in the order they were added:
// either all of them are in the file afterwards or none is. It only collects them; writing them
// in one step is left to PrivateProfileStore.
class ProfileChanges
{
public:
    struct Change
    {
        QString section;
        QString key;
        QString value;
    };

    // The section that the following writes address, as IniManager's sezione does.
    void setSection(const QString& section);
    void write(const QString& key, const QString& value);

    const QList<Change>& changes() const { return m_changes; }
    bool isEmpty() const { return m_changes.isEmpty(); }

private:
    QString m_section;
    QList<Change> m_changes;
};
