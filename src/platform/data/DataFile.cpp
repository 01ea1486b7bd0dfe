/*
 * Loads one JSON file into a shared Document and collects what is wrong with it as text. Read
 * fetches the bytes and hands them to Parse, which measures the nesting, parses, and sets Readable
 * only for a top-level object. Readers then walk from Root(), leaving issues and read marks in the
 * same Document. ReportUnreadKeys compares those marks with the tree, so it belongs after the
 * readers have finished. Copies of a DataFile share the Document.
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
    // A name given through Named() replaces the path built so far, for this object and for what
    // lies below it.
    if (auto named = doc.Names.find(&value); named != doc.Names.end()) path = named->second;
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            std::string at = path.empty() ? it.key() : path + "." + it.key();
            // The marks are addresses of values. An unread member makes one issue and is not
            // entered, so a stray object does not list its own members too.
            if (!doc.Read.contains(&*it))
                doc.Add(at, "is not a setting the game knows (misspelt, or in the wrong place?)");
            else
                FindUnread(doc, *it, at);
        }
    } else if (value.is_array()) {
        // Items() marks each object it hands out; the elements of a plain number list carry no
        // marks and are passed over without an issue.
        for (std::size_t i = 0; i < value.size(); ++i)
            if (doc.Read.contains(&value[i])) FindUnread(doc, value[i], path + "[" + std::to_string(i) + "]");
    }
}

// Whether arrays and objects nest deeper than `limit` anywhere in the text, counted outside
// strings before parsing: a value nested thousands deep would exhaust the stack of anything that
// walks it. Brackets of malformed text are counted too; the parser refuses such text anyway.
bool NestsDeeperThan(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 64, the 64th open bracket passes and the 65th ends the scan.
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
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
        // Issues that `usable` adds while reading land in the shared Document, so the warning
        // below lists them too.
        if (usable(user)) return user;
        user.WarnIssues("the game's own " + relative + " is used");
    }
    return Read(AssetFiles::ShippedPath(relative));
}

DataFile DataFile::Parse(const std::string& text, const std::string& source) {
    auto doc = std::make_shared<DataNode::Document>();
    doc->Source = source;
    doc->Exists = true;
    if (NestsDeeperThan(text, MaxDepth)) {
        doc->Issues.push_back(source + ": the file nests lists and objects more than " +
                              std::to_string(MaxDepth) + " deep");
        return DataFile(doc);
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        doc->Issues.push_back(source + ": the file is not a JSON object");
        return DataFile(doc);
    }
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
    // Without a readable object the node has no value but keeps the Document, so Require() on it
    // still records an issue.
    return DataNode(Doc, Doc->Readable ? &Doc->Root : nullptr, "");
}

const std::vector<std::string>& DataFile::Issues() const {
    return Doc->Issues;
}

void DataFile::ReportUnreadKeys() const {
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
