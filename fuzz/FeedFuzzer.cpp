// libFuzzer target: the cross-promotion feed as it comes off the network, through the XML reader
// and the section filter, then every address a placement would fetch or open.

#include "ads/CPFeedFilter.h"

#include "platform/app/AppServices.h"
#include "platform/net/HttpClient.h"
#include "platform/xml/XmlDocument.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void ReadSection(engine::XmlNode root, const char* name) {
    engine::XmlNode section = root.FirstChildElement(name);
    if (!section || !game::CPFeedFilter::KeepUsableEntries(section, "com.example.cargotruck")) return;
    engine::XmlNodeList entries = section.ChildNodes();
    for (size_t i = 0, count = entries.Count(); i < count && i < 64; ++i) {
        engine::XmlNode entry = entries.Item(i);
        if (!game::CPFeedFilter::IsCompleteEntry(entry)) __builtin_trap(); // the filter let one through
        (void)engine::HttpClient::IsFetchableUrl(entry.FirstChildElement("imagelink").InnerText(), "/opt/cp");
        (void)engine::AppServices::IsOpenableUrl(entry.FirstChildElement("storelink").InnerText());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::XmlDocument document;
    if (!document.Parse(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
    engine::XmlNode root = document.Root();
    for (const char* name : {"bannericonads", "bannerrectads", "interstitialads"})
        ReadSection(root, name);
    return 0;
}
