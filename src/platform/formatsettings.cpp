/*
 * Holds the one process-wide format object, built with its defaults on first use.
 */
#include "platform/formatsettings.h"

namespace platform {

FormatSettings &formatSettings()
{
    static FormatSettings settings;
    return settings;
}

} // namespace platform
