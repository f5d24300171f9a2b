// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

// A control of the Options window made with its caption, named for tests and assistive
// technology, and put where the window's layout (in twips, turned into pixels) wants it.
template <typename Control>
Control* place(QWidget* parent, const QString& objectName, const QString& caption,
               const QRect& geometry)
{
    auto* control = new Control(caption, parent);
    control->setObjectName(objectName);
    control->setGeometry(geometry);
    return control;
}
