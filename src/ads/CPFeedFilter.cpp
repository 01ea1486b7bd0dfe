#include "ads/CPFeedFilter.h"

namespace game {
namespace {

// Removes every child the test rejects. Walks siblings, taking the next one before removing,
// so two rejected children in a row are both examined, in one pass over the section.
template <class Keep> bool RemoveChildrenUnless(engine::XmlNode section, Keep keep) {
    engine::XmlNode child = section.ChildNodes().Item(0);
    bool anyLeft = false;
    while (child) {
        engine::XmlNode next = child.NextSibling();
        if (keep(child))
            anyLeft = true;
        else
            section.RemoveChild(child);
        child = next;
    }
    return anyLeft;
}

} // namespace

bool CPFeedFilter::IsCompleteEntry(const engine::XmlNode& entry) {
    return entry.IsElement() && entry.Name() == "ad" && entry.HasChildNodes() &&
           entry.FirstChildElement("imagelink") && entry.FirstChildElement("storelink") &&
           entry.FirstChildElement("identifier");
}

bool CPFeedFilter::KeepUsableEntries(engine::XmlNode section, const std::string& ownIdentifier) {
    if (!section.HasChildNodes()) return false;
    if (!RemoveChildrenUnless(section, IsCompleteEntry)) return false;
    return RemoveChildrenUnless(section, [&](const engine::XmlNode& entry) {
        std::string identifier = entry.FirstChildElement("identifier").InnerText();
        return identifier.empty() || identifier != ownIdentifier;
    });
}

} // namespace game
