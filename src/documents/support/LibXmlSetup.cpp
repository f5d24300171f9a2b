// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/support/LibXmlSetup.h"

#include <libxml/parser.h>

// Runs xmlInitParser() in the initialiser of a static local, which C++ executes once while other
// threads wait.
void LibXmlSetup::ensure()
{
    static const bool ready = [] {
        xmlInitParser();
        return true;
    }();
    (void)ready;
}
