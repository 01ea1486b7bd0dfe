#pragma once
// One data file of the game (vehicles, scenes, levels, feeds), parsed and checked once. Readers
// walk it through DataNode; every value of the wrong type, out of range or missing becomes an
// issue that names the file, the path inside it and what was expected. The file never throws:
// the caller decides what its issues mean (a warning and the built-in value, or a failed build).

#include "platform/data/DataNode.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class DataFile {
public:
    // The deepest nesting of lists and objects a file may have; a deeper file is not read.
    static constexpr int MaxDepth = 64;

    // Reads and parses the file at path; a missing file or bad JSON is an issue and leaves an
    // empty root (every read on it keeps its default).
    static DataFile Read(const std::string& path);
    // Parses text already in memory; source names it in issues.
    static DataFile Parse(const std::string& text, const std::string& source);
    // A game file below the asset folder, such as "scenes/MainMenu.json": the user's
    // (CARGO_ASSET_DIR) when usable says it will do, else the shipped one, with a warning that
    // names the user's file and its issues.
    static DataFile ReadUserOrShipped(const std::string& relative,
                                      const std::function<bool(const DataFile&)>& usable);

    // False when the file was missing or is not a JSON object.
    bool IsReadable() const;
    bool Exists() const;
    const std::string& Source() const;
    // The top-level object, for the reader to walk.
    DataNode Root() const;

    // Every issue so far, each a whole sentence starting with the file's name.
    const std::vector<std::string>& Issues() const;
    bool HasIssues() const { return !Issues().empty(); }
    // Adds an issue for every key the readers never looked at: a misspelt or stray setting.
    void ReportUnreadKeys() const;
    // Logs each issue as a warning followed by what the caller does about it.
    void WarnIssues(const std::string& consequence) const;
    // All issues, one per line.
    std::string IssueList() const;

private:
    explicit DataFile(std::shared_ptr<DataNode::Document> document) : Doc(std::move(document)) {}

    std::shared_ptr<DataNode::Document> Doc;
};

} // namespace engine
