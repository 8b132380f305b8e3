#include "engine/core/json_text.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace cv {

namespace {

// nlohmann's parse messages start with "[json.exception.parse_error.101] parse
// error at line 3, column 5: "; we give the line ourselves and keep the rest.
std::string ParseDetail(const std::string& what) {
    std::string s = what;
    if (auto b = s.find("] "); b != std::string::npos && s.starts_with("[json."))
        s = s.substr(b + 2);
    if (s.starts_with("parse error at line"))
        if (auto c = s.find(": "); c != std::string::npos) s = s.substr(c + 2);
    return s;
}

// "line L, column C" of the byte at `at` (0-based).
std::string Where(std::string_view text, size_t at) {
    at = std::min(at, text.size());
    size_t line = 1 + size_t(std::count(text.begin(), text.begin() + long(at), '\n'));
    size_t lineStart = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
    size_t column = lineStart == std::string_view::npos ? at + 1 : at - lineStart;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The offset of the first bracket opened deeper than `limit`, if any.
std::optional<size_t> TooDeepAt(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (inString) {
            if (ch == '\\')
                ++i;
            else if (ch == '"')
                inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            if (++depth > limit) return i;
        } else if (ch == ']' || ch == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

struct TooDeep {
    std::string pointer;
};

// nlohmann keeps the last of two equal keys without a word; in hand-written
// data that is nearly always a copy-paste slip, so it is an error here. Also
// stops the parse at the depth limit, where it knows the pointer.
class Checks {
  public:
    explicit Checks(std::string file) : file_(std::move(file)) {}

    bool operator()(int, Json::parse_event_t event, Json& parsed) {
        using E = Json::parse_event_t;
        switch (event) {
            case E::object_start:
            case E::array_start:
                Element();
                if (int(frames_.size()) >= kMaxJsonDepth) throw TooDeep{Pointer()};
                frames_.push_back({event == E::object_start, {}, {}, 0});
                break;
            case E::object_end:
            case E::array_end:
                frames_.pop_back();
                break;
            case E::key: {
                Frame& f = frames_.back();
                f.key = parsed.get<std::string>();
                if (!f.keys.insert(f.key).second)
                    throw LoadError(file_, Pointer(),
                                    "duplicate key \"" + f.key + "\"; give each key once");
                break;
            }
            case E::value:
                Element();
                break;
        }
        return true;
    }

  private:
    struct Frame {
        bool object;
        std::set<std::string> keys;
        std::string key;  // the key being read, in an object
        size_t count;     // elements begun so far, in an array
    };
    void Element() {
        if (!frames_.empty() && !frames_.back().object) ++frames_.back().count;
    }
    std::string Pointer() const {
        std::string p;
        for (const Frame& f : frames_) {
            p += '/';
            if (!f.object) {
                p += std::to_string(f.count - 1);
                continue;
            }
            for (char ch : f.key) p += ch == '~' ? "~0" : ch == '/' ? "~1" : std::string(1, ch);
        }
        return p;
    }
    std::string file_;
    std::vector<Frame> frames_;
};

}  // namespace

Json ParseJsonText(std::string_view text, const std::string& file) {
    std::optional<size_t> deep = TooDeepAt(text, kMaxJsonDepth);
    try {
        return Json::parse(text, Checks(file));
    } catch (const TooDeep& e) {
        throw LoadError(file, e.pointer,
                        Where(text, deep.value_or(0)) + ": nested deeper than " +
                            std::to_string(kMaxJsonDepth) + " levels of arrays and objects");
    } catch (const Json::parse_error& e) {
        // e.byte is one past the offending character, counted from 1.
        throw LoadError(file, "",
                        Where(text, e.byte > 0 ? e.byte - 1 : 0) +
                            ": malformed JSON: " + ParseDetail(e.what()));
    } catch (const Json::out_of_range& e) {
        // A number beyond a double ("1e999"): the message quotes it, which finds the place.
        const std::string what = e.what();
        const size_t open = what.find('\''), close = what.rfind('\'');
        const std::string number =
            open < close ? what.substr(open + 1, close - open - 1) : std::string();
        const size_t at = number.empty() ? std::string_view::npos : text.find(number);
        throw LoadError(file, "",
                        Where(text, at == std::string_view::npos ? 0 : at) +
                            ": a number too large to read" +
                            (number.empty() ? std::string() : ": " + number));
    }
}

}  // namespace cv
