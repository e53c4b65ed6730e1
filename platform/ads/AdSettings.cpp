/*
 * Translates between mode names and Mode values; matching is exact, so "House" is refused.
 */
#include "platform/ads/AdSettings.h"

bool AdSettings::parseMode(const std::string& text, Mode& out) {
    if (text == "house")
        out = Mode::House;
    else if (text == "off")
        out = Mode::Off;
    else if (text == "offline")
        out = Mode::Offline;
    else
        return false;
    return true;
}

const char* AdSettings::modeName(Mode m) {
    switch (m) {
    case Mode::House:
        return "house";
    case Mode::Off:
        return "off";
    case Mode::Offline:
        return "offline";
    }
    // Reached only by a value outside the three enumerators.
    return "house";
}
