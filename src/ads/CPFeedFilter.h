#pragma once
// Keeps the usable entries of one cross-promotion feed section: complete "ad" elements that do
// not promote the running game itself. Everything else is removed from the document.

#include "platform/xml/XmlDocument.h"

#include <string>

namespace game {

class CPFeedFilter {
public:
    // Removes from `section` every child that is not an "ad" element with "imagelink",
    // "storelink" and "identifier" children, then every entry whose non-empty identifier is
    // `ownIdentifier` (spaces and line breaks around it do not count). True when at least one entry is left.
    static bool KeepUsableEntries(engine::XmlNode section, const std::string& ownIdentifier);

    // Whether an entry carries the three parts a placement needs.
    static bool IsCompleteEntry(const engine::XmlNode& entry);
};

} // namespace game
