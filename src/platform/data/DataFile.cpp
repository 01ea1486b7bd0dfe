/*
 * Builds a shared Document from a file or a text and wraps it in a DataFile, turning failures into
 * issues. Read loads the text and hands it to Parse. Nodes from Root share that Document, so
 * issues added while readers walk it also appear in Issues, WarnIssues and IssueList.
 * ReportUnreadKeys belongs after all reading, because it compares the JSON with the values asked
 * for so far.
 */
#include "platform/data/DataFile.h"

#include "platform/data/AssetFiles.h"
#include "platform/data/DataDocument.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {

using nlohmann::json;

// Adds an issue for each member never read, below values that were.
void FindUnread(DataNode::Document& doc, const json& value, std::string path) {
    // A name given through DataNode::Named replaces the path built so far, and members below are
    // reported under it too.
    if (auto named = doc.Names.find(&value); named != doc.Names.end()) path = named->second;
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            std::string at = path.empty() ? it.key() : path + "." + it.key();
            // Values are recognised by address, so Root must not change once reading has begun. An
            // unread object gives one issue and its members are not visited.
            if (!doc.Read.contains(&*it))
                doc.Add(at, "is not a setting the game knows (misspelt, or in the wrong place?)");
            else
                FindUnread(doc, *it, at);
        }
    } else if (value.is_array()) {
        // Unmarked elements are skipped without an issue: reading a list of numbers marks only the
        // list, while Items marks each object.
        for (std::size_t i = 0; i < value.size(); ++i)
            if (doc.Read.contains(&value[i])) FindUnread(doc, value[i], path + "[" + std::to_string(i) + "]");
    }
}

} // namespace

DataFile DataFile::Read(const std::string& path) {
    std::string text;
    AssetFiles::ReadResult result = AssetFiles::ReadWhole(path, text);
    if (result != AssetFiles::ReadResult::Read) {
        auto doc = std::make_shared<DataNode::Document>();
        doc->Source = path;
        doc->Issues.push_back(path + ": " + AssetFiles::Describe(result));
        return DataFile(doc);
    }
    return Parse(text, path);
}

DataFile DataFile::ReadUserOrShipped(const std::string& relative,
                                     const std::function<bool(const DataFile&)>& usable) {
    if (AssetFiles::IsUserDirectory()) {
        DataFile user = Read(AssetFiles::Path(relative));
        if (usable(user)) return user;
        user.WarnIssues("the game's own " + relative + " is used");
    }
    return Read(AssetFiles::ShippedPath(relative));
}

DataFile DataFile::Parse(const std::string& text, const std::string& source) {
    auto doc = std::make_shared<DataNode::Document>();
    doc->Source = source;
    doc->Exists = true;
    // The false turns exceptions off, so bad syntax comes back as a discarded value.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        doc->Issues.push_back(source + ": the file is not a JSON object");
        return DataFile(doc);
    }
    // Moved into place before any node exists, since nodes keep pointers to values inside Root.
    doc->Root = std::move(root);
    doc->Readable = true;
    return DataFile(doc);
}

bool DataFile::IsReadable() const {
    return Doc->Readable;
}

bool DataFile::Exists() const {
    return Doc->Exists;
}

const std::string& DataFile::Source() const {
    return Doc->Source;
}

DataNode DataFile::Root() const {
    return DataNode(Doc, Doc->Readable ? &Doc->Root : nullptr, "");
}

const std::vector<std::string>& DataFile::Issues() const {
    return Doc->Issues;
}

void DataFile::ReportUnreadKeys() const {
    // Each call adds its issues again, so call it once per file.
    if (Doc->Readable) FindUnread(*Doc, Doc->Root, "");
}

void DataFile::WarnIssues(const std::string& consequence) const {
    for (const std::string& issue : Doc->Issues)
        Log::Warning(issue + "; " + consequence);
}

std::string DataFile::IssueList() const {
    std::string list;
    for (const std::string& issue : Doc->Issues)
        list += issue + "\n";
    return list;
}

} // namespace engine
