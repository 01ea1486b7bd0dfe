#include "ads/CPFeedFilter.h"

#include <string_view>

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

// The identifier without the spaces and line breaks a hand-edited feed puts around it. Only for
// telling the game's own entry: an identifier never holds white space, so padding must not let
// the game promote itself. Addresses are used as written.
std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view Space = " \t\r\n";
    const size_t first = text.find_first_not_of(Space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(Space) - first + 1);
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
        const std::string text = entry.FirstChildElement("identifier").InnerText();
        const std::string_view identifier = Trimmed(text);
        return identifier.empty() || identifier != ownIdentifier;
    });
}

} // namespace game
