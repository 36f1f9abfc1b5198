#include "font_warm_up.h"

#include <fontconfig/fontconfig.h>

namespace frecuencias {

// FcInit parses the font configuration files and maps the font caches; the toolkit calls it again
// when it first needs a font, and then finds the work done.
FontConfigurationWarmUp::FontConfigurationWarmUp() : thread_([] { FcInit(); }) {}

FontConfigurationWarmUp::~FontConfigurationWarmUp()
{
    Wait();
}

void FontConfigurationWarmUp::Wait()
{
    if (thread_.joinable()) {
        thread_.join();
    }
}

} // namespace frecuencias
