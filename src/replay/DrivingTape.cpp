/*
 * Converts a DrivingTape to line-based text and back. On the way out, Write renders the tape
 * through ToText and puts the bytes on disk with WriteAll. On the way in, Read and Parse both end
 * in ParseLines, which takes lines from NextLine and hands them to one TapeParser; a fresh
 * LineReader splits each line into checked fields. The parser carries running counts from line to
 * line, so the order of records matters: the first line must be Magic and the end record must come
 * last. Failures travel as plain strings, where an empty one means accepted.
 */
#include "replay/DrivingTape.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace game {
namespace {

constexpr const char* Magic = "cargo-truck-drive 1";
constexpr size_t MaxLine = 256;
constexpr size_t MaxName = 64;
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

const char* KindName(TapeEvent::Kind kind) {
    switch (kind) {
    case TapeEvent::Kind::Press:
        return "press";
    case TapeEvent::Kind::Call:
        return "call";
    case TapeEvent::Kind::Dashboard:
        return "dashboard";
    case TapeEvent::Kind::Gear:
        return "gear";
    }
    return "press";
}

// Searches through KindName, so reading and writing share one spelling; a new kind needs a case
// there and an entry in this list, or its lines are refused as unknown.
std::optional<TapeEvent::Kind> KindOf(const std::string& word) {
    for (TapeEvent::Kind kind :
         {TapeEvent::Kind::Press, TapeEvent::Kind::Call, TapeEvent::Kind::Dashboard, TapeEvent::Kind::Gear})
        if (word == KindName(kind)) return kind;
    return std::nullopt;
}

// Exact: a float written in hexadecimal reads back to the same bits.
std::string Hex(float value) {
    char text[40];
    std::snprintf(text, sizeof text, "%a", static_cast<double>(value));
    return text;
}

std::string Plain(float value) {
    char text[40];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

bool IsName(const std::string& name) {
    if (name.empty() || name.size() > MaxName) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
    return true;
}

// One line's words, read with their checks; the first failure is kept as the reason.
class LineReader {
public:
    explicit LineReader(const std::string& line) : In(line) {}
    std::string Reason;

    std::string Word() {
        std::string word;
        if (!(In >> word) && Reason.empty()) Reason = "the line ends too soon";
        return word;
    }
    // long long: a seed reaches 2^32 - 1, past a 32-bit long (the browser's).
    long long Count(long long high) {
        std::string word = Word();
        // After a failure the number readers return zero without parsing, so a caller can read all
        // its fields in a row and check once with Done.
        if (!Reason.empty()) return 0;
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it on success, so an old error would
        // otherwise be taken for this word's.
        errno = 0;
        long long value = std::strtoll(word.c_str(), &end, 10);
        if (word.empty() || *end || errno || value < 0 || value > high)
            Reason = "'" + word + "' is not a whole number from 0 to " + std::to_string(high);
        return value;
    }
    float Number(float low, float high) {
        std::string word = Word();
        if (!Reason.empty()) return 0;
        char* end = nullptr;
        float value = std::strtof(word.c_str(), &end);
        // NaN compares false with both limits, so the range test alone would let it through;
        // isfinite stops it, and infinity too.
        if (word.empty() || *end || !std::isfinite(value) || value < low || value > high)
            Reason = "'" + word + "' is not a number from " + Plain(low) + " to " + Plain(high);
        return value;
    }
    bool Flag() { return Count(1) == 1; }
    std::string Name() {
        std::string word = Word();
        if (Reason.empty() && !IsName(word)) Reason = "'" + word + "' is not a name (letters, digits, _ - .)";
        return word;
    }
    bool Done() {
        std::string rest;
        if (Reason.empty() && In >> rest) Reason = "unexpected '" + rest + "' at the end of the line";
        return Reason.empty();
    }

private:
    std::istringstream In;
};

struct TapeParser {
    DrivingTape Tape;
    long Frames = 0;
    long LastStepEvent = 0, LastFrameEvent = 0;
    bool Ended = false, HasSeed = false;

    std::string Line(const std::string& line);
    std::string Frame(LineReader& in);
    std::string Controls(LineReader& in);
    std::string Event(LineReader& in);
    std::string End(LineReader& in);
};

std::string TapeParser::Line(const std::string& line) {
    if (Ended) return "there is more after the end line";
    LineReader in(line);
    std::string kind = in.Word();
    if (kind == "seed") {
        Tape.Seed = static_cast<std::uint32_t>(in.Count(4294967295LL));
        HasSeed = true;
    } else if (kind == "setup") {
        std::string name = in.Name();
        int value = static_cast<int>(in.Count(1000000));
        if (in.Reason.empty()) Tape.Setup.emplace_back(name, value);
    } else if (kind == "frame")
        return Frame(in);
    else if (kind == "controls")
        return Controls(in);
    else if (kind == "event")
        return Event(in);
    else if (kind == "end")
        return End(in);
    else
        return "unknown record '" + kind + "'";
    // Seed and setup records end up here; frame, controls, event and end call Done themselves.
    // Done puts leftover words into Reason, so it has to run before Reason is returned.
    in.Done();
    return in.Reason;
}

// "frame SECONDS COUNT": COUNT frames of the same length.
std::string TapeParser::Frame(LineReader& in) {
    float seconds = in.Number(1e-6f, 1.0f);
    long count = in.Count(DrivingTape::MaxFrames);
    if (!in.Done()) return in.Reason;
    // Tested before the insert, so FrameSeconds stays within MaxFrames entries however many frame
    // lines there are. Both terms are at most 10,000,000, so the sum fits a 32-bit long.
    if (count == 0 || Frames + count > DrivingTape::MaxFrames) return "too many frames";
    Tape.FrameSeconds.insert(Tape.FrameSeconds.end(), static_cast<size_t>(count), seconds);
    Frames += count;
    return {};
}

std::string TapeParser::Controls(LineReader& in) {
    TapeControls c;
    // The ceiling is 10,000,000 * 100 = 1,000,000,000, which still fits where long has 32 bits.
    c.Step = in.Count(DrivingTape::MaxFrames * 100);
    c.Truck = in.Name();
    c.Controls.Throttle = in.Number(0, 1);
    c.Controls.Brake = in.Number(0, 1);
    c.Controls.Steer = in.Number(-1, 1);
    c.Controls.Handbrake = in.Flag();
    c.Controls.SteerIsDigital = in.Flag();
    if (!in.Done()) return in.Reason;
    // Equal steps are allowed because several trucks can each have a line for the same step: 4, 4,
    // 7 passes, a following 6 is refused. End relies on this order when it looks only at the last
    // entry.
    if (!Tape.Controls.empty() && c.Step < Tape.Controls.back().Step) return "the steps go backwards";
    Tape.Controls.push_back(std::move(c));
    return {};
}

std::string TapeParser::Event(LineReader& in) {
    TapeEvent e;
    std::optional<TapeEvent::Kind> kind = KindOf(in.Word());
    std::string stamp = in.Word();
    e.At = in.Count(DrivingTape::MaxFrames * 100);
    if (in.Reason.empty() && !kind) return "unknown event";
    if (in.Reason.empty() && stamp != "step" && stamp != "frame")
        return "an event is stamped 'step' or 'frame'";
    // The fallback is reached only when Reason is already set; Done below then refuses the line
    // before the event is stored.
    e.What = kind.value_or(TapeEvent::Kind::Press);
    e.InStep = stamp == "step";
    if (e.What == TapeEvent::Kind::Gear)
        e.Value = in.Number(0, 1);
    else
        e.Name = in.Name();
    if (!in.Done()) return in.Reason;
    // Step and frame stamps are ordered separately: step 10, frame 3, step 12 passes, because 3 is
    // compared only with the last frame stamp.
    long& last = e.InStep ? LastStepEvent : LastFrameEvent;
    if (e.At < last) return "the events go backwards";
    last = e.At;
    Tape.Events.push_back(std::move(e));
    return {};
}

// "end FRAMES STEPS HASH": the counts must match what came before.
std::string TapeParser::End(LineReader& in) {
    long frames = in.Count(DrivingTape::MaxFrames);
    Tape.Steps = in.Count(DrivingTape::MaxFrames * 100);
    Tape.EndHash = in.Word();
    if (!in.Done()) return in.Reason;
    if (frames != Frames)
        return "the end line counts " + std::to_string(frames) + " frames, the tape has " +
               std::to_string(Frames);
    if (Tape.EndHash.size() != 16 || Tape.EndHash.find_first_not_of("0123456789abcdef") != std::string::npos)
        return "the state hash is not 16 hex digits";
    // Steps count from zero, so with Steps at 100 the last one allowed is 99.
    if (!Tape.Controls.empty() && Tape.Controls.back().Step >= Tape.Steps)
        return "controls after the last step";
    // Zero is also the value when no step event was read, so it is exempt; otherwise a tape with
    // no steps would be refused.
    if (LastStepEvent >= Tape.Steps && LastStepEvent > 0) return "an event after the last step";
    // A frame stamp is the number of frames already run, so it may equal Frames: after 5 frames, 5
    // passes and 6 does not.
    if (LastFrameEvent > Frames) return "an event after the last frame";
    Ended = true;
    return {};
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        // A signal can interrupt the call before a byte is written; that is retried, while other
        // errors and a zero count end in failure.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// The next line without its end, at most MaxLine + 1 characters of it kept (a longer line is
// refused whole without holding it); false at the end of the input.
bool NextLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    bool any = false;
    for (int c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc()) {
        // Set before the newline test, so an empty line returns true and only the real end of
        // input returns false.
        any = true;
        if (c == '\n') return true;
        // The one extra character is what tells ParseLines the line is too long: 256 characters
        // pass, while 300 are kept as 257 and refused. The rest is still consumed.
        if (line.size() <= MaxLine) line += static_cast<char>(c);
    }
    return any;
}

// Why the first line is not the tape's own, in words that point at the usual mistakes.
std::string FirstLineFault(const std::string& line) {
    if (line.rfind(ByteOrderMark, 0) == 0)
        return "line 1: the file starts with a byte-order mark (saved by an editor?); a recorded drive has "
               "none";
    if (!line.empty() && line.back() == '\r')
        return "line 1: the lines end in CR LF (Windows line ends); a recorded drive has LF ends only";
    return "line 1: not a recorded drive (it must start with '" + std::string(Magic) + "')";
}

std::optional<DrivingTape> ParseLines(std::istream& in, std::string& error) {
    std::string line;
    if (!NextLine(in, line) || line != Magic) {
        error = FirstLineFault(line);
        return std::nullopt;
    }
    TapeParser parser;
    for (long number = 2; NextLine(in, line); ++number) {
        // Length is tested first because an overlong line holds only its beginning and must not be
        // parsed as if whole.
        std::string reason = line.size() > MaxLine ? "the line is too long"
                             : !line.empty() && line.back() == '\r'
                                 ? "the line ends in CR LF (Windows line ends)"
                                 : parser.Line(line);
        if (!reason.empty()) {
            error = "line " + std::to_string(number) + ": " + reason;
            return std::nullopt;
        }
    }
    if (!parser.HasSeed || !parser.Ended) {
        error = parser.HasSeed ? "the tape has no end line: it was cut short" : "the tape has no seed";
        return std::nullopt;
    }
    // A member is not moved implicitly on return, so without std::move the whole tape would be
    // copied.
    return std::move(parser.Tape);
}

} // namespace

std::string DrivingTape::ToText() const {
    std::ostringstream out;
    out << Magic << "\nseed " << Seed << "\n";
    for (const auto& [name, value] : Setup)
        out << "setup " << name << " " << value << "\n";
    // Runs of equal lengths become one line: 0.02, 0.02, 0.03 gives a count of 2 and then a count
    // of 1. Frame expands them again.
    for (size_t i = 0; i < FrameSeconds.size();) {
        size_t j = i;
        while (j < FrameSeconds.size() && FrameSeconds[j] == FrameSeconds[i])
            ++j;
        out << "frame " << Hex(FrameSeconds[i]) << " " << (j - i) << "\n";
        i = j;
    }
    for (const TapeControls& c : Controls)
        out << "controls " << c.Step << " " << c.Truck << " " << Hex(c.Controls.Throttle) << " "
            << Hex(c.Controls.Brake) << " " << Hex(c.Controls.Steer) << " " << c.Controls.Handbrake << " "
            << c.Controls.SteerIsDigital << "\n";
    for (const TapeEvent& e : Events)
        out << "event " << KindName(e.What) << " " << (e.InStep ? "step " : "frame ") << e.At << " "
            << (e.What == TapeEvent::Kind::Gear ? Hex(e.Value) : e.Name) << "\n";
    out << "end " << FrameSeconds.size() << " " << Steps << " " << EndHash << "\n";
    return out.str();
}

bool DrivingTape::Write(const std::string& path, std::string& error) const {
    // Written beside its place and renamed, so a failed write never leaves half a tape. The
    // partial file is made new (never an existing file, nor a link planted at its name).
    const std::string partial = path + ".partial-" + std::to_string(::getpid());
    int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    const std::string text = ToText();
    bool ok = WriteAll(fd, text);
    // close can report a write error that write did not, so it is checked before the rename puts
    // the file in place.
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(partial.c_str(), path.c_str()) != 0) ok = false;
    if (ok) return true;
    // Saved now because unlink may change errno.
    int why = errno;
    ::unlink(partial.c_str());
    error = "cannot write " + path + ": " + std::strerror(why);
    return false;
}

std::optional<DrivingTape> DrivingTape::Parse(const std::string& text, std::string& error) {
    std::istringstream in(text);
    return ParseLines(in, error);
}

std::optional<DrivingTape> DrivingTape::Read(const std::string& path, std::string& error) {
    std::error_code failed;
    auto size = std::filesystem::file_size(path, failed);
    if (failed || !std::filesystem::is_regular_file(path, failed)) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    if (size > static_cast<std::uintmax_t>(MaxBytes)) {
        error = path + ": larger than a recorded drive can be";
        return std::nullopt;
    }
    // Read as it streams in: a long tape is held once, as what it records, not also as text.
    std::ifstream in(path, std::ios::binary);
    std::optional<DrivingTape> tape = ParseLines(in, error);
    // Errors about the tape as a whole carry no line number and just get the path in front: a
    // missing seed in drive.txt gives "drive.txt: the tape has no seed".
    if (!tape) // "line N: ..." becomes "path:N: ..."
        error = error.rfind("line ", 0) == 0 ? path + ":" + error.substr(5) : path + ": " + error;
    return tape;
}

} // namespace game
