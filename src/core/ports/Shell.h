// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>

// Hands an address to the desktop: a web page opens in the browser, a "mailto:" address starts
// a new message in the mail program, a local file opens in its viewer. The program never waits
// for what was opened and never reports a failure to the user.
class Shell
{
public:
    virtual ~Shell() = default;

    // True when the desktop accepted the address.
    virtual bool openUrl(const QUrl& url) = 0;
};
