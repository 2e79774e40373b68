#pragma once

#include "core/OnDemandModule.h"

#include <QStringList>

class WebEngine;

// The separately built engine module. It is loaded the first time a page is
// shown and then stays loaded for the rest of the run, so that start-up never
// pays for the engine's libraries.
class WebModule
{
public:
    // Tries the files of `candidates` in order.
    explicit WebModule(QStringList candidates);

    // The module of this program: beside the program, in its installed library folder
    // (<prefix>/lib/glimmerdeck/, found relative to the program), or where the build put it.
    static WebModule &program();

    // Loads the module on the first call; throws GlimError when it cannot.
    WebEngine &engine();
    bool isLoaded() const { return m_module.isLoaded(); }

private:
    OnDemandModule m_module;
};
