// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// libxml2 sets up its globals on first use, which is not safe when two readers on two threads
// are the first at once: every use of libxml2 here calls ensure() first, which does it once.
class LibXmlSetup
{
public:
    static void ensure();
};
