// Shared between the parts of the page's back end (platform/web).
#pragma once

#include <string>

#include "platform/backend.h"

// The key of the PC keyboard that a key event of the browser stands for:
// letters by the layout (the event's key, when it is one letter), every
// other key by its place (the event's code, as KeyboardEvent.code names
// it); PcKey::None for keys the PC had not.
PcKey web_pc_key(const std::string& code, const std::string& key);
